#include "core/utils/iso_date.h"

#include <QDateTime>

std::optional<QDate> parseIsoDate(const QString& text) {
    const QDate date = QDate::fromString(text, Qt::ISODate);
    if (date.isValid()) {
        return date;
    }
    QDateTime dateTime = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!dateTime.isValid() && text.size() > 10 && text.at(10) == u' ') {
        QString withT = text;
        withT[10] = u'T';
        dateTime = QDateTime::fromString(withT, Qt::ISODateWithMs);
    }
    if (!dateTime.isValid()) {
        return std::nullopt;
    }
    // The calendar date as written, whatever the offset: "2025-03-03T23:30:00-05:00" is the 3rd.
    return QDate::fromString(text.left(10), Qt::ISODate);
}
