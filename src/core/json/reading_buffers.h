#pragma once

#include <cstddef>

namespace json {

// Each thread keeps one parser and one padded copy buffer between documents, because allocating them
// for every document costs more than reading a small one. Documents larger than this get a second
// parser and copy, which a thread with an event loop keeps only while large documents keep coming
// (a user stepping through the months of a large company) and gives back once no large document has
// been read for kLargeBuffersIdleRelease; a thread without one gives them back with the document. So a
// month no longer shown does not pin several times its size (the parser's tape, structure index and
// strings come to some ten times the text in address space), and touching that much fresh memory for
// every month, which costs more than the parse itself where page faults are dear, happens once per
// series of reads. Reference lists, a month of a small company and the first days of a large one stay
// below the size.
inline constexpr std::size_t kKeptReadingCapacity = 8 * 1024 * 1024;
inline constexpr int kLargeBuffersIdleReleaseMs = 5000;

// What the calling thread keeps, in bytes of JSON text.
struct ReadingBuffers {
    std::size_t copyBytes = 0;       // the padded copy of a text that could not be read in place
    std::size_t parserCapacity = 0;  // the longest text the parser takes without growing its buffers
    // The same two for documents above kKeptReadingCapacity, until they are given back.
    std::size_t largeCopyBytes = 0;
    std::size_t largeParserCapacity = 0;
};

ReadingBuffers heldReadingBuffers();

// For a document above kKeptReadingCapacity read in pieces, none of them large: the thread gives back
// what its heap keeps of it (the records of a month no longer shown) as after a large document read
// whole, once no large document has been read for the idle delay.
void largeDocumentRead();

// How long a thread with an event loop keeps the large buffers after its last large document; for
// tests, which cannot wait the default.
void setLargeBuffersIdleRelease(int milliseconds);

}  // namespace json
