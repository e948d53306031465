#include "features/consumption/forecast/forecast_method.h"

#include "features/consumption/forecast/day_weights.h"
#include "core/utils/robust_statistics.h"
#include "core/utils/unit_scale.h"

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

// Each calendar month's factor against the history's median level, after growth and any lasting change
// are taken out. (A level local to each month would lean on the season of the months beside it, and
// differently at the history's two ends.) Two sightings that agree are averaged; two that disagree (a
// one-off event in one year) give the one closest to no season; a single sighting counts for two thirds.
std::array<double, 12> seasonOf(const std::vector<Level>& levels, const std::vector<double>& adjusted,
                                double slope) {
    constexpr double kAgreement = 0.2;
    constexpr double kSingleSighting = 0.9;
    std::vector<double> detrended;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        detrended.push_back(adjusted[i] - slope * (levels[i].index - levels.back().index));
    }
    const double reference = robust::median(detrended);
    std::array<std::vector<double>, 12> sightings;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        sightings[static_cast<std::size_t>(levels[i].calendar)].push_back(detrended[i] - reference);
    }
    std::array<double, 12> season{};
    for (std::size_t m = 0; m < season.size(); ++m) {
        std::vector<double>& seen = sightings[m];
        if (seen.empty()) {
            continue;
        }
        const auto [lowest, highest] = std::minmax_element(seen.begin(), seen.end());
        if (seen.size() == 1) {
            season[m] = kSingleSighting * seen.front();
        } else if (*highest - *lowest <= kAgreement) {
            double sum = 0.0;
            for (const double d : seen) {
                sum += d;
            }
            season[m] = sum / static_cast<double>(seen.size());
        } else {
            season[m] = *std::min_element(seen.begin(), seen.end(),
                                          [](double a, double b) { return std::fabs(a) < std::fabs(b); });
        }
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

std::size_t calendarOf(const Level& level) {
    return static_cast<std::size_t>(level.calendar);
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
                       const LastingChange& lasting) {
    const std::size_t count = levels.size();
    const auto after = [&lasting](std::size_t i) { return lasting.split > 0 && i >= lasting.split; };
    std::vector<double> unchanged(count);
    for (std::size_t i = 0; i < count; ++i) {
        unchanged[i] = logs[i] - (after(i) ? lasting.change : 0.0);
    }
    Learnt learnt;
    // Year-on-year pairs first: the season cancels out of them.
    const auto yearApart = [&](std::size_t i, std::size_t j) {
        return (levels[j].index - levels[i].index) % 12 == 0;
    };
    learnt.slope = robust::theilSen(pointsOf(levels, unchanged), 12.0, yearApart).value_or(0.0);
    std::vector<double> adjusted(count);
    for (int round = 0; round < 2; ++round) {
        learnt.season = seasonOf(levels, unchanged, learnt.slope);
        for (std::size_t i = 0; i < count; ++i) {
            adjusted[i] = unchanged[i] - learnt.season[calendarOf(levels[i])];
        }
        learnt.slope = robust::theilSen(pointsOf(levels, adjusted), 3.0, [](std::size_t, std::size_t) {
                           return true;
                       }).value_or(learnt.slope);
    }
    return learnt;
}

Fit fit(const std::vector<Level>& levels) {
    Fit model;
    model.last = levels.back().index;
    const std::size_t count = levels.size();
    std::vector<double> logs;
    for (const Level& level : levels) {
        logs.push_back(level.log);
    }
    if (count >= kSeasonalMonths) {
        const Learnt learnt = learnWithChange(levels, logs, lastingChangeOf(levels, logs));
        model.slope = learnt.slope;
        model.season = learnt.season;
    } else if (count >= 4) {
        // Without a year behind it, growth cannot be told from season: damped, and at most 3 % a month.
        const double slope = robust::theilSen(pointsOf(levels, logs), 2.0, [](std::size_t, std::size_t) {
                                 return true;
                             }).value_or(0.0);
        const double damping = static_cast<double>(count - 1) / static_cast<double>(count - 1 + 12);
        model.slope = std::clamp(slope, -0.03, 0.03) * damping;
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
// space: a history without a year behind it cannot know the season of the month to come.
double floorSigma(std::size_t months) {
    return months >= kSeasonalMonths ? 0.03 : months >= 4 ? 0.08 : months >= 2 ? 0.15 : 0.4;
}

double priorSigma(std::size_t months) {
    return months >= kSeasonalMonths ? 0.05 : months >= 4 ? 0.2 : 0.3;
}

// The spread of the method's one-step errors over the history's latest months, each forecast from the
// months before it; errors beyond three robust spreads count as three, so that one event widens the
// interval only a little. Few errors lean on the prior.
double errorSigma(const std::vector<Level>& levels) {
    std::vector<double> errors;
    // A history with a season is judged on forecasts that had one too.
    const std::size_t fewest = levels.size() > kSeasonalMonths ? kSeasonalMonths : 1;
    const std::size_t first =
        std::max(fewest, levels.size() > kErrorMonths ? levels.size() - kErrorMonths : 1);
    for (std::size_t target = first; target < levels.size(); ++target) {
        const std::vector<Level> before(levels.begin(), levels.begin() + static_cast<std::ptrdiff_t>(target));
        errors.push_back(levels[target].log - fit(before).predict(levels[target].index));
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

}  // namespace

std::optional<Forecast> forecastNextMonth(const MonthSeries& series, const OfficeCalendar& calendar) {
    // The latest of each month given; the history is what the 24 months that end with the latest hold.
    std::map<int, const SeriesMonth*> byIndex;
    for (const SeriesMonth& month : series.months) {
        if (month.month >= 1 && month.month <= 12) {
            byIndex[monthIndex(month.year, month.month)] = &month;
        }
    }
    if (byIndex.empty()) {
        return std::nullopt;
    }
    const SeriesMonth& latest = *byIndex.rbegin()->second;
    const UnitScale unit = unitScale(latest.unit);
    const int lastIndex = byIndex.rbegin()->first;
    std::vector<const SeriesMonth*> months;
    for (const auto& [index, month] : byIndex) {
        if (index <= lastIndex - kMostMonths || !unitScale(month->unit).sameKindAs(unit)) {
            continue;
        }
        if (!month->isComplete()) {
            int working = 0;
            for (int day = 1; day <= month->knownDays(); ++day) {
                working += calendar.kindOf(QDate(month->year, month->month, day)) == DayKind::working ? 1 : 0;
            }
            if (working < kFewestRunningWorkingDays) {
                continue;
            }
        }
        months.push_back(month);
    }
    if (months.empty()) {
        return std::nullopt;
    }

    Forecast forecast;
    forecast.year = (lastIndex + 1) / 12;
    forecast.month = (lastIndex + 1) % 12 + 1;
    forecast.unit = latest.unit;
    forecast.historyMonths = static_cast<int>(months.size());

    const DayWeights weights = DayWeights::learn(months, calendar);
    std::vector<double> plainLevels;
    std::vector<double> positive;
    for (const SeriesMonth* month : months) {
        const double load = weights.knownLoad(*month, calendar);
        const double quantity = std::max(0.0, month->total() * unitScale(month->unit).toBase);
        plainLevels.push_back(load > 0 ? quantity / load : 0.0);
        if (plainLevels.back() > 0) {
            positive.push_back(plainLevels.back());
        }
    }
    if (positive.empty()) {
        return forecast;  // only zeros: 0 in [0, 0]
    }
    // A month of zeros amid figures is a very low month, not a hole in the logarithm.
    const double lowest = robust::median(positive) / 100.0;
    std::vector<Level> levels;
    for (std::size_t i = 0; i < months.size(); ++i) {
        levels.push_back({monthIndex(months[i]->year, months[i]->month), months[i]->month - 1,
                          std::log(std::max(lowest, plainLevels[i]))});
    }

    const double expectedLog = fit(levels).predict(lastIndex + 1);
    const double halfWidth = kZ80 * errorSigma(levels);
    const double load = weights.monthLoad(forecast.year, forecast.month, calendar) / unit.toBase;
    forecast.expected = std::exp(expectedLog) * load;
    forecast.low80 = std::exp(expectedLog - halfWidth) * load;
    forecast.high80 = std::exp(expectedLog + halfWidth) * load;

    const std::size_t recent = std::min<std::size_t>(plainLevels.size(), 3);
    if (robust::median(std::vector<double>(plainLevels.end() - static_cast<std::ptrdiff_t>(recent),
                                           plainLevels.end())) <= 0) {
        forecast.expected = 0.0;
        forecast.low80 = 0.0;
    }
    return forecast;
}
