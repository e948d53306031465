/*
 * Turns a response body into UTF-8 bytes according to its declared character set.
 * decodeBodyAsUtf8() takes the charset from the Content-Type, or a default without one, and hands
 * the body to the decoder of that family, which returns UTF-8 or throws BodyDecodeError.
 * Utf8BodyCheck makes the UTF-8 check on a body that arrives in pieces: append() takes them in
 * order, cut_ carries an unfinished character from one to the next, and finish() must follow the
 * last.
 */
#include "core/http/body_decoding.h"

#include "core/http/body_decode_error.h"
#include "core/http/content_type.h"

#include <simdjson.h>
#include <QString>
#include <QStringDecoder>
#include <algorithm>

namespace {

bool isAscii(const QByteArray& bytes) {
    return std::all_of(bytes.cbegin(), bytes.cend(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The comparison is exact, so callers lower-case the name first and the lists hold lower-case
// names.
bool isOneOf(const QByteArray& name, std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(), [&](const char* candidate) { return name == candidate; });
}

void checkUtf8(std::string_view bytes) {
    if (!simdjson::validate_utf8(bytes.data(), bytes.size())) {
        throw BodyDecodeError("Response body is not valid UTF-8");
    }
}

QByteArray utf8(const QByteArray& body) {
    checkUtf8(std::string_view(body.constData(), static_cast<std::size_t>(body.size())));
    return body;
}

// The bytes of the character that `lead` starts; 1 for a byte that starts none, which the check rejects.
std::size_t characterLength(char lead) {
    const auto byte = static_cast<unsigned char>(lead);
    // Only the range of the lead byte is read here. A byte such as 0xF5, which no valid text
    // contains, still counts as 4, and checkUtf8() refuses it later.
    if (byte >= 0xF0 && byte < 0xF8) {
        return 4;
    }
    if (byte >= 0xE0 && byte < 0xF0) {
        return 3;
    }
    if (byte >= 0xC0 && byte < 0xE0) {
        return 2;
    }
    return 1;
}

// How many bytes at the end of `bytes` start a character that they do not finish.
std::size_t cutCharacter(std::string_view bytes) {
    // Three bytes back are enough: a character has at most four, and one with all four is not cut.
    for (std::size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
        const auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
        if (byte < 0x80) {
            return 0;
        }
        if (byte >= 0xC0) {
            // A piece ending in E2 82, the start of "€", passes over 82 at back = 1; at back = 2,
            // E2 needs 3 bytes, so 2 are cut. Ending in E2 82 AC, it gives back = 3 and nothing is
            // cut.
            return characterLength(static_cast<char>(byte)) > back ? back : 0;
        }
    }
    // With no lead byte in reach nothing is held back, and the check judges the bytes where they
    // stand.
    return 0;
}

QByteArray latin1(const QByteArray& body) {
    // Every byte is a Latin-1 character; only bytes above 0x7F change when written as UTF-8.
    return isAscii(body) ? body : QString::fromLatin1(body).toUtf8();
}

QByteArray ascii(const QByteArray& body) {
    if (!isAscii(body)) {
        throw BodyDecodeError("Response body is not valid US-ASCII");
    }
    return body;
}

// Qt's own UTF-16 and UTF-32 decoders pass lone surrogates through and drop a trailing odd byte without
// reporting an error, so these two families are decoded here.
QByteArray utf16(const QByteArray& charset, const QByteArray& body) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(body.constData());
    qsizetype start = 0;
    bool bigEndian = charset != "utf-16le";
    // Only the plain name lets a byte-order mark choose the order and be dropped; under "utf-16le"
    // or "utf-16be" the same two bytes are decoded as a character.
    if (charset == "utf-16" && body.size() >= 2) {
        // Without a byte-order mark the text is big-endian.
        if (bytes[0] == 0xFF && bytes[1] == 0xFE) {
            bigEndian = false;
            start = 2;
        } else if (bytes[0] == 0xFE && bytes[1] == 0xFF) {
            start = 2;
        }
    }
    // The loop below reads bytes[i + 1] untested and relies on this.
    if ((body.size() - start) % 2 != 0) {
        throw BodyDecodeError("Response body is not valid UTF-16: odd number of bytes");
    }
    QString text;
    text.reserve((body.size() - start) / 2);
    char16_t pendingHigh = 0;
    for (qsizetype i = start; i < body.size(); i += 2) {
        const char16_t unit =
            bigEndian ? char16_t(bytes[i] << 8 | bytes[i + 1]) : char16_t(bytes[i + 1] << 8 | bytes[i]);
        const bool high = QChar::isHighSurrogate(unit);
        const bool low = QChar::isLowSurrogate(unit);
        // A low surrogate must come exactly when a high one is pending: D83D DE00 passes, while
        // DE00 alone or D83D before 0041 throws.
        if ((pendingHigh != 0) != low) {
            throw BodyDecodeError("Response body is not valid UTF-16: unpaired surrogate");
        }
        pendingHigh = high ? unit : 0;
        text.append(QChar(unit));
    }
    if (pendingHigh != 0) {
        throw BodyDecodeError("Response body is not valid UTF-16: unpaired surrogate");
    }
    return text.toUtf8();
}

QByteArray utf32(const QByteArray& charset, const QByteArray& body) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(body.constData());
    qsizetype start = 0;
    bool bigEndian = charset != "utf-32le";
    if (charset == "utf-32" && body.size() >= 4) {
        if (bytes[0] == 0xFF && bytes[1] == 0xFE && bytes[2] == 0 && bytes[3] == 0) {
            bigEndian = false;
            start = 4;
        } else if (bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 0xFE && bytes[3] == 0xFF) {
            start = 4;
        }
    }
    if ((body.size() - start) % 4 != 0) {
        throw BodyDecodeError("Response body is not valid UTF-32: length is not a multiple of 4");
    }
    QString text;
    text.reserve((body.size() - start) / 4);
    for (qsizetype i = start; i < body.size(); i += 4) {
        // Each byte is widened before its shift, since a byte promoted to int could overflow when
        // shifted by 24.
        const char32_t code = bigEndian ? char32_t(bytes[i]) << 24 | char32_t(bytes[i + 1]) << 16 |
                                              char32_t(bytes[i + 2]) << 8 | char32_t(bytes[i + 3])
                                        : char32_t(bytes[i + 3]) << 24 | char32_t(bytes[i + 2]) << 16 |
                                              char32_t(bytes[i + 1]) << 8 | char32_t(bytes[i]);
        if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            throw BodyDecodeError("Response body is not valid UTF-32: not a Unicode scalar value");
        }
        const char32_t one[1] = {code};
        text.append(QString::fromUcs4(one, 1));
    }
    return text.toUtf8();
}

QByteArray other(const QByteArray& charset, const QByteArray& body) {
    // Stateless: an incomplete sequence at the end is an error instead of being held back.
    QStringDecoder decoder(charset.constData(), QStringConverter::Flag::Stateless);
    if (!decoder.isValid()) {
        throw BodyDecodeError("Response body has an unsupported charset: " + charset.toStdString());
    }
    const QString text = decoder.decode(body);
    if (decoder.hasError()) {
        throw BodyDecodeError("Response body is not valid " + charset.toStdString());
    }
    return text.toUtf8();
}

}  // namespace

// Mirrors the choices of decodeBodyAsUtf8(), so a UTF-8 name or default changed in one must change
// in the other.
bool isUtf8Body(const std::optional<QByteArray>& contentType) {
    if (!contentType) {
        return false;
    }
    const ContentType type = ContentType::parse(*contentType);
    if (!type.charset) {
        return type.mediaType == "application/json";
    }
    return isOneOf(type.charset->trimmed().toLower(), {"utf-8", "utf8"});
}

// Completes the character held in cut_, then checks the rest up to its own unfinished end. With E2
// 82 held and AC 41 arriving, length is 3 and more is 1: E2 82 AC is checked, and 41 is left for
// the second check.
void Utf8BodyCheck::append(std::string_view bytes) {
    if (!cut_.empty()) {
        const std::size_t length = characterLength(cut_.front());
        // The subtraction cannot wrap: cutCharacter() holds bytes back only when their character
        // needs more than are there.
        const std::size_t more = std::min(length - cut_.size(), bytes.size());
        cut_.append(bytes.substr(0, more));
        bytes.remove_prefix(more);
        // The piece was too short to finish the character and now lies wholly in cut_.
        if (cut_.size() < length) {
            return;
        }
        checkUtf8(cut_);
        cut_.clear();
    }
    const std::size_t cut = cutCharacter(bytes);
    checkUtf8(bytes.substr(0, bytes.size() - cut));
    cut_.assign(bytes.substr(bytes.size() - cut));
}

void Utf8BodyCheck::finish() const {
    if (!cut_.empty()) {
        checkUtf8(cut_);  // an unfinished character is never valid
    }
}

QByteArray decodeBodyAsUtf8(const HttpResponse& response) {
    return decodeBodyAsUtf8(response.header("Content-Type"), response.body);
}

QByteArray decodeBodyAsUtf8(const std::optional<QByteArray>& contentType, const QByteArray& body) {
    if (!contentType) {
        return latin1(body);
    }
    const ContentType type = ContentType::parse(*contentType);
    if (!type.charset) {
        return type.mediaType == "application/json" ? utf8(body) : latin1(body);
    }
    const QByteArray name = type.charset->trimmed().toLower();
    if (isOneOf(name, {"utf-8", "utf8"})) {
        return utf8(body);
    }
    if (isOneOf(name, {"iso-8859-1", "iso8859-1", "iso_8859-1", "latin1", "latin-1", "l1", "iso-ir-100",
                       "cp819", "ibm819", "csisolatin1"})) {
        return latin1(body);
    }
    if (isOneOf(name, {"us-ascii", "ascii", "iso646-us", "csascii"})) {
        return ascii(body);
    }
    if (isOneOf(name, {"utf-16", "utf-16le", "utf-16be"})) {
        return utf16(name, body);
    }
    if (isOneOf(name, {"utf-32", "utf-32le", "utf-32be"})) {
        return utf32(name, body);
    }
    return other(name, body);
}
