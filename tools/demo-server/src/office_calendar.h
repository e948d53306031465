#pragma once

#include <cstdint>

#include "civil_date.h"

namespace demo {

// What a day is for the offices the machines stand in: people drink coffee on working days, little at
// weekends, and a French public holiday is like a Sunday.
enum class DayKind { working, saturday, sundayOrHoliday };

// Easter Sunday of a Gregorian year (the anonymous Gregorian computus).
Date easterSunday(int year);
// 1 Jan, 1 May, 8 May, 14 Jul, 15 Aug, 1 Nov, 11 Nov, 25 Dec, Easter Monday, Ascension (Easter + 39)
// and Whit Monday (Easter + 50).
bool isFrenchHoliday(int64_t day);
DayKind dayKind(int64_t day);

}  // namespace demo
