#include "core/utils/iso_date.h"

#include <QRegularExpression>

namespace {

// Qt's own ISO reading accepts other separators and trailing text; a day that is not written as the
// back office promises must not fill a weekday or be rewritten in an export.
const QRegularExpression& isoDateOrDateTime() {
    static const QRegularExpression pattern(QStringLiteral(
        R"(^([0-9]{4})-([0-9]{2})-([0-9]{2}))"
        R"((?:[T ]([0-9]{2}):([0-9]{2})(?::([0-9]{2})(?:[.,][0-9]+)?)?(?:Z|[+-]([0-9]{2})(?::?([0-9]{2}))?)?)?\z)"));
    return pattern;
}

bool withinOrAbsent(const QRegularExpressionMatch& match, int group, int highest) {
    return !match.hasCaptured(group) || match.captured(group).toInt() <= highest;
}

}  // namespace

std::optional<QDate> parseIsoDate(const QString& text) {
    const QRegularExpressionMatch match = isoDateOrDateTime().match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    const bool timeValid = withinOrAbsent(match, 4, 23) && withinOrAbsent(match, 5, 59) &&
                           withinOrAbsent(match, 6, 59) && withinOrAbsent(match, 7, 23) &&
                           withinOrAbsent(match, 8, 59);
    if (!date.isValid() || !timeValid) {
        return std::nullopt;
    }
    return date;
}
