/*
 * Checks that json::DocumentSplitter takes the objects out of the array under one top-level key
 * and leaves {} in their place, wherever the text is divided into pieces. The split helper feeds a
 * document in two appends and gathers the callbacks and the rest into one value, which both tests
 * compare with the expected one for many cuts. The first test states the rules on short documents,
 * and the second moves brackets, quotes and escapes through a long one.
 */
#include <gtest/gtest.h>

#include "core/json/document_splitter.h"

#include <string>
#include <vector>

namespace {

struct Split {
    int keyStarts = 0;
    std::vector<std::string> elements;  // "index: text"
    std::string rest;

    bool operator==(const Split&) const = default;
};

// gtest prints both sides of a failed comparison through this operator; without it they would show
// as raw bytes.
std::ostream& operator<<(std::ostream& out, const Split& split) {
    out << split.keyStarts << " key starts, rest " << split.rest;
    for (const std::string& element : split.elements) {
        out << "\n  " << element;
    }
    return out;
}

Split split(const std::string& json, std::size_t cut) {
    Split result;
    json::DocumentSplitter splitter(
        "items", {[&] { ++result.keyStarts; },
                  [&](std::size_t index, QByteArray text) {
                      // The index counts every element of the array, not just the objects: in
                      // ObjectsOutOthersStay, 3 and [4] take 1 and 2, so the second object gets 3.
                      result.elements.push_back(std::to_string(index) + ": " + text.toStdString());
                  }});
    // A cut of 0 makes the first piece empty, and a cut at the full size the second. A larger cut
    // would make substr throw.
    splitter.append(std::string_view(json).substr(0, cut));
    splitter.append(std::string_view(json).substr(cut));
    result.rest = splitter.rest().toStdString();
    return result;
}

struct SplitCase {
    const char* name;
    std::string json;
    Split expected;
};

TEST(DocumentSplitter, CutsOutTheListsObjectsWhereverThePiecesEnd) {
    // The leading number counts key starts: a repeated key counts twice even if its second value
    // is null, and a key counts when its value is no array, while nested keys and the word as a
    // value do not. An element still open at the end gives no callback but has already left {} in
    // the rest.
    const SplitCase cases[] = {
        {"ObjectsOutOthersStay",
         R"({"year": 1, "items": [{"a": [1, {"b": 2}]}, 3, [4], {"c": "}]\"{["}], "month": 2})",
         {1,
          {R"(0: {"a": [1, {"b": 2}]})", R"(3: {"c": "}]\"{["})"},
          R"({"year": 1, "items": [{}, 3, [4], {}], "month": 2})"}},
        {"EscapedBackslashBeforeTheQuote",
         R"({"items": [{"a": "x\\"}, {"b": 1}]})",
         {1, {R"(0: {"a": "x\\"})", R"(1: {"b": 1})"}, R"({"items": [{}, {}]})"}},
        {"TheKeyWrittenWithAnEscape",
         R"({"\u0069tems": [{"a": 1}]})",
         {1, {R"(0: {"a": 1})"}, R"({"\u0069tems": [{}]})"}},
        {"RepeatedKeyStartsAgain",
         R"({"items": [{"a": 1}], "items": null})",
         {2, {R"(0: {"a": 1})"}, R"({"items": [{}], "items": null})"}},
        {"NotUnderTheTopLevelObject",
         R"({"x": {"items": [{"a": 1}]}, "y": ["items", [{"b": 1}]], "items": 1})",
         {1, {}, R"({"x": {"items": [{"a": 1}]}, "y": ["items", [{"b": 1}]], "items": 1})"}},
        {"TheWordAsAValue",
         R"({"k": "items", "z": [{"a": 1}]})",
         {0, {}, R"({"k": "items", "z": [{"a": 1}]})"}},
        {"TopLevelArray", R"([{"items": [{"a": 1}]}])", {0, {}, R"([{"items": [{"a": 1}]}])"}},
        {"UnfinishedElementStaysOut", R"({"items": [{"a": 1)", {1, {}, R"({"items": [{})"}},
    };
    for (const SplitCase& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(split(row.json, row.json.size()), row.expected);
        for (std::size_t cut = 0; cut < row.json.size(); ++cut) {
            EXPECT_EQ(split(row.json, cut), row.expected) << "cut at " << cut;
        }
    }
}

// Elements longer than the scan's blocks, with texts that look like structure, escapes and quotes
// falling on every position of a block.
TEST(DocumentSplitter, LongElementsEndWhereTheirBracketsClose) {
    std::vector<std::string> elements;
    std::string json = R"({"items": [)";
    std::string rest = R"({"items": [)";
    for (int n = 0; n < 40; ++n) {
        // Texts of brackets ending anywhere in a block, nesting, and now and then escapes (a quote in a
        // text, a backslash closing one).
        std::string note;
        for (int k = 0; k < n * 3; ++k) {
            // Cycles through the five characters: n = 2 gives six of them, "]}[{a]".
            note += "]}[{a"[k % 5];
        }
        std::string element = R"({"note": ")" + note + R"(", "t": [1, {"q": [[]]}], "days": [)";
        for (int day = 0; day < n % 4; ++day) {
            // The count may exceed the note's length, and substr then stops at its end: n = 3 has
            // 9 characters, and day 2 asks for 14.
            element += R"({"d": ")" + note.substr(0, static_cast<std::size_t>(day * 7)) +
                       R"(", "t": [1, {"q": "]"}]}, )";
        }
        if (n % 5 == 0) {
            element += R"("\"", "x\\", )";
        }
        element += R"("end"], "end": ")" + std::string(static_cast<std::size_t>(n % 7), '}') + R"("})";
        json += (n > 0 ? ", " : "") + element;
        // Each element leaves just {} behind, while the separators between elements stay in the
        // rest as they were.
        rest += n > 0 ? ", {}" : "{}";
        elements.push_back(std::to_string(n) + ": " + element);
    }
    json += "]}";
    rest += "]}";
    const Split expected{1, elements, rest};
    // Every cut in the first blocks, then a step prime to the block size: every alignment, many times.
    for (std::size_t cut = 0; cut <= json.size(); cut += cut < 256 ? 1 : 13) {
        EXPECT_EQ(split(json, cut), expected) << "cut at " << cut;
    }
}

}  // namespace
