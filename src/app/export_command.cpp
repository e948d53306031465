#include "app/export_command.h"

#include "core/config/config_store.h"
#include "core/csv/csv_table.h"
#include "core/platform/fixed_key_store.h"
#include "core/services/csv_export_service.h"
#include "features/consumption/models/machine_breakdown.h"
#include "features/consumption/models/operator_breakdown.h"
#include "features/consumption/models/tally.h"
#include "features/consumption/report/pdf_report.h"
#include "features/consumption/states/analysis_services.h"
#include "features/consumption/states/unusual_refills_state.h"
#include "features/consumption/unusual/month_figures_cache.h"
#include "features/consumption/views/consumption_overview_view.h"
#include "features/consumption/views/machine_type_view.h"
#include "features/consumption/views/operator_view.h"
#include "l10n/language_manager.h"
#include "services/api_service.h"
#include "services/month_totals_cache.h"

#include <QCommandLineParser>
#include <QLocale>
#include <functional>
#include <optional>
#include <stdexcept>
#include <type_traits>

namespace export_command {
namespace {

enum class DocumentFormat { pdf, xlsx };

// The view's month as the application shows it, with services of its own.
struct ViewServices {
    explicit ViewServices(ApiService& api)
        : monthTotals(api), services(api, monthTotals, monthFigures, nullptr) {}

    MonthTotalsCache monthTotals;
    MonthFiguresCache monthFigures;
    AnalysisServices services;
};

// The file is still written as the button writes it; the history months it had to do without are
// said beside it, as the view says them on screen.
void warnOfMissingMonths(const UnusualRefillsState& view, QTextStream& warnings) {
    if (view.missingMonths().empty()) {
        return;
    }
    QStringList months;
    for (const auto& [year, month] : view.missingMonths()) {
        months << QStringLiteral("%1-%2").arg(year, 4, 10, QChar(u'0')).arg(month, 2, 10, QChar(u'0'));
    }
    warnings
        << "pellmore export: warning: history months that could not be read, left out of the comparison: "
        << months.join(QStringLiteral(", ")) << "\n";
    warnings.flush();
}

template <typename State>
QCoro::Task<> loadView(State& view, int year, int month, QTextStream& warnings) {
    view.setYear(year);
    view.setMonth(month);
    if constexpr (std::is_base_of_v<AnalysisViewState, State>) {
        co_await view.loadItemsAndCategories();
    }
    co_await view.loadData();
    if (view.load()->error().kind != LoadError::Kind::None) {
        throw std::runtime_error(view.load()->errorText().toStdString());
    }
    if constexpr (std::is_base_of_v<UnusualRefillsState, State>) {
        warnOfMissingMonths(view, warnings);
    }
}

// The view's month as its Save as PDF or Download spreadsheet button writes it, in the system's
// language.
template <typename State>
QCoro::Task<QByteArray> documentOf(ApiService& api, int year, int month, DocumentFormat format,
                                   QTextStream& warnings) {
    ViewServices services(api);
    State view(services.services);
    co_await loadView(view, year, month, warnings);
    co_return format == DocumentFormat::pdf ? renderPdf(view.report()).bytes : view.workbook();
}

// The view's month as its Download CSV button writes it, for a view whose table is found rather than
// read.
template <typename State>
QCoro::Task<CsvTable> tableOf(ApiService& api, int year, int month, QTextStream& warnings) {
    ViewServices services(api);
    State view(services.services);
    co_await loadView(view, year, month, warnings);
    co_return view.exportTable().rows;
}

// What can be exported: the view's name on the command line and how its table and its document are
// made; what they had to leave out goes to `warnings` (standard error).
struct ExportKind {
    QString name;
    QString description;
    std::function<QCoro::Task<CsvTable>(ApiService&, int year, int month, QTextStream& warnings)> table;
    std::function<QCoro::Task<QByteArray>(ApiService&, int year, int month, DocumentFormat,
                                          QTextStream& warnings)>
        document;
};

const std::vector<ExportKind>& kinds() {
    static const std::vector<ExportKind> all{
        {QStringLiteral("consumption"), QStringLiteral("the consumption overview (consumption_YYYY-MM.csv)"),
         [](ApiService& api, int year, int month, QTextStream&) -> QCoro::Task<CsvTable> {
             co_return consumptionOverviewTable(co_await api.getMonthlyBreakdown(year, month));
         },
         documentOf<ConsumptionOverviewState>},
        {QStringLiteral("machine-type"),
         QStringLiteral("the analysis by machine type (by_machine_type_YYYY-MM.csv)"),
         [](ApiService& api, int year, int month, QTextStream&) -> QCoro::Task<CsvTable> {
             co_return machineTypeTable(co_await api.getMonthlyBreakdownByMachineType(year, month));
         },
         documentOf<MachineTypeState>},
        {QStringLiteral("operator"), QStringLiteral("the analysis by operator (by_operator_YYYY-MM.csv)"),
         [](ApiService& api, int year, int month, QTextStream&) -> QCoro::Task<CsvTable> {
             co_return operatorTable(co_await api.getMonthlyBreakdownByOperator(year, month));
         },
         documentOf<OperatorState>},
        {QStringLiteral("unusual"),
         QStringLiteral(
             "the unusual refills against each operator's last six months (unusual_refills_YYYY-MM.csv)"),
         tableOf<UnusualRefillsState>, documentOf<UnusualRefillsState>},
    };
    return all;
}

// The file formats of --format, the first being the default: the CSV table, or a document.
struct FileFormat {
    QString name;
    std::optional<DocumentFormat> document;
};

const std::vector<FileFormat>& fileFormats() {
    static const std::vector<FileFormat> all{{QStringLiteral("csv"), std::nullopt},
                                             {QStringLiteral("pdf"), DocumentFormat::pdf},
                                             {QStringLiteral("xlsx"), DocumentFormat::xlsx}};
    return all;
}

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

QString helpText() {
    QString text = QStringLiteral(
        "Usage: pellmore [export VIEW --year YEAR --month MONTH [--format csv|pdf|xlsx]\n"
        "                [--output FILE] [--api-url URL]]\n"
        "\n"
        "Without arguments, opens Pellmore. With \"export\", writes the CSV file of one view's month\n"
        "without opening a window: the same bytes as the view's Download CSV button; or, with\n"
        "--format pdf, the document its Save as PDF button writes, or with --format xlsx, the workbook\n"
        "its Download spreadsheet button writes, in the system's language.\n"
        "\n"
        "Views:\n");
    for (const ExportKind& kind : kinds()) {
        text += QStringLiteral("  %1  %2\n").arg(kind.name, -12).arg(kind.description);
    }
    text += QStringLiteral(
        "\n"
        "Options:\n"
        "  --year YEAR     the year, for example 2025\n"
        "  --month MONTH   the month, 1 to 12\n"
        "  --format FORMAT csv (the default), pdf or xlsx\n"
        "  --output FILE   where to write the file (replaced only once complete); standard output\n"
        "                  when absent\n"
        "  --api-url URL   the back office to ask, for this run only, instead of PELLMORE_API_URL in\n"
        "                  /etc/pellmore/pellmore.env or else in the packaged configuration\n"
        "  -h, --help      this help\n"
        "\n"
        "The API key is the one stored when this computer was activated, or PELLMORE_API_KEY when that\n"
        "environment variable is set. Exit status: 0 written, 1 failed (nothing written), 2 usage error.\n");
    return text;
}

int number(const QCommandLineParser& parser, const QString& option, int low, int high) {
    if (!parser.isSet(option)) {
        throw UsageError("--" + option.toStdString() + " is required");
    }
    bool ok = false;
    const int value = parser.value(option).toInt(&ok);
    if (!ok || value < low || value > high) {
        throw UsageError("--" + option.toStdString() + " must be a whole number from " + std::to_string(low) +
                         " to " + std::to_string(high) + ", not \"" + parser.value(option).toStdString() +
                         "\"");
    }
    return value;
}

}  // namespace

QStringList viewNames() {
    QStringList names;
    for (const ExportKind& kind : kinds()) {
        names << kind.name;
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

bool wanted(const QStringList& arguments) {
    const QString first = arguments.value(1);
    return first == QLatin1String("export") || first == QLatin1String("--help") ||
           first == QLatin1String("-h");
}

QCoro::Task<int> run(QStringList arguments, Context context) {
    QTextStream& err = context.standardError;
    QCommandLineParser parser;
    const QString year = QStringLiteral("year"), month = QStringLiteral("month"),
                  output = QStringLiteral("output"), apiUrl = QStringLiteral("api-url"),
                  format = QStringLiteral("format"), help = QStringLiteral("help");
    parser.addOptions({{year, QString(), year},
                       {month, QString(), month},
                       {output, QString(), QStringLiteral("file")},
                       {apiUrl, QString(), QStringLiteral("url")},
                       {format, QString(), format},
                       {{QStringLiteral("h"), help}, QString()}});
    try {
        if (!parser.parse(arguments)) {
            throw UsageError(parser.errorText().toStdString());
        }
        const QStringList positional = parser.positionalArguments();
        if (parser.isSet(help) || positional.isEmpty()) {
            context.standardOutput.write(helpText().toUtf8());
            co_return parser.isSet(help) ? success : usageError;
        }
        if (positional.size() != 2 || positional.first() != QLatin1String("export")) {
            throw UsageError("expected: export VIEW, got \"" + positional.join(u' ').toStdString() + "\"");
        }
        const auto kind = std::find_if(kinds().begin(), kinds().end(),
                                       [&](const ExportKind& k) { return k.name == positional.at(1); });
        if (kind == kinds().end()) {
            throw UsageError("unknown view \"" + positional.at(1).toStdString() + "\"");
        }
        const int y = number(parser, year, 1, 9999);
        const int m = number(parser, month, 1, 12);
        const QString fileFormat = parser.isSet(format) ? parser.value(format) : fileFormats().front().name;
        const auto chosen = std::find_if(fileFormats().begin(), fileFormats().end(),
                                         [&](const FileFormat& f) { return f.name == fileFormat; });
        if (chosen == fileFormats().end()) {
            throw UsageError("--format is csv, pdf or xlsx, not \"" + fileFormat.toStdString() + "\"");
        }
        const std::optional<DocumentFormat> document = chosen->document;

        ConfigStore config;
        config.load(context.configPath);
        config.loadOverride(context.deploymentConfigPath);
        if (parser.isSet(apiUrl)) {
            config.setValue(QStringLiteral("PELLMORE_API_URL"), parser.value(apiUrl));
        }
        std::optional<FixedKeyStore> environmentKey;
        if (context.environmentKey) {
            environmentKey.emplace(*context.environmentKey);
        }
        SecureStore& keys = environmentKey ? static_cast<SecureStore&>(*environmentKey) : context.keychain;
        ApiService api(config, context.preferences, keys);
        co_await api.init();
        if (!api.hasApiKey()) {
            throw std::runtime_error(
                "no API key: activate Pellmore on this computer first, or set PELLMORE_API_KEY");
        }
        if (document) {
            LanguageManager::instance().setPreferredLanguages(QLocale::system().uiLanguages());
        }
        // Not a conditional expression: GCC 12 destroys a co_await's temporaries in one wrongly.
        QByteArray bytes;
        if (document) {
            bytes = co_await kind->document(api, y, m, *document, err);
        } else {
            bytes = csvText(co_await kind->table(api, y, m, err));
        }
        if (parser.isSet(output)) {
            CsvExportService::writeFile(parser.value(output), bytes);
        } else {
            context.standardOutput.write(bytes);
        }
        co_return success;
    } catch (const UsageError& error) {
        err << "pellmore: " << error.what() << "\n"
            << "Try 'pellmore --help'.\n";
        err.flush();
        co_return usageError;
    } catch (const std::exception& error) {
        err << "pellmore export: " << error.what() << "\n";
        err.flush();
        co_return failure;
    }
}

}  // namespace export_command
