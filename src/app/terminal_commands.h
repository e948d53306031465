#pragma once

#include "app/command_context.h"

#include <QCoroTask>
#include <QStringList>

// The program run from a terminal, without a window: `pellmore export …`, `pellmore activate …`,
// `--help`, `--version`.
namespace terminal_commands {

// Whether the program's arguments are for a terminal command rather than the window: a first
// argument that is a word (a command, or a mistyped one, which must not open the window), or one of
// the terminal's options. Any other option is Qt's (`-platform NAME`) and opens the window.
bool wanted(const QStringList& arguments);

// Runs the command the arguments name; never throws. Exit codes: 0 done, 1 failed (the reason on
// standard error), 2 usage error (said before anything is asked of a server).
QCoro::Task<int> run(QStringList arguments, CommandContext context);

// The commands, in the order the help lists them.
QStringList commandNames();

// The help, as --help prints it.
QString helpText();

}  // namespace terminal_commands
