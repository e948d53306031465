/*
 * Builds repeatable daily consumption figures for a fixed set of ingredients. For each ingredient
 * and month, syntheticTradeHistory() works out a working-day level from growth, season and a few
 * planned breaks, and calendarMonth() spreads it over the days of the French office calendar with
 * random noise. One generator serves all ingredients in turn, so adding a draw or changing the
 * number of months shifts the figures that come after it.
 */
#include "synthetic_trade_history.h"

#include "features/consumption/forecast/office_calendar.h"

#include <array>
#include <cmath>

namespace {

// splitmix64: the same figures on every platform, unlike the standard distributions.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}

    double uniform() {
        state_ += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        // Keeps the top 53 bits, as many as a double holds exactly, and scales them by 2^53. The
        // added half keeps the result above 0, which normal() needs for its logarithm.
        return (static_cast<double>(z >> 11) + 0.5) / 9007199254740992.0;
    }

    // Box-Muller transform: two uniform draws give one normal value. They are separate statements
    // so that their order is fixed.
    double normal() {
        const double u = uniform();
        const double v = uniform();
        return std::sqrt(-2.0 * std::log(u)) * std::cos(6.283185307179586 * v);
    }

private:
    std::uint64_t state_;
};

using Season = std::array<double, 12>;

// Factors from January to December, indexed by month - 1: August is 0.5. The recipe's own season
// multiplies it, so milk in August is at 0.5 * 0.9 = 0.45.
constexpr Season kOffice = {1.0, 1.0, 1.0, 0.97, 0.96, 0.95, 0.8, 0.5, 1.0, 1.02, 1.02, 0.85};
constexpr Season kWinterBoost = {1.15, 1.12, 1.05, 1.0, 0.95, 0.9, 0.9, 0.9, 0.95, 1.0, 1.08, 1.15};
constexpr Season kChocolate = {1.35, 1.3, 1.15, 1.0, 0.85, 0.75, 0.7, 0.7, 0.85, 1.0, 1.2, 1.35};

struct Recipe {
    const char* name;
    const char* unit;
    double perWorkingDay;
    Season extra;
};

}  // namespace

SeriesMonth calendarMonth(int year, int month, double perWorkingDay, const QString& unit,
                          const std::function<double()>& noise, double saturdayShare, double sundayShare) {
    SeriesMonth figures{year, month, std::nullopt, unit, {}};
    const QDate first(year, month, 1);
    for (int day = 0; day < first.daysInMonth(); ++day) {
        const QDate date = first.addDays(day);
        const DayKind kind = OfficeCalendar::french().kindOf(date);
        const double share = kind == DayKind::working    ? 1.0
                             : kind == DayKind::saturday ? saturdayShare
                                                         : sundayShare;
        // The noise is drawn even for a day whose share is 0, so changing the shares does not
        // shift the random sequence.
        const double quantity = perWorkingDay * share * (noise ? noise() : 1.0);
        // Days without consumption get no entry at all, rather than a zero.
        if (quantity != 0) {
            figures.days[date] = quantity;
        }
    }
    return figures;
}

std::vector<SyntheticIngredient> syntheticTradeHistory(const TradeHistoryOptions& options) {
    constexpr double kGrowth = 0.01;
    constexpr double kDailyNoise = 0.065;
    constexpr int kUnitChange = 20;
    constexpr int kEvent = 17;
    constexpr int kClientLost = 21;
    constexpr int kLateMonths = 6;
    const Season flat = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    const std::array<Recipe, 6> recipes = {{
        {"Coffee beans", "g", 18000, flat},
        {"Milk", "L", 40, kWinterBoost},
        {"Chocolate", "g", 3000, kChocolate},
        {"Sugar", "g", 2500, flat},
        {"Cups", "pcs", 900, flat},
        {"Tea", "g", 600, flat},
    }};
    Random random(0x5EED0000ull + options.seed);
    // The exponential keeps the factor positive; one standard deviation either way gives about
    // 1.07 or 0.94.
    const auto noise = [&random] { return std::exp(kDailyNoise * random.normal()); };
    std::vector<SyntheticIngredient> ingredients;
    for (const Recipe& recipe : recipes) {
        SyntheticIngredient ingredient{QString::fromLatin1(recipe.name), {}, 0};
        const bool late = QLatin1String(recipe.name) == QLatin1String("Tea");
        // With 24 months, tea starts at index 18. The history must cover at least `kLateMonths`
        // months, or the index would be negative.
        ingredient.firstMonth = late ? options.months - kLateMonths : 0;
        for (int i = ingredient.firstMonth; i < options.months; ++i) {
            // Counts months from year 0 so that years roll over: November 2023 plus 3 gives 24289,
            // which is year 2024, remainder 1, so February.
            const int index = options.startYear * 12 + options.startMonth - 1 + i;
            const int month = index % 12 + 1;
            double level = recipe.perWorkingDay * std::pow(1.0 + kGrowth, i) *
                           kOffice[static_cast<std::size_t>(month - 1)] *
                           recipe.extra[static_cast<std::size_t>(month - 1)];
            QString unit = QString::fromLatin1(recipe.unit);
            if (ingredient.name == QLatin1String("Coffee beans") && i >= kUnitChange) {
                // Only the unit changes: 18000 g becomes 18 kg, the same real quantity.
                level /= 1000;
                unit = QStringLiteral("kg");
            }
            // A single month doubles, whereas the drop for cups below lasts from its month to the
            // end.
            if (ingredient.name == QLatin1String("Sugar") && i == kEvent) {
                level *= 2;
            }
            if (ingredient.name == QLatin1String("Cups") && i >= kClientLost) {
                level *= 0.7;
            }
            ingredient.series.months.push_back(calendarMonth(index / 12, month, level, unit, noise));
        }
        ingredients.push_back(std::move(ingredient));
    }
    return ingredients;
}
