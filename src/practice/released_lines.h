#pragma once

#include <QStringList>

// Lets a list of display lines go. A long one is freed on the thread pool: freeing its tens of
// thousands of strings took the window's thread milliseconds before the paint that follows.
// Where another holder still shares the list, only that share is dropped.
void releaseLines(QStringList lines);
