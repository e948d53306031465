/*
 * Decides whether the program's arguments ask for terminal work, and carries that work out.
 * wanted() looks at the first argument after the program name; run() then answers help and version
 * itself, hands the two named commands to their own coroutines with the arguments and context
 * moved along, and reports anything else as a usage error. What is asked for goes to the context's
 * standard output and the usage error to its standard error, so redirected output stays free of
 * messages.
 */
#include "app/terminal_commands.h"

#include "app/activate_command.h"
#include "app/command_messages.h"
#include "app/export_command.h"

#include <QCoreApplication>

namespace terminal_commands {
namespace {

// Compared exactly and with case in run(), so "Export" is an unknown command.
const QString kExport = QStringLiteral("export");
const QString kActivate = QStringLiteral("activate");

bool isHelp(const QString& argument) {
    return argument == QLatin1String("--help") || argument == QLatin1String("-h");
}

bool isVersion(const QString& argument) {
    return argument == QLatin1String("--version") || argument == QLatin1String("-v");
}

QString commandList() {
    return commandNames().join(QStringLiteral(", "));
}

}  // namespace

// value(1) gives an empty string when there is no argument, so a bare start returns false. For
// example "exprot" returns true and later gets the unknown-command message, "-platform" returns
// false because of its dash, and "-h" returns true only through isHelp().
bool wanted(const QStringList& arguments) {
    const QString first = arguments.value(1);
    return (!first.isEmpty() && !first.startsWith(u'-')) || isHelp(first) || isVersion(first);
}

// commandList() joins these names for the error messages, but helpText() spells the commands out
// and run() tests each one, so a new command has to be added in all three places.
QStringList commandNames() {
    return {kExport, kActivate};
}

// The views' lines come from export_command, so that part follows the command's own list; the rest
// is fixed text to be kept in step by hand. It does not pass through tr(), unlike the usage
// errors, and so reads the same in every language.
QString helpText() {
    return QStringLiteral(
               "Usage: pellmore [export VIEW --year YEAR --month MONTH [--format csv|pdf|xlsx]\n"
               "                [--output FILE] [--api-url URL] [--offline]]\n"
               "       pellmore activate [--print-key] [--pairing-url URL]\n"
               "       pellmore --help | --version\n"
               "\n"
               "Without arguments, opens Pellmore.\n"
               "\n"
               "export VIEW writes the CSV file of one view's month without opening a window: the same "
               "bytes\n"
               "as the view's Download CSV button; or, with --format pdf, the document its Save as PDF "
               "button\n"
               "writes, or with --format xlsx, the workbook its Download spreadsheet button writes, in the\n"
               "system's language.\n"
               "\n"
               "activate pairs this computer with the back office, as the window does: it prints a code for\n"
               "an administrator to approve, then keeps the API key in the desktop's keyring; with\n"
               "--print-key it prints the key once on standard output instead and keeps it nowhere, for a\n"
               "scheduled export's credentials (PELLMORE_API_KEY).\n"
               "\n"
               "Views:\n") +
           export_command::viewsHelp() +
           QStringLiteral(
               "\n"
               "Options of export:\n"
               "  --year YEAR     the year, 1970 to 9999\n"
               "  --month MONTH   the month, 1 to 12; not after the current month\n"
               "  --format FORMAT csv (the default), pdf or xlsx, in any case\n"
               "  --output FILE   where to write the file (replaced only once complete); standard output\n"
               "                  when absent, except for pdf and xlsx on a terminal\n"
               "  --api-url URL   the back office to ask, for this run only, instead of PELLMORE_API_URL in\n"
               "                  /etc/pellmore/pellmore.env or else in the packaged configuration\n"
               "  --offline       export from the months kept on this computer only, asking the back office\n"
               "                  nothing; a warning says when they were fetched, and a month not kept\n"
               "                  fails\n"
               "\n"
               "Options of activate:\n"
               "  --print-key     print the key on standard output instead of keeping it in the keyring\n"
               "  --pairing-url URL\n"
               "                  the pairing server, for this run only, instead of VORN_BASE_URL in\n"
               "                  /etc/pellmore/pellmore.env or else in the packaged configuration\n"
               "\n"
               "  -h, --help      this help\n"
               "  -v, --version   the version\n"
               "\n"
               "export uses the API key kept when this computer was activated, or PELLMORE_API_KEY when "
               "that\n"
               "environment variable is set. Messages go to standard error; standard output carries the\n"
               "file (or the key) alone.\n"
               "\n"
               "export keeps the months it reads in ~/.cache/Pellmore/Pellmore/months, as the window does, "
               "and\n"
               "takes the history of the unusual refills and the forecast from those kept 10 days or more\n"
               "after their month ended; the month asked for is always asked again, and its kept copy is\n"
               "exported only with --offline.\n"

               "Exit status: 0 done, 1 failed (nothing written), 2 usage error.\n");
}

// The first match wins: help, version, a command name, then the error. The parameters are taken by
// value because a coroutine can be suspended after its caller's own variables are gone.
QCoro::Task<int> run(QStringList arguments, CommandContext context) {
    const QString command = arguments.value(1);
    // Help is looked for in every argument after the program name, so "export consumption --help"
    // prints the help and exports nothing. The min() keeps the start of the search within an empty
    // list, where begin() + 1 would be out of range.
    if (std::any_of(arguments.begin() + std::min<qsizetype>(1, arguments.size()), arguments.end(), isHelp)) {
        context.standardOutput.write(helpText().toUtf8());
        co_return command_line::success;
    }
    // Version counts only when it stands alone: "pellmore --version" has two arguments and prints
    // it, while "pellmore --version extra" has three and falls through to the unknown-command
    // error.
    if (isVersion(command) && arguments.size() == 2) {
        context.standardOutput.write(
            QStringLiteral("pellmore %1\n").arg(QCoreApplication::applicationVersion()).toUtf8());
        co_return command_line::success;
    }
    if (command == kExport) {
        co_return co_await export_command::run(std::move(arguments), std::move(context));
    }
    if (command == kActivate) {
        co_return co_await activate_command::run(std::move(arguments), std::move(context));
    }
    // An empty command gets its own wording, since quoting an empty name would tell the user
    // nothing; wanted() returns false for that case, so it arises only when run() is called
    // regardless. The two-argument arg() fills both places in one pass, so a typed command that
    // itself contains "%2" is shown as typed instead of being replaced by the command list.
    command_messages::report(
        context.standardError,
        UsageError(command.isEmpty()
                       ? CommandWords::tr("Which command? The commands are %1").arg(commandList())
                       : CommandWords::tr("Unknown command \"%1\": the commands are %2")
                             .arg(command, commandList())));
    co_return command_line::usageError;
}

}  // namespace terminal_commands
