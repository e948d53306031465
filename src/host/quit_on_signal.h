#pragma once

// Turns SIGTERM and SIGINT (a session logout, Ctrl+C in a terminal) into an orderly quit of the event
// loop, so that what is saved on the way out (the window's frame) is saved. Does nothing on systems
// without POSIX signals.
void quitOnTerminationSignals();
