#pragma once

#include <QString>
#include <QStringView>

// Text as a search compares it: without accents and case-folded, so that "cafe" finds "Café" and
// "CAFÉ". Letters decompose (NFD) and their combining marks are dropped.
QString foldForSearch(QStringView text);
