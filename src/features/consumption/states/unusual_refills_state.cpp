#include "features/consumption/states/unusual_refills_state.h"

#include "core/async/reading_thread.h"
#include "features/consumption/states/analysis_services.h"
#include "features/consumption/states/months_reading.h"
#include "features/consumption/unusual/unusual_refills_export.h"
#include "l10n/language_manager.h"
#include "services/month_source.h"

#include <QCoreApplication>
#include <QDate>
#include <QLocale>

namespace {

// The view's texts, in one translation context: written as Words::tr("…") calls, which lupdate
// reads, so that the translations test knows every one of them.
struct Words {
    Q_DECLARE_TR_FUNCTIONS(UnusualRefills)
};

}  // namespace

// What the month's reads share while the months come in. Only the GUI thread touches it.
struct UnusualRefillsState::Readings : MonthsReading {
    // The six history months, oldest first, then the month.
    std::array<std::pair<int, int>, kMonthsRead> months;
    // A month read (its figures, or none when the back office does not serve it); nothing while it is
    // unread, or when its reading failed.
    std::array<std::optional<Figures>, kMonthsRead> figures;
    // Once every month is in: the months judged, and the history months that could not be read.
    unusual_refills::Findings findings;
    std::vector<std::pair<int, int>> missingMonths;
};

const ViewDescription& unusualRefillsView() {
    static const ViewDescription description{
        .name = QStringLiteral("unusual"),
        .title = QT_TRANSLATE_NOOP("Views", "Unusual refills"),
        .cardSubtitle = QT_TRANSLATE_NOOP("Views", "Out of line with each operator's history"),
        .symbol = QStringLiteral("queryStats"),
        .accent = QColor(0xE6, 0x51, 0x00),
        .content = QStringLiteral("UnusualRefillsContent"),
        .fileNamePrefix = QStringLiteral("unusual_refills_"),
        .exports = ViewDescription::csv | ViewDescription::pdf | ViewDescription::xlsx,
        .commandName = QStringLiteral("unusual"),
        .commandHelp = QStringLiteral("the unusual refills against each operator's last six months"),
        .create = ViewDescription::creating<UnusualRefillsState>(),
    };
    return description;
}

UnusualRefillsState::UnusualRefillsState(QObject* parent) : MonthViewState(unusualRefillsView(), parent) {
    connect(&LanguageManager::instance(), &LanguageManager::languageChanged, this, [this] {
        model_.refreshTexts();
        emit progressChanged();
        emit findingsChanged();
    });
}

UnusualRefillsState::UnusualRefillsState(AnalysisServices& services, MonthChoice& chosenMonth,
                                         QObject* parent)
    : UnusualRefillsState(parent) {
    setServices(&services);
    setChosenMonth(&chosenMonth);
}

UnusualRefillsState::~UnusualRefillsState() = default;

MonthViewState::ContentState UnusualRefillsState::contentState() const {
    if (const std::optional<ContentState> state = loadContentState(true)) {
        return *state;
    }
    // A month without a single refill has nothing to compare; one without an unusual refill says so.
    return findings_ && findings_->pairsLookedAt + findings_->pairsTooFewVisits +
                                findings_->pairsWithoutReference >
                            0
               ? ContentState::Data
               : ContentState::NoData;
}

QCoro::Task<> UnusualRefillsState::loadData() {
    findings_.reset();
    showKeptCopy(std::nullopt, false);
    missingMonths_.clear();
    model_.setRefills({});
    progress_.restart(kMonthsRead);
    emit progressChanged();
    emit findingsChanged();
    emit contentStateChanged();
    if (!services()) {
        co_return;
    }
    co_await load()->run(
        [this](std::stop_token stop) { return readMonths(period().year, period().month, std::move(stop)); },
        [this](Readings readings) { show(std::move(readings)); });
}

void UnusualRefillsState::requestRefresh() {
    if (services()) {
        services()->months().dropAll(figuresName());
    }
    refreshing_ = true;
    loadData();
}

QCoro::Task<UnusualRefillsState::Readings> UnusualRefillsState::readMonths(int year, int month,
                                                                           std::stop_token stop) {
    auto readings = std::make_shared<Readings>();
    const std::stop_callback superseded(stop, [readings] { readings->stop.request_stop(); });
    const QDate first(year, month, 1);
    for (std::size_t index = 0; index < kMonthsRead; ++index) {
        const QDate shown = first.addMonths(static_cast<int>(index) - unusual_refills::kHistoryMonths);
        readings->months[index] = {shown.year(), shown.month()};
    }
    const bool refresh = std::exchange(refreshing_, false);
    // The month first: its failure is the view's, and shows soonest. The month source takes them in
    // turn, a few at a time.
    std::vector<QCoro::Task<>> reads;
    for (std::size_t index = kMonthsRead; index-- > 0;) {
        reads.push_back(
            readMonth(readings, &services()->months(), this, progress_.generation(), index, refresh));
    }
    // From here on this state may be gone: only `readings` is used.
    for (QCoro::Task<>& read : reads) {
        co_await std::move(read);
    }
    if (readings->monthFailure) {
        std::rethrow_exception(readings->monthFailure);
    }
    // The reads of a superseded or closed view stop early: nobody will show what they read.
    if (readings->done < kMonthsRead) {
        co_return std::move(*readings);
    }
    std::array<Figures, unusual_refills::kHistoryMonths> history;
    for (std::size_t index = 0; index < history.size(); ++index) {
        const std::optional<Figures>& read = readings->figures[index];
        if (read) {
            history[index] = *read;
        } else {
            readings->missingMonths.push_back(readings->months[index]);
        }
    }
    // Thousands of pairs on a large company: judged off the window's thread. The figures are shared
    // and never change once read.
    auto judge = [shown = *readings->figures.back(), history = std::move(history)] {
        std::array<const MonthFigures*, unusual_refills::kHistoryMonths> months{};
        for (std::size_t index = 0; index < months.size(); ++index) {
            months[index] = history[index].get();
        }
        return unusual_refills::find(*shown, months);
    };
    QCoro::Task<unusual_refills::Findings> judging = ReadingThread::run(std::move(judge));
    readings->findings = co_await std::move(judging);
    co_return std::move(*readings);
}

QCoro::Task<> UnusualRefillsState::readMonth(std::shared_ptr<Readings> readings, MonthSource* months,
                                             QPointer<UnusualRefillsState> self, int generation,
                                             std::size_t index, bool refresh) {
    const bool isMonth = index + 1 == kMonthsRead;
    const auto [year, month] = readings->months[index];
    // The history months settled on disk need no request; the month shown is always asked for.
    QCoro::Task<MonthSource::Answer<MonthFigures>> reading = months->reducedOperatorMonth(
        figuresName(), year, month, MonthFiguresBuilder(), readings->stop.get_token(), !isMonth, refresh);
    const MonthSource::Answer<MonthFigures> answer = co_await std::move(reading);
    switch (readings->take(answer, isMonth)) {
        case MonthsReading::Taken::value:
            readings->figures[index] = answer.value;
            break;
        case MonthsReading::Taken::absent:
            // A history month the back office does not serve has no figures; one that failed is missing.
            if (!isMonth) {
                readings->figures[index] = Figures();
            }
            break;
        case MonthsReading::Taken::failed:
            break;
        case MonthsReading::Taken::skipped:
            // A superseded or closed view, or a month that failed: nobody waits for it.
            co_return;
    }
    if (self) {
        self->monthRead(generation, readings->done);
    }
}

void UnusualRefillsState::monthRead(int generation, int done) {
    if (progress_.reached(generation, done)) {
        emit progressChanged();
    }
}

void UnusualRefillsState::show(Readings readings) {
    showKeptCopy(readings.offlineSince, readings.offlineSince.has_value());
    missingMonths_ = std::move(readings.missingMonths);
    findings_ = std::move(readings.findings);
    model_.setRefills(findings_->refills);
    emit findingsChanged();
    emit contentStateChanged();
}

void UnusualRefillsState::setFilterText(const QString& text) {
    if (text != model_.filterText()) {
        model_.setFilterText(text);
        emit filterTextChanged();
    }
}

QString UnusualRefillsState::countsText() const {
    if (!findings_) {
        return {};
    }
    if (findings_->pairsWithoutReference > 0) {
        return Words::tr(
                   "%1 pairs looked at · %2 left out for too few visits (fewer than %3) · %4 without "
                   "anything to compare with")
            .arg(findings_->pairsLookedAt)
            .arg(findings_->pairsTooFewVisits)
            .arg(unusual_refills::kMinVisits)
            .arg(findings_->pairsWithoutReference);
    }
    return Words::tr("%1 pairs looked at · %2 left out for too few visits (fewer than %3)")
        .arg(findings_->pairsLookedAt)
        .arg(findings_->pairsTooFewVisits)
        .arg(unusual_refills::kMinVisits);
}

QString UnusualRefillsState::missingMonthNames() const {
    QStringList names;
    for (const auto& [year, month] : missingMonths_) {
        names << LanguageManager::instance().monthLabel(year, month);
    }
    return names.join(QStringLiteral(", "));
}

QString UnusualRefillsState::missingMonthsText() const {
    if (missingMonths_.empty()) {
        return {};
    }
    return Words::tr("Months that could not be read, left out of the history: %1").arg(missingMonthNames());
}

void UnusualRefillsState::open(int row) {
    if (const unusual_refills::UnusualRefill* refill = model_.shownRefill(row)) {
        emit openIngredient(refill->pair.itemName);
    }
}

TypedTable UnusualRefillsState::exportTable() const {
    return unusualRefillsTable(findings_ ? findings_->refills
                                         : std::vector<unusual_refills::UnusualRefill>{});
}

std::vector<WorkbookAboutLine> UnusualRefillsState::aboutLines() const {
    if (!findings_) {
        return {};
    }
    std::vector<WorkbookAboutLine> lines;
    lines.push_back({Words::tr("Pairs"), countsText()});
    if (!missingMonths_.empty()) {
        lines.push_back({Words::tr("History months not read"), missingMonthNames()});
    }
    return lines;
}

MonthReport UnusualRefillsState::report() const {
    MonthReport report = reportHead(Words::tr("No unusual refills this month"));
    ReportSection section;
    section.itemName = countsText();
    section.details = missingMonthsText();
    if (findings_) {
        section.table =
            unusualRefillsReportTable(findings_->refills, QLocale(LanguageManager::instance().language()));
    }
    report.sections.push_back(std::move(section));
    return report;
}
