#pragma once

#include <QDateTime>

// Whether a month's figures, as fetched at `fetchedAt`, are final: the back office takes late refills
// into a month for ten days after it ends (midnight UTC of the next month's first day). A month
// fetched that long after its end never needs fetching again; one fetched earlier may have changed.
bool isSettled(int year, int month, const QDateTime& fetchedAt);
