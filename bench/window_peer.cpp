// The peer windows of the real-window benchmark in a program that links Qt Widgets alone.

#include "window_peer.h"

int main(int argc, char **argv)
{
    const int peer = WindowPeer::runIfAsked(argc, argv);
    return peer >= 0 ? peer : 2;
}
