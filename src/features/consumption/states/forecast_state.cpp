#include "features/consumption/states/forecast_state.h"

#include "core/async/reading_thread.h"
#include "features/consumption/forecast/forecast_export.h"
#include "features/consumption/states/analysis_services.h"
#include "features/consumption/states/months_reading.h"
#include "features/consumption/states/reference_data.h"
#include "l10n/language_manager.h"
#include "services/api_service.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>

namespace {

// The view's texts, in one translation context: written as Words::tr("…") calls, which lupdate
// reads, so that the translations test knows every one of them.
struct Words {
    Q_DECLARE_TR_FUNCTIONS(Forecast)
};

QDate firstDay(Period p) {
    return QDate(p.year, p.month, 1);
}

// A month inside a sentence: "January 2027", "janvier 2027".
QString monthInSentence(Period p) {
    const QLocale locale(LanguageManager::instance().language());
    return locale.monthName(p.month, QLocale::LongFormat) + u' ' + QString::number(p.year);
}

// A percentage with one decimal in the active language's decimal mark: "5.2", "5,2".
QString percentNumber(double value) {
    return QLocale(LanguageManager::instance().language()).toString(value, 'f', 1);
}

}  // namespace

// What the lanes share while the months come in. Only the GUI thread touches it.
struct ForecastState::Readings : MonthsReading {
    // The window's months, oldest first, the chosen month last; then the month forecast once over.
    std::vector<Period> months;
    std::vector<std::shared_ptr<const MonthIngredients>> read;
    std::vector<bool> failed;
    QDate today;
    // Once every month is in.
    std::vector<Period> missingMonths;
    std::shared_ptr<const std::vector<IngredientForecast>> forecasts;
    bool hasActual = false;
};

// What the view shows of a load, shared with the exports and never changed.
struct ForecastState::Findings {
    Period month;
    std::shared_ptr<const std::vector<IngredientForecast>> forecasts;
};

const ViewDescription& forecastView() {
    static const ViewDescription description{
        .name = QStringLiteral("forecast"),
        .title = QT_TRANSLATE_NOOP("Views", "Forecast"),
        .cardSubtitle = QT_TRANSLATE_NOOP("Views", "Next month's refills, from the last two years"),
        .symbol = QStringLiteral("trendingUp"),
        .accent = QColor(0x00, 0x83, 0x8F),
        .content = QStringLiteral("ForecastContent"),
        .fileNamePrefix = QStringLiteral("forecast_"),
        .exports = ViewDescription::csv | ViewDescription::pdf | ViewDescription::xlsx,
        .commandName = QStringLiteral("forecast"),
        .commandHelp = QStringLiteral(
            "each ingredient's forecast for the month after the one given, from the 24 months up to it; the "
            "file is named after the month forecast"),
        .create = ViewDescription::creating<ForecastState>(),
    };
    return description;
}

ForecastState::ForecastState(QObject* parent) : MonthViewState(forecastView(), parent) {
    connect(this, &MonthViewState::monthLabelChanged, this, &ForecastState::headingChanged);
    connect(&LanguageManager::instance(), &LanguageManager::languageChanged, this, [this] {
        list_.refreshTexts();
        chart_.refreshTexts();
        emit progressChanged();
        emit findingsChanged();
        emit selectedItemChanged();
    });
    connect(&list_, &ForecastListModel::countChanged, this, &MonthViewState::contentStateChanged);
}

ForecastState::ForecastState(AnalysisServices& services, MonthChoice& chosenMonth, QObject* parent)
    : ForecastState(parent) {
    setServices(&services);
    setChosenMonth(&chosenMonth);
}

ForecastState::~ForecastState() = default;

void ForecastState::start() {
    loadItemsAndCategories();
    loadData();
}

MonthViewState::ContentState ForecastState::contentState() const {
    if (const std::optional<ContentState> state = loadContentState(true)) {
        return *state;
    }
    // A filter that hides every ingredient still leaves the month's forecast on screen.
    return findings_ && !findings_->forecasts->empty() ? ContentState::Data : ContentState::NoData;
}

QString ForecastState::heading() const {
    return Words::tr("Forecast for %1").arg(monthInSentence(forecastMonth()));
}

const std::vector<IngredientForecast>& ForecastState::ingredients() const {
    static const std::vector<IngredientForecast> none;
    return findings_ ? *findings_->forecasts : none;
}

QCoro::Task<> ForecastState::loadData() {
    findings_.reset();
    showKeptCopy(std::nullopt, false);
    missingMonths_.clear();
    hasActual_ = false;
    list_.setRows({});
    chart_.show(std::nullopt, period());
    progress_.restart(kHistoryMonths);
    emit progressChanged();
    emit findingsChanged();
    emit contentStateChanged();
    if (!services()) {
        co_return;
    }
    co_await load()->run(
        [this](std::stop_token stop) { return readMonths(period(), QDate::currentDate(), std::move(stop)); },
        [this](Readings readings) { show(std::move(readings)); });
}

QCoro::Task<> ForecastState::loadWhole() {
    co_await loadItemsAndCategories();
    co_await loadData();
}

void ForecastState::requestRefresh() {
    if (services()) {
        services()->months().dropAll(ForecastMonths::name());
    }
    refreshing_ = true;
    loadData();
}

QCoro::Task<> ForecastState::loadItemsAndCategories() {
    return loadReferenceData(*this, reference_, [this] { rebuildRows(); });
}

QCoro::Task<ForecastState::Readings> ForecastState::readMonths(Period month, QDate today,
                                                               std::stop_token stop) {
    auto readings = std::make_shared<Readings>();
    const std::stop_callback superseded(stop, [readings] { readings->stop.request_stop(); });
    readings->today = today;
    const QDate chosen = firstDay(month);
    for (int back = kHistoryMonths - 1; back >= 0; --back) {
        const QDate read = chosen.addMonths(-back);
        readings->months.push_back({read.year(), read.month()});
    }
    // The month forecast is read once it is over, for what it was.
    const QDate next = chosen.addMonths(1);
    readings->hasActual = next.addMonths(1) <= today;
    if (readings->hasActual) {
        readings->months.push_back({next.year(), next.month()});
    }
    readings->read.resize(readings->months.size());
    readings->failed.resize(readings->months.size());
    progress_.setToRead(static_cast<int>(readings->months.size()));
    emit progressChanged();
    const bool refresh = std::exchange(refreshing_, false);
    // The chosen month first, its failure being the view's; then back in time; the month forecast
    // last. The month source takes them in turn, a few at a time.
    std::vector<std::size_t> order;
    for (std::size_t index = kHistoryMonths; index-- > 0;) {
        order.push_back(index);
    }
    if (readings->hasActual) {
        order.push_back(kHistoryMonths);
    }
    std::vector<QCoro::Task<>> reads;
    for (const std::size_t index : order) {
        reads.push_back(readMonth(readings, ForecastMonths(services()->months()), this,
                                  progress_.generation(), index, refresh));
    }
    // From here on this state may be gone: only `readings` is used.
    for (QCoro::Task<>& read : reads) {
        co_await std::move(read);
    }
    if (readings->monthFailure) {
        std::rethrow_exception(readings->monthFailure);
    }
    // The reads of a superseded or closed view stop early: nobody will show what they read.
    if (readings->done < static_cast<int>(readings->months.size())) {
        co_return std::move(*readings);
    }
    // Shown once over and served: the back office may not have it yet.
    readings->hasActual = readings->hasActual && readings->read.back() != nullptr;
    ForecastInput input;
    input.month = month;
    input.today = today;
    for (std::size_t index = 0; index < readings->months.size(); ++index) {
        if (readings->failed[index]) {
            readings->missingMonths.push_back(readings->months[index]);
        }
        if (index < kHistoryMonths) {
            input.months.push_back(readings->read[index]);
        } else {
            input.next = readings->read[index];
        }
    }
    // Every ingredient's model and backtest: off the window's thread. The months are shared and never
    // change once read.
    auto forecast = [input = std::move(input)] {
        return std::make_shared<const std::vector<IngredientForecast>>(forecastIngredients(input));
    };
    QCoro::Task<std::shared_ptr<const std::vector<IngredientForecast>>> forecasting =
        ReadingThread::run(std::move(forecast));
    readings->forecasts = co_await std::move(forecasting);
    co_return std::move(*readings);
}

QCoro::Task<> ForecastState::readMonth(std::shared_ptr<Readings> readings, ForecastMonths months,
                                       QPointer<ForecastState> self, int generation, std::size_t index,
                                       bool refresh) {
    const bool isChosenMonth = index + 1 == kHistoryMonths;
    // The months before the chosen one, and the month forecast, serve as history: settled on disk,
    // they need no request. The chosen month is always asked for.
    QCoro::Task<MonthSource::Answer<MonthIngredients>> reading =
        months.month(readings->months[index], readings->stop.get_token(), !isChosenMonth, refresh);
    const MonthSource::Answer<MonthIngredients> answer = co_await std::move(reading);
    // The chosen month absent is the view's "no data", as in the other views; a history month absent
    // is simply left out.
    switch (readings->take(answer, isChosenMonth)) {
        case MonthsReading::Taken::value:
            readings->read[index] = answer.value;
            break;
        case MonthsReading::Taken::absent:
            break;
        case MonthsReading::Taken::failed:
            readings->failed[index] = !isChosenMonth;
            break;
        case MonthsReading::Taken::skipped:
            // A superseded or closed view, or the chosen month failed: nobody waits for it.
            co_return;
    }
    if (self) {
        self->monthRead(generation, readings->done);
    }
}

void ForecastState::monthRead(int generation, int done) {
    if (progress_.reached(generation, done)) {
        emit progressChanged();
    }
}

void ForecastState::show(Readings readings) {
    showKeptCopy(readings.offlineSince, readings.offlineSince.has_value());
    missingMonths_ = std::move(readings.missingMonths);
    hasActual_ = readings.hasActual;
    findings_ = std::make_shared<const Findings>(Findings{period(), std::move(readings.forecasts)});
    rebuildRows();
    emit findingsChanged();
    emit contentStateChanged();
}

void ForecastState::rebuildRows() {
    if (!findings_) {
        return;
    }
    list_.setRows(
        forecastRowsInPanelOrder(*findings_->forecasts, reference_.itemsByName, reference_.categories));
    // The first ingredient in the panel's order, until the user chooses one that the month has.
    if (!userSelected_ || !selectedForecast()) {
        selected_ =
            list_.rows().empty() ? std::nullopt : std::optional(list_.rows().front().ingredient.itemName);
    }
    refreshSelection();
}

const IngredientForecast* ForecastState::selectedForecast() const {
    if (!selected_ || !findings_) {
        return nullptr;
    }
    for (const IngredientForecast& ingredient : *findings_->forecasts) {
        if (ingredient.itemName == *selected_) {
            return &ingredient;
        }
    }
    return nullptr;
}

void ForecastState::refreshSelection() {
    list_.setSelectedItem(selected_);
    const IngredientForecast* shown = selectedForecast();
    const QDate first = firstDay(findings_ ? findings_->month : period()).addMonths(1 - kHistoryMonths);
    chart_.show(shown ? std::optional(*shown) : std::nullopt, Period{first.year(), first.month()});
    emit selectedItemChanged();
}

void ForecastState::select(const QString& itemName) {
    const std::optional<QString> before = selected_;
    selected_ = itemName;
    if (!selectedForecast()) {
        selected_ = before;
        return;
    }
    userSelected_ = true;
    if (before != selected_) {
        refreshSelection();
    }
}

void ForecastState::selectRow(int row) {
    if (const ForecastRow* shown = list_.shownRow(row)) {
        select(shown->ingredient.itemName);
    }
}

void ForecastState::setFilterText(const QString& text) {
    if (text != list_.filterText()) {
        list_.setFilterText(text);
        emit filterTextChanged();
    }
}

QString ForecastState::selectedExpected() const {
    const IngredientForecast* shown = selectedForecast();
    return shown ? forecast_text::expected(*shown) : QString();
}

QString ForecastState::selectedInterval() const {
    const IngredientForecast* shown = selectedForecast();
    return shown ? forecast_text::interval(*shown) : QString();
}

QString ForecastState::trackRecordText() const {
    const IngredientForecast* shown = selectedForecast();
    if (!shown) {
        return {};
    }
    if (!shown->record) {
        return Words::tr("No track record yet: too few complete months before this one");
    }
    const TrackRecord& record = *shown->record;
    const QString error = percentNumber(record.methodError);
    if (record.months == 1) {
        return record.sameMonthLastYearError
                   ? Words::tr("Off by %1 % over the last month (the same month last year: %2 %)")
                         .arg(error, percentNumber(*record.sameMonthLastYearError))
                   : Words::tr("Off by %1 % over the last month").arg(error);
    }
    return record.sameMonthLastYearError
               ? Words::tr("Off by %1 % on average over the last %2 months (the same month last year: %3 %)")
                     .arg(error)
                     .arg(record.months)
                     .arg(percentNumber(*record.sameMonthLastYearError))
               : Words::tr("Off by %1 % on average over the last %2 months").arg(error).arg(record.months);
}

QString ForecastState::missingMonthNames() const {
    QStringList names;
    for (const Period& month : missingMonths_) {
        names << LanguageManager::instance().monthLabel(month.year, month.month);
    }
    return names.join(QStringLiteral(", "));
}

QString ForecastState::missingMonthsText() const {
    if (missingMonths_.empty()) {
        return {};
    }
    return Words::tr("Months that could not be read, left out of the history: %1").arg(missingMonthNames());
}

TypedTable ForecastState::exportTable() const {
    return forecastTable(findings_ ? list_.rows() : std::vector<ForecastRow>{});
}

std::vector<WorkbookAboutLine> ForecastState::aboutLines() const {
    if (!findings_) {
        return {};
    }
    const Period next = forecastMonth();
    std::vector<WorkbookAboutLine> lines;
    lines.push_back(WorkbookAboutLine{Words::tr("Month forecast"),
                                      LanguageManager::instance().monthLabel(next.year, next.month)});
    if (!missingMonths_.empty()) {
        lines.push_back(WorkbookAboutLine{Words::tr("Months not read"), missingMonthNames()});
    }
    return lines;
}

MonthReport ForecastState::report() const {
    MonthReport report = reportHead(Words::tr("No forecast for this month"));
    report.title = heading();
    ReportSection section;
    section.itemName =
        Words::tr("From the %1 months up to %2").arg(kHistoryMonths).arg(monthInSentence(period()));
    section.details = missingMonthsText();
    if (findings_) {
        section.table = forecastReportTable(list_.rows());
    }
    report.sections.push_back(std::move(section));
    return report;
}
