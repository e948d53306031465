#include "core/json/document_splitter.h"

#include <simdjson.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace json {

namespace {

// Longer keys are not the one looked for: even written with an escape for every letter, a key of a few
// characters stays well under this.
constexpr std::size_t kLongestKey = 256;

// A key as the reader sees it: escapes resolved. Malformed keys match nothing; the strict reader
// rejects them later.
std::string unescapedKey(const std::string& written) {
    if (written.find('\\') == std::string::npos) {
        return written;
    }
    const simdjson::padded_string quoted('"' + written + '"');
    simdjson::dom::parser parser;
    std::string_view key;
    if (parser.parse(quoted).get_string().get(key) != simdjson::SUCCESS) {
        return {};
    }
    return std::string(key);
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Elements are nearly the whole document, and inside one only strings and nesting matter: the scan
// goes through them a block at a time, with a mask of each kind of byte that matters.
constexpr std::size_t kBlock = 64;

struct BlockMasks {
    std::uint64_t quotes = 0;
    std::uint64_t backslashes = 0;
    std::uint64_t opens = 0;
    std::uint64_t closes = 0;
};

#if defined(__SSE2__)
// The 64 bits of one comparison over the block's four lanes.
std::uint64_t maskOf(const __m128i (&lanes)[4], __m128i wanted) {
    const auto lane = [&](int index) {
        return static_cast<std::uint64_t>(
            static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(lanes[index], wanted))));
    };
    return lane(0) | lane(1) << 16 | lane(2) << 32 | lane(3) << 48;
}

BlockMasks classify(const char* block) {
    const __m128i lanes[4] = {_mm_loadu_si128(reinterpret_cast<const __m128i*>(block)),
                              _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16)),
                              _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 32)),
                              _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 48))};
    // '[' and ']' are '{' and '}' without the 0x20 bit: one comparison each for both kinds.
    const __m128i bit = _mm_set1_epi8(0x20);
    const __m128i folded[4] = {_mm_or_si128(lanes[0], bit), _mm_or_si128(lanes[1], bit),
                               _mm_or_si128(lanes[2], bit), _mm_or_si128(lanes[3], bit)};
    return {maskOf(lanes, _mm_set1_epi8('"')), maskOf(lanes, _mm_set1_epi8('\\')),
            maskOf(folded, _mm_set1_epi8('{')), maskOf(folded, _mm_set1_epi8('}'))};
}
#else
BlockMasks classify(const char* block) {
    BlockMasks masks;
    for (std::size_t at = 0; at < kBlock; ++at) {
        const std::uint64_t bit = std::uint64_t{1} << at;
        switch (block[at]) {
            case '"':
                masks.quotes |= bit;
                break;
            case '\\':
                masks.backslashes |= bit;
                break;
            case '{':
            case '[':
                masks.opens |= bit;
                break;
            case '}':
            case ']':
                masks.closes |= bit;
                break;
            default:
                break;
        }
    }
    return masks;
}
#endif

// Each bit set where an odd number of bits are set at or below it: with quote bits, the bytes from an
// opening quote up to its closing one.
std::uint64_t prefixXor(std::uint64_t bits) {
    bits ^= bits << 1;
    bits ^= bits << 2;
    bits ^= bits << 4;
    bits ^= bits << 8;
    bits ^= bits << 16;
    bits ^= bits << 32;
    return bits;
}

}  // namespace

DocumentSplitter::DocumentSplitter(std::string arrayKey, Events events)
    : arrayKey_(std::move(arrayKey)), events_(std::move(events)) {}

void DocumentSplitter::append(std::string_view bytes) {
    from_ = 0;
    scan(bytes.data(), bytes.size());
    const std::size_t tail = bytes.size() - from_;
    (inElement_ ? element_ : rest_).append(bytes.data() + from_, static_cast<qsizetype>(tail));
}

void DocumentSplitter::scan(const char* data, std::size_t size) {
    std::size_t byteByByteUntil = 0;
    for (std::size_t i = 0; i < size; ++i) {
        if (inElement_ && !escaped_ && i >= byteByByteUntil) {
            const std::size_t next = skipBlocks(data, i, size);
            if (next != i) {
                i = next - 1;
                continue;
            }
            // A block with an escape, or the chunk's last bytes.
            byteByByteUntil = i + kBlock;
        }
        const char c = data[i];
        if (inString_) {
            if (escaped_) {
                escaped_ = false;
            } else if (c == '\\') {
                escaped_ = true;
            } else if (c == '"') {
                inString_ = false;
                if (inKey_) {
                    keyEnds();
                }
                continue;
            } else if (!inKey_) {
                // Nothing inside a value's string matters but its end.
                while (i + 1 < size && data[i + 1] != '"' && data[i + 1] != '\\') {
                    ++i;
                }
                continue;
            }
            if (inKey_ && key_.size() <= kLongestKey) {
                key_ += c;
            }
            continue;
        }
        switch (c) {
            case '"':
                inString_ = true;
                inKey_ = level_ == 1 && topObject_ && expectKey_;
                if (inKey_) {
                    key_.clear();
                } else if (level_ == 1) {
                    keyMatches_ = false;
                }
                break;
            case '{':
            case '[':
                if (level_ == 0) {
                    topObject_ = !started_ && c == '{';
                    expectKey_ = topObject_;
                    started_ = true;
                } else if (level_ == 1 && topObject_) {
                    inArray_ = c == '[' && keyMatches_;
                    index_ = 0;
                    keyMatches_ = false;
                } else if (level_ == 2 && inArray_ && c == '{') {
                    elementStarts(data, i);
                }
                deepest_ = std::max(deepest_, ++level_);
                break;
            case '}':
            case ']':
                if (level_ > 0) {
                    --level_;
                }
                if (inElement_ && level_ == 2) {
                    elementEnds(data, i);
                } else if (level_ == 1) {
                    inArray_ = false;
                } else if (level_ == 0) {
                    // Whatever follows the top-level value is the strict reader's to reject.
                    topObject_ = false;
                }
                break;
            case ',':
                if (level_ == 1) {
                    expectKey_ = topObject_;
                    keyMatches_ = false;
                } else if (level_ == 2 && inArray_) {
                    ++index_;
                }
                break;
            case ':':
                break;
            default:
                if (level_ == 1 && !isBlank(c)) {
                    keyMatches_ = false;  // a number, true, false or null
                }
                break;
        }
    }
}

std::size_t DocumentSplitter::skipBlocks(const char* data, std::size_t at, std::size_t size) {
    // Escapes are rare: a block that has one is left to the byte-by-byte scan.
    while (inElement_ && at + kBlock <= size) {
        const BlockMasks masks = classify(data + at);
        if (masks.backslashes != 0) {
            break;
        }
        const std::uint64_t inStrings = prefixXor(masks.quotes) ^ (inString_ ? ~std::uint64_t{0} : 0);
        std::uint64_t nesting = (masks.opens | masks.closes) & ~inStrings;
        while (nesting != 0) {
            const int bit = std::countr_zero(nesting);
            nesting &= nesting - 1;
            if ((masks.opens >> bit) & 1) {
                deepest_ = std::max(deepest_, ++level_);
            } else if (--level_ == 2) {
                inString_ = false;
                elementEnds(data, at + static_cast<std::size_t>(bit));
                return at + static_cast<std::size_t>(bit) + 1;
            }
        }
        inString_ = (inStrings >> 63) & 1;
        at += kBlock;
    }
    return at;
}

void DocumentSplitter::keyEnds() {
    inKey_ = false;
    expectKey_ = false;
    keyMatches_ = key_.size() <= kLongestKey && unescapedKey(key_) == arrayKey_;
    if (keyMatches_ && events_.keyStarts) {
        events_.keyStarts();
    }
}

void DocumentSplitter::elementStarts(const char* data, std::size_t at) {
    rest_.append(data + from_, static_cast<qsizetype>(at - from_));
    rest_.append("{}", 2);
    from_ = at;
    inElement_ = true;
}

void DocumentSplitter::elementEnds(const char* data, std::size_t at) {
    element_.append(data + from_, static_cast<qsizetype>(at + 1 - from_));
    from_ = at + 1;
    inElement_ = false;
    QByteArray text = std::exchange(element_, QByteArray());
    if (events_.element) {
        events_.element(index_, std::move(text));
    }
}

}  // namespace json
