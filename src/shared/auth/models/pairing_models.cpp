/*
 * Turns the pairing server's JSON answers into plain Qt values, or throws `JsonReadError` when an
 * answer lacks something it needs. Each JSON reader makes a local parser, gets the root object
 * through `readObject` and copies the members out with `requiredText`, so nothing returned depends
 * on the parser. The expiry takes one more pass through `parsePairingInstant`. State names are
 * mapped here as well.
 */
#include "shared/auth/models/pairing_models.h"

#include "core/json/json_read_error.h"

#include <simdjson.h>

namespace {

// The returned object points into memory owned by `parser`, which is why the caller supplies it
// and must keep it alive, and not reuse it, while reading members.
simdjson::dom::object readObject(simdjson::dom::parser& parser, const QByteArray& json) {
    simdjson::dom::element document;
    if (const auto error = parser.parse(json.constData(), static_cast<size_t>(json.size())).get(document)) {
        throw JsonReadError({}, std::string("malformed JSON: ") + simdjson::error_message(error));
    }
    simdjson::dom::object object;
    if (document.get_object().get(object)) {
        throw JsonReadError({}, "expected an object");
    }
    return object;
}

// Tells an absent member from one of another type, such as null or a number, and names `key` in
// both errors. An empty string is accepted.
QString requiredText(const simdjson::dom::object& object, const char* key) {
    simdjson::dom::element value;
    if (object[key].get(value)) {
        throw JsonReadError(key, "missing");
    }
    std::string_view text;
    if (value.get_string().get(text)) {
        throw JsonReadError(key, "expected a text");
    }
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

QString pairingStateName(Pairing::State state) {
    switch (state) {
        case Pairing::State::Idle:
            return QStringLiteral("idle");
        case Pairing::State::Starting:
            return QStringLiteral("starting");
        case Pairing::State::WaitingApproval:
            return QStringLiteral("waitingApproval");
        case Pairing::State::Claiming:
            return QStringLiteral("claiming");
        case Pairing::State::Completed:
            return QStringLiteral("completed");
        case Pairing::State::Rejected:
            return QStringLiteral("rejected");
        case Pairing::State::Expired:
            return QStringLiteral("expired");
        case Pairing::State::Error:
            return QStringLiteral("error");
    }
    // Reached only by a value outside the enumerators. With no `default` in the switch, compilers
    // can still warn when a new state has no name.
    return QStringLiteral("idle");
}

QDateTime parsePairingInstant(const QString& text) {
    // Qt reads "Z" and "+hh:mm" as that instant and a bare date-time as local time, which is the rule.
    // Servers often send microseconds; Qt keeps milliseconds, so the extra digits are dropped first.
    QString trimmed = text;
    if (const qsizetype dot = trimmed.indexOf(u'.'); dot > 0) {
        qsizetype end = dot + 1;
        while (end < trimmed.size() && trimmed[end].isDigit()) {
            ++end;
        }
        // For "2026-03-10T12:05:00.123456Z", `dot` is 19 and `end` is 26: six digits, so three
        // characters go from index 23 and ".123Z" remains. Three digits or fewer stay as they are.
        if (end - dot - 1 > 3) {
            trimmed.remove(dot + 4, end - dot - 4);
        }
    }
    return QDateTime::fromString(trimmed, Qt::ISODateWithMs);
}

PairingStartResult PairingStartResult::fromJson(const QByteArray& json) {
    simdjson::dom::parser parser;
    const simdjson::dom::object object = readObject(parser, json);
    PairingStartResult result;
    result.session_id = requiredText(object, "session_id");
    result.pairing_code = requiredText(object, "pairing_code");
    result.claim_token = requiredText(object, "claim_token");
    result.expires_at = parsePairingInstant(requiredText(object, "expires_at"));
    // `QDateTime::fromString` reports bad text through an invalid value, not an exception, so it
    // is turned into one here, before the expiry can be compared with a clock.
    if (!result.expires_at.isValid()) {
        throw JsonReadError("expires_at", "expected an ISO 8601 date-time");
    }
    return result;
}

PairingClaimResult PairingClaimResult::fromJson(const QByteArray& json) {
    simdjson::dom::parser parser;
    const simdjson::dom::object object = readObject(parser, json);
    PairingClaimResult result;
    result.employee_id = requiredText(object, "employee_id");
    result.employee_name = requiredText(object, "employee_name");
    result.api_key = requiredText(object, "api_key");
    result.app_slug = requiredText(object, "app_slug");
    result.company_id = requiredText(object, "company_id");
    return result;
}

QString pairingStatusFromJson(const QByteArray& json) {
    simdjson::dom::parser parser;
    return requiredText(readObject(parser, json), "status");
}
