/*
 * Keeps month figures by year and month, guarded by a generation count that clear() raises.
 */
#include "features/consumption/unusual/month_figures_cache.h"

std::optional<MonthFiguresCache::Month> MonthFiguresCache::find(int year, int month) const {
    const auto found = months_.constFind(keyOf(year, month));
    // A stored null pointer is still a hit, unlike nullopt.
    return found == months_.cend() ? std::nullopt : std::optional(*found);
}

void MonthFiguresCache::put(int year, int month, Month figures, int generation) {
    // A reading begun in generation 0 is discarded once clear() has made it 1.
    if (generation == generation_) {
        months_.insert(keyOf(year, month), std::move(figures));
    }
}

void MonthFiguresCache::drop(int year, int month) {
    months_.remove(keyOf(year, month));
}

void MonthFiguresCache::clear() {
    months_.clear();
    ++generation_;
}
