#include "features/consumption/forecast/forecast_method.h"

#include "core/utils/robust_statistics.h"
#include "core/utils/unit_scale.h"
#include "features/consumption/forecast/day_weights.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace {

constexpr int kMostMonths = 24;
// From this many months on, each calendar month has been seen at least once.
constexpr int kSeasonalMonths = 13;
// A running month with fewer working days seen says too little about its level.
constexpr int kFewestRunningWorkingDays = 5;
// The one-step errors the interval is measured on: the latest, made with the most history.
constexpr int kErrorMonths = 12;
constexpr double kZ80 = 1.2815516;  // the normal quantile of 90 %

// A month as the model sees it: its place in time, its calendar month and its log level.
struct Level {
    int index;     // year * 12 + month - 1
    int calendar;  // 0 for January
    double log;
};

int monthIndex(int year, int month) {
    return year * 12 + month - 1;
}

std::size_t calendarOf(const Level& level) {
    return static_cast<std::size_t>(level.calendar);
}

// The model fitted to a history: log level = level + slope × (months after `last`) + season.
struct Fit {
    int last = 0;
    double level = 0.0;
    double slope = 0.0;
    std::array<double, 12> season{};

    double predict(int index) const {
        return level + slope * (index - last) + season[static_cast<std::size_t>(index % 12)];
    }
};

// What a calendar month's sightings say of its factor: two that agree are averaged; two that disagree (a
// one-off event in one year) give the one closest to no factor.
struct Sighted {
    double factor = 0.0;
    int sightings = 0;  // 0: the month was not seen
};

Sighted sightedFactor(const std::vector<double>& seen) {
    constexpr double kAgreement = 0.2;
    if (seen.empty()) {
        return {};
    }
    const auto [lowest, highest] = std::minmax_element(seen.begin(), seen.end());
    if (*highest - *lowest <= kAgreement) {
        double sum = 0.0;
        for (const double d : seen) {
            sum += d;
        }
        return {sum / static_cast<double>(seen.size()), static_cast<int>(seen.size())};
    }
    return {*std::min_element(seen.begin(), seen.end(),
                              [](double a, double b) { return std::fabs(a) < std::fabs(b); }),
            1};
}

// Each calendar month's factor against the history's median level, after growth and any lasting change
// are taken out. (A level local to each month would lean on the season of the months beside it, and
// differently at the history's two ends.)
std::array<Sighted, 12> sightedSeason(const std::vector<Level>& levels, const std::vector<double>& adjusted,
                                      double slope) {
    std::vector<double> detrended;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        detrended.push_back(adjusted[i] - slope * (levels[i].index - levels.back().index));
    }
    const double reference = robust::median(detrended);
    std::array<std::vector<double>, 12> sightings;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        sightings[calendarOf(levels[i])].push_back(detrended[i] - reference);
    }
    std::array<Sighted, 12> season;
    for (std::size_t m = 0; m < season.size(); ++m) {
        season[m] = sightedFactor(sightings[m]);
    }
    return season;
}

// An ingredient's own season: a single sighting counts for nine tenths.
std::array<double, 12> seasonOf(const std::vector<Level>& levels, const std::vector<double>& adjusted,
                                double slope) {
    constexpr double kSingleSighting = 0.9;
    std::array<double, 12> season{};
    const std::array<Sighted, 12> sighted = sightedSeason(levels, adjusted, slope);
    for (std::size_t m = 0; m < season.size(); ++m) {
        season[m] = sighted[m].sightings == 1 ? kSingleSighting * sighted[m].factor : sighted[m].factor;
    }
    return season;
}

// What is left of a factor seen `sightings` times once the part a month's noise could make is taken off:
// nothing of one within the noise, most of one well beyond it (a non-negative garrote).
double beyondNoise(double factor, int sightings, double noise) {
    if (factor == 0.0 || sightings == 0) {
        return 0.0;
    }
    return factor * std::max(0.0, 1.0 - noise * noise / (sightings * factor * factor));
}

// The shared season with what the ingredient's own months show beyond it, as far as that stands out of
// their noise. A season of the ingredient's own (winter drinks) moves from one month to the next and
// stands well above the noise; a month of its own (an event, refills planted or lost) stands alone:
// each month's own factor is the median of its own and those of the months either side, then kept
// beyond the noise. The noise is the spread of the changes from one month to the next around the shared
// season, which a season of the ingredient's own hardly moves.
std::array<double, 12> seasonAlong(const std::vector<Level>& levels, const std::vector<double>& adjusted,
                                   double slope, const SharedSeason& shared) {
    constexpr double kLeastNoise = 0.02;
    const auto sharedOf = [&shared](std::size_t m) { return shared.factors[m].value_or(0.0); };
    std::vector<double> residual;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        residual.push_back(adjusted[i] - slope * (levels[i].index - levels.back().index) -
                           sharedOf(calendarOf(levels[i])));
    }
    const double reference = robust::median(residual);
    std::array<std::vector<double>, 12> sightings;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        sightings[calendarOf(levels[i])].push_back(residual[i] - reference);
    }
    std::vector<double> steps;
    for (std::size_t i = 1; i < levels.size(); ++i) {
        if (levels[i].index - levels[i - 1].index == 1) {
            steps.push_back((residual[i] - residual[i - 1]) / std::sqrt(2.0));
        }
    }
    const double noise = std::max(kLeastNoise, robust::spread(steps));
    std::array<Sighted, 12> own;
    for (std::size_t m = 0; m < own.size(); ++m) {
        own[m] = sightedFactor(sightings[m]);
    }
    std::array<double, 12> season{};
    for (std::size_t m = 0; m < season.size(); ++m) {
        season[m] = sharedOf(m);
        if (own[m].sightings == 0) {
            continue;
        }
        std::vector<double> near = {own[m].factor};
        for (const std::size_t beside : {(m + 11) % 12, (m + 1) % 12}) {
            if (own[beside].sightings > 0) {
                near.push_back(own[beside].factor);
            }
        }
        // Both factors are against the median month, the shared one's of each ingredient's.
        season[m] += beyondNoise(robust::median(near), own[m].sightings, noise);
    }
    return season;
}

std::vector<robust::Point> pointsOf(const std::vector<Level>& levels, const std::vector<double>& values) {
    std::vector<robust::Point> points;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        points.push_back({static_cast<double>(levels[i].index), values[i]});
    }
    return points;
}

// A lasting change of level: from the month at `split` on, the level moved by `change` (log).
struct LastingChange {
    std::size_t split = 0;  // 0: none
    double change = 0.0;
};

// Where a lasting change of level (a client lost or won) starts, found on the year-on-year ratios,
// free of season: without a change they all show a year's growth; with one, those that straddle it
// show the change besides. A split is taken when it halves the ratios' mean distance to their model
// or better, with a change of 10 % or more, and with at least three ratios on either side of it, so
// that one month of an event cannot pass for a change.
LastingChange lastingChangeOf(const std::vector<Level>& levels, const std::vector<double>& logs) {
    constexpr std::size_t kFewestRatios = 3;
    constexpr double kSmallestChange = 0.1;
    constexpr double kBetter = 0.5;
    struct Ratio {
        std::size_t from;
        std::size_t to;
        double log;
    };
    std::vector<Ratio> ratios;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        for (std::size_t j = i + 1; j < levels.size(); ++j) {
            if (levels[j].index - levels[i].index == 12) {
                ratios.push_back({i, j, logs[j] - logs[i]});
            }
        }
    }
    LastingChange best;
    if (ratios.size() < 2 * kFewestRatios) {
        return best;
    }
    std::vector<double> all;
    for (const Ratio& ratio : ratios) {
        all.push_back(ratio.log);
    }
    const double yearly = robust::median(all);
    double plainMisfit = 0.0;
    for (const double log : all) {
        plainMisfit += std::fabs(log - yearly);
    }
    double bestMisfit = kBetter * plainMisfit;
    for (std::size_t split = 1; split < levels.size(); ++split) {
        std::vector<double> steady;
        std::vector<double> straddling;
        for (const Ratio& ratio : ratios) {
            (ratio.from < split && split <= ratio.to ? straddling : steady).push_back(ratio.log);
        }
        if (steady.size() < kFewestRatios || straddling.size() < kFewestRatios) {
            continue;
        }
        const double growth = robust::median(steady);
        const double change = robust::median(straddling) - growth;
        double misfit = 0.0;
        for (const Ratio& ratio : ratios) {
            const bool straddles = ratio.from < split && split <= ratio.to;
            misfit += std::fabs(ratio.log - growth - (straddles ? change : 0.0));
        }
        if (std::fabs(change) >= kSmallestChange && misfit <= bestMisfit) {
            best = {split, change};
            bestMisfit = misfit;
        }
    }
    return best;
}

// Season and growth learnt with a lasting change of level taken out.
struct Learnt {
    double slope = 0.0;
    std::array<double, 12> season{};
};

Learnt learnWithChange(const std::vector<Level>& levels, const std::vector<double>& logs,
                       const LastingChange& lasting, const SharedSeason& shared) {
    const std::size_t count = levels.size();
    const auto after = [&lasting](std::size_t i) { return lasting.split > 0 && i >= lasting.split; };
    std::vector<double> unchanged(count);
    for (std::size_t i = 0; i < count; ++i) {
        unchanged[i] = logs[i] - (after(i) ? lasting.change : 0.0);
    }
    Learnt learnt;
    const auto seasonWith = [&](double slope) {
        return shared.isEmpty() ? seasonOf(levels, unchanged, slope)
                                : seasonAlong(levels, unchanged, slope, shared);
    };
    // Growth from the year-on-year pairs: the season cancels out of them. The pairs of any months, once
    // the season is taken out, still carry what of it the model misses (a winter drink's own season in
    // a year and a little of history, kept only in part beside the shared one), and would take winter
    // for growth: they give the growth only where no two months lie a whole number of years apart.
    const auto yearApart = [&](std::size_t i, std::size_t j) {
        return (levels[j].index - levels[i].index) % 12 == 0;
    };
    if (const auto yearly = robust::theilSen(pointsOf(levels, unchanged), 12.0, yearApart)) {
        learnt.slope = *yearly;
        learnt.season = seasonWith(learnt.slope);
        return learnt;
    }
    std::vector<double> adjusted(count);
    for (int round = 0; round < 2; ++round) {
        learnt.season = seasonWith(learnt.slope);
        for (std::size_t i = 0; i < count; ++i) {
            adjusted[i] = unchanged[i] - learnt.season[calendarOf(levels[i])];
        }
        learnt.slope = robust::theilSen(pointsOf(levels, adjusted), 3.0, [](std::size_t, std::size_t) {
                           return true;
                       }).value_or(learnt.slope);
    }
    return learnt;
}

Fit fit(const std::vector<Level>& levels, const SharedSeason& shared) {
    Fit model;
    model.last = levels.back().index;
    const std::size_t count = levels.size();
    std::vector<double> logs;
    for (const Level& level : levels) {
        logs.push_back(level.log);
    }
    if (count >= kSeasonalMonths) {
        const Learnt learnt = learnWithChange(levels, logs, lastingChangeOf(levels, logs), shared);
        model.slope = learnt.slope;
        model.season = learnt.season;
    } else {
        // Without a year behind it, the ingredient's own season is unknown: the shared one, if any.
        for (std::size_t m = 0; m < model.season.size(); ++m) {
            model.season[m] = shared.factors[m].value_or(0.0);
        }
    }
    if (count < kSeasonalMonths && count >= 4) {
        // Without a year behind it, growth cannot be told from season: damped, and at most 3 % a month.
        std::vector<double> deseasoned;
        for (std::size_t i = 0; i < count; ++i) {
            deseasoned.push_back(logs[i] - model.season[calendarOf(levels[i])]);
        }
        const double slope =
            robust::theilSen(pointsOf(levels, deseasoned), 2.0, [](std::size_t, std::size_t) {
                return true;
            }).value_or(0.0);
        const double damping = static_cast<double>(count - 1) / static_cast<double>(count - 1 + 12);
        model.slope = std::clamp(slope, -0.03, 0.03) * damping;
        // A year of months has seen the month to come once, a year before: its season is read against
        // that growth, the ingredient's own or beside the company's. The recent months are then taken
        // for what their season makes them, not for the level of the month to come: after an August, a
        // September is forecast from the September before, not from the summer.
        if (levels.back().index - levels.front().index == kSeasonalMonths - 2) {
            model.season = shared.isEmpty() ? seasonOf(levels, logs, model.slope)
                                            : seasonAlong(levels, logs, model.slope, shared);
        }
    }
    // The recent level wins: a lasting change is followed within two months, a one-off month is not.
    std::vector<double> recent;
    for (std::size_t i = count - std::min<std::size_t>(count, 3); i < count; ++i) {
        recent.push_back(logs[i] - model.season[calendarOf(levels[i])] +
                         model.slope * (model.last - levels[i].index));
    }
    model.level = robust::median(recent);
    return model;
}

// What the interval may not be narrower than, and what is assumed before errors are measured, in log
// space: a history without a year behind it cannot know the season of the month to come. With a year
// behind it a large fleet's month comes within a percent or two; wider, the interval would hold
// nearly every outcome instead of four in five.
double floorSigma(std::size_t months) {
    return months >= kSeasonalMonths ? 0.015 : months >= 4 ? 0.08 : months >= 2 ? 0.15 : 0.4;
}

double priorSigma(std::size_t months) {
    return months >= kSeasonalMonths ? 0.02 : months >= 4 ? 0.2 : 0.3;
}

// The spread of the method's one-step errors over the history's latest months, each forecast from the
// months before it; errors beyond three robust spreads count as three, so that one event widens the
// interval only a little. Few errors lean on the prior. The forecasts are the ingredient's alone: a
// shared season, learnt from these very months, would make them look better than they were.
double errorSigma(const std::vector<Level>& levels) {
    std::vector<double> errors;
    // A history with a season is judged on forecasts that had one too.
    const std::size_t fewest = levels.size() > kSeasonalMonths ? kSeasonalMonths : 1;
    const std::size_t first =
        std::max(fewest, levels.size() > kErrorMonths ? levels.size() - kErrorMonths : 1);
    for (std::size_t target = first; target < levels.size(); ++target) {
        const std::vector<Level> before(levels.begin(), levels.begin() + static_cast<std::ptrdiff_t>(target));
        errors.push_back(levels[target].log - fit(before, {}).predict(levels[target].index));
    }
    const double floor = floorSigma(levels.size());
    const double prior = priorSigma(levels.size());
    if (errors.empty()) {
        return std::max(floor, prior);
    }
    const double limit = 3.0 * std::max(floor, robust::spread(errors));
    double squares = 0.0;
    for (const double error : errors) {
        const double clipped = std::min(std::fabs(error), limit);
        squares += clipped * clipped;
    }
    const double measured = squares / static_cast<double>(errors.size());
    constexpr double kPriorWeight = 2.0;
    const double n = static_cast<double>(errors.size());
    const double blended = std::sqrt((measured * n + prior * prior * kPriorWeight) / (n + kPriorWeight));
    return std::max(floor, blended);
}

// A series made ready for the model: the months it learns from, their day weights and levels.
struct History {
    std::vector<const SeriesMonth*> months;
    // The latest month given, seen long enough or not: the forecast is of the month after, in its unit.
    const SeriesMonth* latest = nullptr;
    int lastIndex = 0;
    DayWeights weights;
    std::vector<double> plainLevels;  // quantity over load, in the base unit
    std::vector<Level> levels;        // none when every month is zero
};

// The latest of each month given; the history is what the 24 months that end with the latest hold.
std::optional<History> historyOf(const MonthSeries& series, const OfficeCalendar& calendar) {
    std::map<int, const SeriesMonth*> byIndex;
    for (const SeriesMonth& month : series.months) {
        if (month.month >= 1 && month.month <= 12) {
            byIndex[monthIndex(month.year, month.month)] = &month;
        }
    }
    if (byIndex.empty()) {
        return std::nullopt;
    }
    History history;
    history.latest = byIndex.rbegin()->second;
    const UnitScale unit = unitScale(history.latest->unit);
    history.lastIndex = byIndex.rbegin()->first;
    for (const auto& [index, month] : byIndex) {
        if (index <= history.lastIndex - kMostMonths || !unitScale(month->unit).sameKindAs(unit)) {
            continue;
        }
        if (!month->isComplete()) {
            int working = 0;
            const int known = month->knownDays();
            for (int day = 1; day <= known; ++day) {
                working += calendar.kindOf(month->year, month->month, day) == DayKind::working ? 1 : 0;
            }
            if (working < kFewestRunningWorkingDays) {
                continue;
            }
        }
        history.months.push_back(month);
    }
    if (history.months.empty()) {
        return std::nullopt;
    }
    history.weights = DayWeights::learn(history.months, calendar);
    std::vector<double> positive;
    for (const SeriesMonth* month : history.months) {
        const double load = history.weights.knownLoad(*month, calendar);
        const double quantity = std::max(0.0, month->total() * unitScale(month->unit).toBase);
        history.plainLevels.push_back(load > 0 ? quantity / load : 0.0);
        if (history.plainLevels.back() > 0) {
            positive.push_back(history.plainLevels.back());
        }
    }
    if (positive.empty()) {
        return history;
    }
    // A month of zeros amid figures is a very low month, not a hole in the logarithm.
    const double lowest = robust::median(positive) / 100.0;
    for (std::size_t i = 0; i < history.months.size(); ++i) {
        const SeriesMonth& month = *history.months[i];
        history.levels.push_back({monthIndex(month.year, month.month), month.month - 1,
                                  std::log(std::max(lowest, history.plainLevels[i]))});
    }
    return history;
}

}  // namespace

SharedSeason sharedSeason(const std::vector<MonthSeries>& ingredients, const OfficeCalendar& calendar) {
    constexpr std::size_t kFewestIngredients = 3;
    std::array<std::vector<double>, 12> factors;
    for (const MonthSeries& series : ingredients) {
        const std::optional<History> history = historyOf(series, calendar);
        if (!history || history->levels.size() < static_cast<std::size_t>(kSeasonalMonths)) {
            continue;
        }
        const std::vector<Level>& levels = history->levels;
        std::vector<double> logs;
        for (const Level& level : levels) {
            logs.push_back(level.log);
        }
        const LastingChange lasting = lastingChangeOf(levels, logs);
        const double slope = learnWithChange(levels, logs, lasting, {}).slope;
        std::vector<double> unchanged;
        for (std::size_t i = 0; i < levels.size(); ++i) {
            unchanged.push_back(logs[i] - (lasting.split > 0 && i >= lasting.split ? lasting.change : 0.0));
        }
        const std::array<Sighted, 12> sighted = sightedSeason(levels, unchanged, slope);
        for (std::size_t m = 0; m < factors.size(); ++m) {
            if (sighted[m].sightings > 0) {
                factors[m].push_back(sighted[m].factor);
            }
        }
    }
    SharedSeason shared;
    for (std::size_t m = 0; m < factors.size(); ++m) {
        if (factors[m].size() >= kFewestIngredients) {
            shared.factors[m] = robust::median(factors[m]);
        }
    }
    return shared;
}

std::optional<Forecast> forecastNextMonth(const MonthSeries& series, const OfficeCalendar& calendar,
                                          const SharedSeason& shared) {
    const std::optional<History> history = historyOf(series, calendar);
    if (!history) {
        return std::nullopt;
    }
    const SeriesMonth& latest = *history->latest;
    const UnitScale unit = unitScale(latest.unit);
    const int lastIndex = history->lastIndex;

    Forecast forecast;
    forecast.year = (lastIndex + 1) / 12;
    forecast.month = (lastIndex + 1) % 12 + 1;
    forecast.unit = latest.unit;
    forecast.historyMonths = static_cast<int>(history->months.size());
    if (history->levels.empty()) {
        return forecast;  // only zeros: 0 in [0, 0]
    }

    const std::vector<Level>& levels = history->levels;
    const double expectedLog = fit(levels, shared).predict(lastIndex + 1);
    const double halfWidth = kZ80 * errorSigma(levels);
    const double load = history->weights.monthLoad(forecast.year, forecast.month, calendar) / unit.toBase;
    forecast.expected = std::exp(expectedLog) * load;
    forecast.low80 = std::exp(expectedLog - halfWidth) * load;
    forecast.high80 = std::exp(expectedLog + halfWidth) * load;

    const std::vector<double>& plainLevels = history->plainLevels;
    const std::size_t recent = std::min<std::size_t>(plainLevels.size(), 3);
    if (robust::median(std::vector<double>(plainLevels.end() - static_cast<std::ptrdiff_t>(recent),
                                           plainLevels.end())) <= 0) {
        forecast.expected = 0.0;
        forecast.low80 = 0.0;
    }
    return forecast;
}
