#pragma once

#include <QDate>

// A year and a month (1 to 12): the period that the analysis views show.
struct Period {
    int year = 0;
    int month = 0;

    friend bool operator==(const Period&, const Period&) = default;
};

namespace period {

Period containing(QDate day);
Period previous(Period p);
// One month forward, unless `p` is already the month of `today` or later: then `p` itself.
Period next(Period p, QDate today);
bool isCurrentOrLater(Period p, QDate today);

}  // namespace period
