#pragma once

#include <QByteArray>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace json {

// Cuts a JSON document that arrives in pieces, so that a document of tens of megabytes never has to be
// held whole: each object element of the array under one key of the top-level object is handed over as
// a text of its own as soon as its last byte has arrived, and what remains (the document with `{}` in
// place of every element handed over) is kept for the end.
//
// It finds boundaries only (strings, escapes, nesting) and checks nothing: the elements and the rest
// are read by the strict reader. Cuts fall on ASCII characters outside strings, and each element is a
// whole value standing where its `{}` stands, so the document is well-formed JSON (and valid UTF-8)
// exactly when every element and the rest are.
class DocumentSplitter {
public:
    struct Events {
        // The key starts a value at the top level (again: a repeated key's last value is the one read).
        std::function<void()> keyStarts;
        // An element's whole text; `index` counts every element of its array, objects or not.
        std::function<void(std::size_t index, QByteArray text)> element;
    };

    DocumentSplitter(std::string arrayKey, Events events);

    void append(std::string_view bytes);
    // The document without the elements handed over.
    const QByteArray& rest() const { return rest_; }
    // The deepest nesting met so far, the top-level value's own brackets counting as one: a parser that
    // limits nesting would have met it in the whole document.
    int deepest() const { return deepest_; }

private:
    void scan(const char* data, std::size_t size);
    // Scans whole blocks of an element from `at`; returns where the byte-by-byte scan goes on.
    std::size_t skipBlocks(const char* data, std::size_t at, std::size_t size);
    void keyEnds();
    void elementStarts(const char* data, std::size_t at);
    void elementEnds(const char* data, std::size_t at);

    std::string arrayKey_;
    Events events_;
    QByteArray rest_;
    QByteArray element_;

    int level_ = 0;  // containers open around the scan, the top-level value's included
    int deepest_ = 0;
    bool started_ = false;     // the top-level value has begun
    bool topObject_ = false;   // it is an object, and still open
    bool expectKey_ = false;   // in the top-level object where a key may start
    bool keyMatches_ = false;  // the last top-level key is the array's, and its value has not begun
    bool inArray_ = false;     // in that key's array
    bool inElement_ = false;   // in an element being cut out
    bool inString_ = false;
    bool escaped_ = false;
    bool inKey_ = false;     // the string being scanned is a top-level key
    std::string key_;        // that key, as written
    std::size_t index_ = 0;  // the next element's index in the array
    std::size_t from_ = 0;   // the chunk's first byte not yet copied out
};

}  // namespace json
