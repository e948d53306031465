#pragma once

#include <QByteArray>
#include <cstddef>
#include <string>
#include <string_view>

namespace json {

// The UTF-8 text of a JSON document, with how many allocated bytes are known to follow it. The parser
// reads past the end of the text in wide words; when enough bytes follow, it reads the text where it
// lies instead of a padded copy, which for a month of a large company saves hundreds of megabytes.
class Text {
public:
    // Nothing is known about the memory after a bare view or a C string: they are copied.
    Text(std::string_view utf8) noexcept : utf8_(utf8) {}
    Text(const char* utf8) noexcept : utf8_(utf8) {}
    Text(const std::string& utf8) noexcept : utf8_(utf8) {}
    // The array's allocation past its end. capacity() counts from the start of the allocation, and the
    // data may begin further in (removing bytes at the front only moves the start), so only the space
    // at the end counts. Raw data and literals have none.
    Text(const QByteArray& utf8) noexcept
        : utf8_(utf8.constData(), static_cast<std::size_t>(utf8.size())),
          readableAfter_(
              static_cast<std::size_t>(const_cast<QByteArray&>(utf8).data_ptr().freeSpaceAtEnd())) {}
    // Takes the array over: the reader lets it go once parsed, before it builds the records, so that a
    // month's text and its records are not in memory at the same time (the parser keeps what it needs).
    Text(QByteArray&& utf8) noexcept : Text(static_cast<const QByteArray&>(utf8)) {
        owned_ = std::move(utf8);
    }

    std::string_view utf8() const noexcept { return utf8_; }
    std::size_t readableAfter() const noexcept { return readableAfter_; }

private:
    QByteArray owned_;
    std::string_view utf8_;
    std::size_t readableAfter_ = 0;
};

}  // namespace json
