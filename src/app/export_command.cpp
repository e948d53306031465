/*
 * Writes one view's month as a file, to standard output or to a path. run() calls parseRequest(),
 * which refuses bad arguments before anything is fetched, then exportMonth(), which readies the
 * configuration and the key. That calls fileOf(), which wraps fileOfView() and puts its failures
 * into words. The whole file is built in memory before the first byte is written, so a failed load
 * leaves the output untouched.
 */
#include "app/export_command.h"

#include "app/command_messages.h"
#include "core/config/config_store.h"
#include "core/csv/csv_table.h"
#include "core/platform/fixed_key_store.h"
#include "core/services/csv_export_service.h"
#include "core/services/export_failure.h"
#include "features/consumption/report/pdf_report.h"
#include "features/consumption/states/analysis_services.h"
#include "features/consumption/states/forecast_state.h"
#include "features/consumption/states/month_choice.h"
#include "features/consumption/states/unusual_refills_state.h"
#include "features/dashboard/states/view_list.h"
#include "services/api_service.h"
#include "services/month_source.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <memory>
#include <optional>
#include <stdexcept>

namespace export_command {
namespace {

enum class DocumentFormat { pdf, xlsx };

// The view's month as the application shows it, with services of its own: the months kept on this
// computer serve as history as they do in the window, and alone with --offline.
struct ViewServices {
    ViewServices(ApiService& api, const PreferencesStore& preferences, bool offline)
        : months(api), services(api, months, nullptr) {
        // Both are set before a view is created, so that its first load already knows the kept
        // months and the offline choice.
        months.openKeptMonths(preferences);
        months.setKeptOnly(offline);
    }

    // Must stay declared before `services`, which is constructed with it: members are built in
    // this order and destroyed in reverse.
    MonthSource months;
    AnalysisServices services;
};

// "2026-12-01 14:03 (17 days ago)": when a kept month was fetched, in local time, and how long ago.
QString fetchedWhen(const QDateTime& fetchedAt, const QDateTime& now) {
    // Hours are rounded down: 5400 seconds give 1, "an hour ago". Up to 47 they are told as hours,
    // then as days, also rounded down, so 50 hours read "2 days ago". A fetch time later than
    // `now` falls into the first case.
    const qint64 hours = fetchedAt.secsTo(now) / 3600;
    QString ago;
    if (hours < 1) {
        ago = QStringLiteral("less than an hour ago");
    } else if (hours < 48) {
        ago = hours == 1 ? QStringLiteral("an hour ago") : QStringLiteral("%1 hours ago").arg(hours);
    } else {
        ago = QStringLiteral("%1 days ago").arg(hours / 24);
    }
    return fetchedAt.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")) + QStringLiteral(" (") + ago +
           u')';
}

// The file is still written as the button writes it; the history months it had to do without are
// said beside it, as the view says them on screen.
void warnOfMissingMonths(const UnusualRefillsState& view, QTextStream& warnings) {
    if (view.missingMonths().empty()) {
        return;
    }
    QStringList months;
    for (const auto& [year, month] : view.missingMonths()) {
        // Zero-padded to a fixed width: year 2027 and month 3 give "2027-03".
        months << QStringLiteral("%1-%2").arg(year, 4, 10, QChar(u'0')).arg(month, 2, 10, QChar(u'0'));
    }
    warnings
        << "pellmore export: warning: history months that could not be read, left out of the comparison: "
        << months.join(QStringLiteral(", ")) << "\n";
    warnings.flush();
}

// The same for the forecast, whose months that could not be read are left out of what it learns from.
void warnOfMissingMonths(const ForecastState& view, QTextStream& warnings) {
    if (view.missingMonths().empty()) {
        return;
    }
    QStringList months;
    for (const Period& month : view.missingMonths()) {
        months << QStringLiteral("%1-%2")
                      .arg(month.year, 4, 10, QChar(u'0'))
                      .arg(month.month, 2, 10, QChar(u'0'));
    }
    warnings << "pellmore export: warning: months that could not be read, left out of the forecast: "
             << months.join(QStringLiteral(", ")) << "\n";
    warnings.flush();
}

// A view's month that failed to load, with the failure as the view keeps it.
class MonthLoadFailure : public std::runtime_error {
public:
    // Carries the view's own LoadError up to fileOf(), which then needs no guess at the cause. The
    // base class is initialised first, so error.text is read before the move.
    explicit MonthLoadFailure(LoadError error)
        : std::runtime_error(error.text.toStdString()), error_(std::move(error)) {}
    const LoadError& error() const { return error_; }

private:
    LoadError error_;
};

// Declared ahead because Request holds only a pointer to it.
struct FileFormat;

// What the arguments ask for, checked before anything is fetched.
struct Request {
    // Borrowed from the view list, not owned. A Request returned by parseRequest() has it set.
    const ViewDescription* view = nullptr;
    int year = 0;
    int month = 0;
    // Points into the static list of fileFormats(), so copies of a Request can share it.
    const FileFormat* format = nullptr;
    // Empty means standard output.
    std::optional<QString> output;
    std::optional<QString> apiUrl;
    bool offline = false;
};

// A kept month is exported only when asked for (--offline), and then says how old it is; an export
// that asked the back office never passes a kept copy off as its answer.
void checkFreshness(const MonthViewState& view, const Request& request, const QString& backOfficeUrl,
                    QTextStream& warnings) {
    // Empty when the figures are not a kept copy: there is then nothing to refuse or to warn
    // about.
    const std::optional<QDateTime> keptAt = view.keptAt();
    if (!keptAt) {
        return;
    }
    const QString when = fetchedWhen(*keptAt, QDateTime::currentDateTimeUtc());
    const QString month = command_messages::monthInSentence(request.year, request.month);
    if (!request.offline) {
        // Thrown before any byte is written, so kept figures never end up in a file that was asked
        // of the back office. fileOf() lets this failure through with its wording.
        throw CommandFailure(CommandWords::tr("The back office at %1 did not answer for %2: --offline exports "
                                              "its figures kept on this computer, fetched %3")
                                 .arg(backOfficeUrl, month, when));
    }
    warnings << "pellmore export: warning: offline: the figures of " << month
             << " are those kept on this computer, fetched " << when << "\n";
    warnings.flush();
}

// The view's month loaded as the application loads it: its reference data, then the month.
QCoro::Task<> loadView(MonthViewState& view, const ViewServices& services, const Request& request,
                       QTextStream& warnings) {
    co_await view.loadWhole();
    // A failed load is kept in the view's state, so it has to be asked for after the await.
    if (view.load()->error().kind != LoadError::Kind::None) {
        if (request.offline && services.months.wasNotKept(request.year, request.month)) {
            // A month that was never kept is no network trouble, so it gets advice of its own. As
            // a CommandFailure it passes fileOf() unchanged, while the MonthLoadFailure below is
            // worded there by its cause.
            throw CommandFailure(
                CommandWords::tr("%1 is not kept on this computer: export it once without --offline")
                    .arg(command_messages::monthInSentence(request.year, request.month)));
        }
        throw MonthLoadFailure(view.load()->error());
    }
    // Comes before the history warnings, so that an export about to be refused does not print them
    // first.
    checkFreshness(view, request, services.services.api().baseUrl(), warnings);
    // qobject_cast gives null for a view of another class, so both tests can be tried on whichever
    // view was asked for.
    if (const auto* unusual = qobject_cast<const UnusualRefillsState*>(&view)) {
        warnOfMissingMonths(*unusual, warnings);
    }
    if (const auto* forecast = qobject_cast<const ForecastState*>(&view)) {
        warnOfMissingMonths(*forecast, warnings);
    }
}

// The file formats of --format, the first being the default: the CSV table, or a document.
struct FileFormat {
    QString name;
    // Empty for the CSV table, which is made from rows rather than from a report or a workbook.
    std::optional<DocumentFormat> document;
};

// The view's month as its Download CSV, Save as PDF or Download spreadsheet button writes it, in the
// system's language: the same view state as the buttons', given its own services.
QCoro::Task<QByteArray> fileOfView(const Request& request, ApiService& api,
                                   const PreferencesStore& preferences, QTextStream& warnings) {
    // The services, the month choice and the view live in this coroutine's frame across its
    // awaits. The view is declared after the other two, so it is destroyed before what it was
    // created with.
    ViewServices services(api, preferences, request.offline);
    MonthChoice chosenMonth;
    // Chosen first, so that the view is created with the requested month already in place.
    chosenMonth.choose(Period{request.year, request.month});
    const std::unique_ptr<MonthViewState> view = request.view->create(services.services, chosenMonth);
    co_await loadView(*view, services, request, warnings);
    const std::optional<DocumentFormat> format = request.format->document;
    if (!format) {
        co_return csvText(view->exportTable().rows);
    }
    // Whatever is not a PDF is written as a workbook: a further DocumentFormat would need a case
    // here.
    co_return *format == DocumentFormat::pdf ? renderPdf(view->report()).bytes : view->workbook();
}

const std::vector<FileFormat>& fileFormats() {
    // One static list for all callers: parseRequest() compares iterators taken from separate calls
    // and keeps the address of an element, and both need the same vector each time.
    static const std::vector<FileFormat> all{{QStringLiteral("csv"), std::nullopt},
                                             {QStringLiteral("pdf"), DocumentFormat::pdf},
                                             {QStringLiteral("xlsx"), DocumentFormat::xlsx}};
    return all;
}

// Reads a required option; both bounds are included. toInt() clears `ok` for empty text, for "3.5"
// and for a number too large for an int, so these get the same error as a month of 13.
int number(const QCommandLineParser& parser, const QString& option, int low, int high) {
    if (!parser.isSet(option)) {
        throw UsageError(CommandWords::tr("--%1 is required").arg(option));
    }
    bool ok = false;
    const int value = parser.value(option).toInt(&ok);
    if (!ok || value < low || value > high) {
        throw UsageError(CommandWords::tr("--%1 must be a whole number from %2 to %3, not \"%4\"")
                             .arg(option)
                             .arg(low)
                             .arg(high)
                             .arg(parser.value(option)));
    }
    return value;
}

// The output file's folder must exist and take the file; a file already there may be replaced in
// place even in a folder that takes no new file.
void checkOutput(const QString& path) {
    const QFileInfo file(path);
    if (file.isDir()) {
        throw UsageError(CommandWords::tr("%1 is a folder: give --output a file name").arg(path));
    }
    // absolutePath() is the folder that would hold the file, resolved from the current directory
    // for a relative path: "out.csv" checks the current folder.
    const QFileInfo folder(file.absolutePath());
    if (!folder.isDir()) {
        throw UsageError(CommandWords::tr("The folder %1 does not exist")
                             .arg(QDir::toNativeSeparators(folder.filePath())));
    }
    if (!folder.isWritable() && !(file.exists() && file.isWritable())) {
        throw UsageError(CommandWords::tr("The folder %1 cannot be written")
                             .arg(QDir::toNativeSeparators(folder.filePath())));
    }
}

Request parseRequest(const QStringList& arguments, const Context& context) {
    QCommandLineParser parser;
    const QString year = QStringLiteral("year"), month = QStringLiteral("month"),
                  output = QStringLiteral("output"), apiUrl = QStringLiteral("api-url"),
                  format = QStringLiteral("format"), offline = QStringLiteral("offline");
    // Options given a value name expect a value; `offline` has none and is a plain flag.
    parser.addOptions({{year, QString(), year},
                       {month, QString(), month},
                       {output, QString(), QStringLiteral("file")},
                       {apiUrl, QString(), QStringLiteral("url")},
                       {format, QString(), format},
                       {offline, QString()}});
    if (!parser.parse(arguments)) {
        throw UsageError(parser.errorText());
    }
    const QStringList positional = parser.positionalArguments();
    // Position 0 is the command word and position 1 the view, so exactly two are expected.
    if (positional.size() < 2) {
        throw UsageError(
            CommandWords::tr("Which view? The views are %1").arg(viewNames().join(QStringLiteral(", "))));
    }
    if (positional.size() > 2) {
        throw UsageError(CommandWords::tr("Unexpected argument \"%1\"").arg(positional.at(2)));
    }
    Request request;
    for (const ViewDescription* view : view_list::exportable()) {
        // View names must match exactly, case included, unlike the format names further down.
        if (view->commandName == positional.at(1)) {
            request.view = view;
        }
    }
    if (!request.view) {
        throw UsageError(CommandWords::tr("Unknown view \"%1\": the views are %2")
                             .arg(positional.at(1), viewNames().join(QStringLiteral(", "))));
    }
    // These ranges also guarantee that the first of the month built from them below is a valid
    // date.
    request.year = number(parser, year, 1970, 9999);
    request.month = number(parser, month, 1, 12);
    const QDate today = context.today();
    // Both sides are the first of a month, so the current month is allowed. With today at 15 March
    // 2027, month 3 compares equal and passes, while month 4 is refused.
    if (QDate(request.year, request.month, 1) > QDate(today.year(), today.month(), 1)) {
        throw UsageError(CommandWords::tr("%1 has not begun: the latest month is %2")
                             .arg(command_messages::monthInSentence(request.year, request.month),
                                  command_messages::monthInSentence(today.year(), today.month())));
    }
    const QString formatName = parser.isSet(format) ? parser.value(format) : fileFormats().front().name;
    const auto chosen = std::find_if(fileFormats().begin(), fileFormats().end(), [&](const FileFormat& f) {
        // Case is ignored, so "PDF" finds the same entry as "pdf".
        return f.name.compare(formatName, Qt::CaseInsensitive) == 0;
    });
    if (chosen == fileFormats().end()) {
        throw UsageError(CommandWords::tr("Unknown format \"%1\": the formats are %2")
                             .arg(formatName, formatNames().join(QStringLiteral(", "))));
    }
    request.format = &*chosen;
    if (parser.isSet(output)) {
        request.output = parser.value(output);
        // Checked before any fetch, so a mistyped folder costs no request and exits as a usage
        // error. A write that fails later is a failure with exit code 1.
        checkOutput(*request.output);
    } else if (chosen->document && context.standardOutputIsTerminal) {
        // Only the document formats are refused here: a CSV is text and may be shown on a
        // terminal.
        throw UsageError(
            CommandWords::tr("A %1 file is not written to a terminal: give --output FILE, or redirect "
                             "standard output")
                .arg(chosen->name.toUpper()));
    }
    if (parser.isSet(apiUrl)) {
        request.apiUrl = parser.value(apiUrl);
    }
    request.offline = parser.isSet(offline);
    return request;
}

// The month's file, or the reason it could not be made in words.
QCoro::Task<QByteArray> fileOf(const Request& request, ApiService& api, const PreferencesStore& preferences,
                               QTextStream& warnings) {
    std::exception_ptr failure;
    try {
        co_return co_await fileOfView(request, api, preferences, warnings);
    } catch (const CommandFailure&) {
        // Already in words, as the refusals of loadView() and checkFreshness() are, so it is
        // passed on as it stands.
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    LoadError error;
    try {
        std::rethrow_exception(failure);
    } catch (const MonthLoadFailure& viewFailure) {
        // The view has already classified its failure; any other exception is classified by
        // LoadError::from() in the handler below.
        error = viewFailure.error();
    } catch (...) {
        error = LoadError::from(std::current_exception());
    }
    throw command_messages::monthFailure(error, api.baseUrl(), request.year, request.month);
}

QCoro::Task<> exportMonth(Request request, Context& context) {
    ConfigStore config = command_messages::configuration(context);
    if (request.apiUrl) {
        // Set after the configuration files are read and before ApiService is built, so --api-url
        // wins over both files.
        config.setValue(QStringLiteral("PELLMORE_API_URL"), *request.apiUrl);
    }
    // Declared before `api`, which is given a reference to it, so that it is destroyed after
    // `api`.
    std::optional<FixedKeyStore> environmentKey;
    if (context.environmentKey) {
        environmentKey.emplace(*context.environmentKey);
    }
    // With a key from the environment, ApiService is not given the keychain at all, so a machine
    // without a keyring can still export.
    SecureStore& keys = environmentKey ? static_cast<SecureStore&>(*environmentKey) : context.keychain;
    ApiService api(config, context.preferences, keys);
    std::optional<QString> keychainFailure;
    try {
        co_await api.init();
    } catch (const std::exception& error) {
        // Whatever init() throws is reported as a computer not activated, with the exception's
        // text as detail. Having no key without an exception gives the same message without a
        // detail.
        keychainFailure = QString::fromUtf8(error.what());
    }
    if (keychainFailure) {
        throw command_messages::notActivated(*keychainFailure);
    }
    if (!api.hasApiKey()) {
        throw command_messages::notActivated();
    }
    const QByteArray bytes = co_await fileOf(request, api, context.preferences, context.standardError);
    if (!request.output) {
        // Nothing but the file's bytes goes to this stream, so a redirected export is the file
        // itself.
        context.standardOutput.write(bytes);
        co_return;
    }
    try {
        CsvExportService::writeFile(*request.output, bytes);
    } catch (const ExportFailure& error) {
        throw command_messages::writeFailure(error, *request.output);
    }
}

}  // namespace

QStringList viewNames() {
    QStringList names;
    for (const ViewDescription* view : view_list::exportable()) {
        names << view->commandName;
    }
    return names;
}

QStringList formatNames() {
    QStringList names;
    for (const FileFormat& fileFormat : fileFormats()) {
        names << fileFormat.name;
    }
    return names;
}

QString viewsHelp() {
    QString text;
    for (const ViewDescription* view : view_list::exportable()) {
        // The negative width pads the name on the right to twelve columns, which lines up the
        // descriptions. The next arg() fills %2 and %3 together, and "YYYY-MM" is printed
        // literally.
        text += QStringLiteral("  %1  %2 (%3YYYY-MM.csv)\n")
                    .arg(view->commandName, -12)
                    .arg(view->commandHelp, view->fileNamePrefix);
    }
    return text;
}

QCoro::Task<int> run(QStringList arguments, Context context) {
    std::optional<Request> request;
    try {
        // Caught apart from the rest, because only bad arguments exit with the usage code and
        // point to --help.
        request = parseRequest(arguments, context);
    } catch (const UsageError& error) {
        command_messages::report(context.standardError, error);
        co_return command_line::usageError;
    }
    std::exception_ptr failure;
    try {
        co_await exportMonth(*request, context);
    } catch (...) {
        // Kept whatever its type and left null on success: ending() makes the message and the exit
        // code of it, so no exception of the export leaves this coroutine.
        failure = std::current_exception();
    }
    co_return command_messages::ending(context.standardError, QStringLiteral("pellmore export"), failure);
}

}  // namespace export_command
