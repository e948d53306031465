#pragma once

#include "app/command_context.h"

#include <QCoroTask>
#include <QStringList>

// `pellmore activate [--print-key] [--pairing-url URL]`: the window's pairing, in a terminal. The code
// and its countdown go to standard error; once an administrator approves it, the key is kept in the
// keychain as the window keeps it, or with --print-key written once to standard output and kept
// nowhere, for a scheduled export's credentials.
namespace activate_command {

// `arguments` are the program's, "activate" first after the program. Never throws: 0 activated,
// 1 rejected, expired or failed (the reason on standard error), 2 usage error.
QCoro::Task<int> run(QStringList arguments, CommandContext context);

}  // namespace activate_command
