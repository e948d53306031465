#pragma once

#include <cstddef>

namespace json {

// Each thread keeps one parser and one padded copy buffer between documents, because allocating them
// for every document costs more than reading a small one. A document larger than this gets its own,
// given back with the document, so that a month no longer shown does not pin several times its size
// (the parser's tape, structure index and strings come to some ten times the text in address space).
// Reference lists, a month of a small company and the first days of a large one stay below it; the
// whole months of a large company, tens of megabytes and more, pay for one fresh allocation each,
// which is small beside reading them.
inline constexpr std::size_t kKeptReadingCapacity = 8 * 1024 * 1024;

// What the calling thread keeps, in bytes of JSON text.
struct ReadingBuffers {
    std::size_t copyBytes = 0;       // the padded copy of a text that could not be read in place
    std::size_t parserCapacity = 0;  // the longest text the parser takes without growing its buffers
};

ReadingBuffers heldReadingBuffers();

}  // namespace json
