#pragma once

// The program run from a terminal without a window (`pellmore export …`, `pellmore --help`).
int runCommandLine(int argc, char* argv[]);
