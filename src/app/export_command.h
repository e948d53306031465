#pragma once

#include "app/command_context.h"

#include <QCoroTask>
#include <QStringList>

// `pellmore export VIEW --year Y --month M [--format F] [--output FILE] [--api-url URL]`: a view's
// month without a window, byte for byte what the view's button writes.
namespace export_command {

using Context = CommandContext;

// What the command accepts as VIEW and as --format, in the order the help lists them.
QStringList viewNames();
QStringList formatNames();
// The help's lines for the views, "  consumption   the consumption overview (…)".
QString viewsHelp();

// `arguments` are the program's, "export" first after the program. Never throws: a usage error is
// said before anything is fetched (exit 2), a failure in words with its raw text below (exit 1),
// with nothing written (an existing output file stays as it was).
QCoro::Task<int> run(QStringList arguments, Context context);

}  // namespace export_command
