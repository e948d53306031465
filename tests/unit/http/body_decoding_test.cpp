/*
 * Checks how the bytes of an HTTP body become UTF-8 text according to its content type, and that
 * malformed input is refused with BodyDecodeError. A table of cases covers the choice of charset
 * and the strictness of each decoding. Further tests cover the paths for UTF-8 bodies: handing
 * over the received buffer uncopied, checking a body piece by piece as it arrives, and telling
 * from the content type alone whether that is possible. The piecewise check is held to the verdict
 * of the whole-body decoding.
 */
#include "core/http/body_decoding.h"
#include "core/http/body_decode_error.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// An absent contentType means that the answer has no such header, which is a case of its own and
// falls back to Latin-1.
struct DecodeCase {
    const char* name;
    std::optional<QByteArray> contentType;
    QByteArray body;
    std::optional<QByteArray> expectedUtf8;  // absent: the body must be refused
};

class BodyDecodingTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(BodyDecodingTest, DecodesStrictlyByCharset) {
    const DecodeCase& c = GetParam();
    if (c.expectedUtf8) {
        EXPECT_EQ(decodeBodyAsUtf8(c.contentType, c.body), *c.expectedUtf8);
    } else {
        // An exception of any other type fails the test too, so callers can count on catching this
        // one.
        EXPECT_THROW(decodeBodyAsUtf8(c.contentType, c.body), BodyDecodeError);
    }
}

// Each accented letter takes two bytes in UTF-8. Reading this body as Latin-1 would turn each of
// those bytes into a character of its own, so a wrong choice of charset shows up in the result.
const QByteArray kAccents = QByteArrayLiteral("{\"name\":\"Crème brûlée à l'érable\"}");

// Bodies that contain zero bytes are given with their length, because a QByteArray made from a
// plain literal ends at the first zero. One literal is split in two before its "a": joined, the
// letter would be read as a further hexadecimal digit of the escape.
const DecodeCase kCases[] = {
    // What the back office sends: JSON without charset is UTF-8.
    {"json_without_charset_is_utf8", "application/json", kAccents, kAccents},
    {"media_type_case_ignored", "Application/JSON", kAccents, kAccents},
    {"quoted_upper_case_charset", "application/json; charset=\"UTF-8\"", kAccents, kAccents},
    {"charset_after_other_parameters", "text/html; q=1;charset=utf-8 ", kAccents, kAccents},
    {"empty_json_body", "application/json", "", ""},
    // Anything else without charset is Latin-1, every byte one character.
    {"plain_text_is_latin1", "text/plain", "Caf\xE9 cr\xE8me", "Café crème"},
    {"no_content_type_is_latin1", std::nullopt, "\xE9t\xE9 \xFF", "été ÿ"},
    {"latin1_charset_on_json", "application/json; charset=ISO-8859-1", "{\"a\":\"\xE0\"}", "{\"a\":\"à\"}"},
    {"json_with_suffix_is_not_json", "application/problem+json", "\xE9", "é"},
    {"utf16le", "text/plain; charset=utf-16le", QByteArray("c\0a\0f\0\xE9\0", 8), "café"},
    {"utf16_bom_little_endian", "text/plain; charset=utf-16", QByteArray("\xFF\xFEh\0", 4), "h"},
    {"utf16_without_bom_is_big_endian", "text/plain; charset=utf-16", QByteArray("\0h\0\xE9", 4), "hé"},
    {"utf16_surrogate_pair", "text/plain; charset=utf-16be", QByteArray("\xD8\x3D\xDC\xE6", 4), "📦"},
    {"utf32le", "text/plain; charset=utf-32le", QByteArray("\xE9\0\0\0", 4), "é"},
    {"windows_1252", "text/plain; charset=windows-1252", "\x80 5", "€ 5"},
    // Malformed input is refused, never replaced.
    {"json_invalid_utf8", "application/json", "{\"a\":\"\xC3\x28\"}", std::nullopt},
    {"utf8_truncated_at_end", "text/plain; charset=utf-8", "caf\xC3", std::nullopt},
    {"utf8_overlong", "application/json", "\xC0\xAF", std::nullopt},
    {"utf8_encoded_surrogate", "application/json", "\xED\xA0\x80", std::nullopt},
    {"latin1_bytes_declared_utf8", "text/plain; charset=utf-8", "caf\xE9", std::nullopt},
    {"ascii_high_byte", "text/plain; charset=us-ascii", "caf\xE9", std::nullopt},
    {"utf16_odd_length", "text/plain; charset=utf-16le", QByteArray("c\0a", 3), std::nullopt},
    {"utf16_lone_high_surrogate", "text/plain; charset=utf-16le",
     QByteArray("\x00\xD8"
                "a\0",
                4),
     std::nullopt},
    {"utf16_lone_low_surrogate", "text/plain; charset=utf-16be", QByteArray("\xDC\x00", 2), std::nullopt},
    {"utf32_beyond_unicode", "text/plain; charset=utf-32be", QByteArray("\0\x11\0\0", 4), std::nullopt},
    {"shift_jis_truncated", "text/plain; charset=shift_jis", "\x82", std::nullopt},
    {"unknown_charset", "text/plain; charset=x-pellmore-unknown", "abc", std::nullopt},
};

// The case name ends the test name, so it must be unique in the table and use only ASCII letters,
// digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Charsets, BodyDecodingTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Large UTF-8 answers are validated in place: the decoded text shares the received buffer.
TEST(BodyDecoding, Utf8BodyIsHandedOverWithoutCopy) {
    // Repeated JSON is no longer one valid document, but decoding looks only at the characters.
    const QByteArray body = kAccents.repeated(1000);
    const QByteArray decoded = decodeBodyAsUtf8(QByteArray("application/json"), body);
    // Equal addresses prove that the buffer is shared. constData() matters here: data() could
    // detach the array and give it a new buffer.
    EXPECT_EQ(decoded.constData(), body.constData());
}

// A body checked as it arrives, cut anywhere, is accepted or refused as the whole body is.
TEST(Utf8BodyCheck, AgreesWithTheWholeBodyWhereverItIsCut) {
    const QByteArray bodies[] = {
        kAccents,
        QByteArray("caf\xC3\xA9 \xE2\x98\x95 \xF0\x9F\x8D\xB0 ok"),  // two, three and four bytes
        QByteArray("\xC3\x28"),                                      // a lead without its continuation
        QByteArray("a\x80"),                                         // a lone continuation
        QByteArray("\xC0\xAF"),                                      // an overlong form
        QByteArray("\xED\xA0\x80"),                                  // a surrogate
        QByteArray("\xF5\x80\x80\x80"),                              // beyond Unicode
        QByteArray("ends inside \xE2\x98"),                          // a character cut by the end
        QByteArray("\xF8"),
    };
    for (const QByteArray& body : bodies) {
        // The verdict on the whole body is the reference. The decoded text is dropped, as only the
        // throw counts.
        bool wholeAccepted = true;
        try {
            decodeBodyAsUtf8(QByteArray("application/json"), body);
        } catch (const BodyDecodeError&) {
            wholeAccepted = false;
        }
        // Two cuts make three pieces, and every pair with first <= second is tried. A body of 2
        // bytes gives 6 pairs, from (0, 0) to (2, 2), so pieces may be empty, and a long character
        // may be spread over all three.
        for (qsizetype first = 0; first <= body.size(); ++first) {
            for (qsizetype second = first; second <= body.size(); ++second) {
                // The check remembers an unfinished character between pieces, so each pair of cuts
                // needs a new one.
                Utf8BodyCheck check;
                bool accepted = true;
                try {
                    check.append(std::string_view(body.constData(), static_cast<std::size_t>(first)));
                    check.append(
                        std::string_view(body.constData() + first, static_cast<std::size_t>(second - first)));
                    check.append(std::string_view(body.constData() + second,
                                                  static_cast<std::size_t>(body.size() - second)));
                    // A body that stops inside a character is a valid beginning as far as the
                    // pieces go; only the end of the body shows that the rest will not come.
                    check.finish();
                } catch (const BodyDecodeError&) {
                    accepted = false;
                }
                // Printed in hexadecimal, since several of the bodies are not valid text.
                EXPECT_EQ(accepted, wholeAccepted)
                    << body.toHex().toStdString() << " cut at " << first << " and " << second;
            }
        }
    }
}

// Only the bodies that the decoding would take as they are can be taken piece by piece.
TEST(BodyDecoding, JsonAndUtf8BodiesAreTheOnesReadAsUtf8) {
    // A named charset wins over the default of the media type: JSON declared as iso-8859-1 is not
    // UTF-8, while plain text declared as utf8, even without the hyphen, is.
    const std::pair<std::optional<QByteArray>, bool> types[] = {
        {QByteArray("application/json"), true},
        {QByteArray("application/json; charset=UTF-8"), true},
        {QByteArray("text/plain; charset=utf8"), true},
        {QByteArray("text/plain"), false},
        {QByteArray("application/json; charset=iso-8859-1"), false},
        {std::nullopt, false},
    };
    for (const auto& [type, utf8] : types) {
        EXPECT_EQ(isUtf8Body(type), utf8) << type.value_or("(none)").toStdString();
    }
}

}  // namespace
