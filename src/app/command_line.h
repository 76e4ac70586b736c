#pragma once

// The program's tool runs (--check, --worksheet, --speak, --help): they do their work without a
// window and return the exit code.
namespace CommandLine {

// True when the arguments ask for a tool run rather than the window.
bool isToolRun(int argc, char *argv[]);

// Runs the tool the arguments name; 0 on success, 2 with a one-line reason on standard error.
int run(int argc, char *argv[]);

} // namespace CommandLine
