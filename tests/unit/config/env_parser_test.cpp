/*
 * Runs parseEnv() over a table of short texts and compares the whole resulting map, so a surplus
 * key fails a case just as a wrong value does. Each row becomes a test of its own.
 */
#include "core/config/env_parser.h"

#include <gtest/gtest.h>

#include <QHash>

namespace {

struct EnvCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    const char* text;
    QHash<QString, QString> expected;
};

class EnvParserTest : public ::testing::TestWithParam<EnvCase> {};

TEST_P(EnvParserTest, ReadsTheFile) {
    const EnvCase& c = GetParam();
    EXPECT_EQ(parseEnv(QString::fromUtf8(c.text)), c.expected) << c.text;
}

// Values are expanded while the text is read from top to bottom. "A=1, A=2, B=$A" on three lines
// gives A=1 and B=1, because the second A is dropped. "[$LATER][${NOPE}]" gives "[][]", because
// LATER is defined one line further down and NOPE nowhere.
const EnvCase kCases[] = {
    {"plain", "A=1\nB = two words \n", {{"A", "1"}, {"B", "two words"}}},
    {"first_definition_wins",
     "PELLMORE_API_URL=http://one\nPELLMORE_API_URL=http://two",
     {{"PELLMORE_API_URL", "http://one"}}},
    {"export_and_double_quotes_like_plain", "export URL=\"http://h:1/api\"", {{"URL", "http://h:1/api"}}},
    {"empty_value_is_kept", "PELLMORE_API_URL=\n", {{"PELLMORE_API_URL", ""}}},
    {"blank_comment_and_bare_lines_ignored", "\n# A=1\n   \nNOEQUALS\n=nokey\nB=2", {{"B", "2"}}},
    {"comment_after_value", "A=http://x # the server\nB=v#tail", {{"A", "http://x"}, {"B", "v"}}},
    {"hash_inside_quotes_is_text", "A=\"a # b\"\nB='c # d' # comment", {{"A", "a # b"}, {"B", "c # d"}}},
    {"split_at_first_equals", "A=b=c", {{"A", "b=c"}}},
    {"single_quotes_are_literal", "A=x\nB='$A \\n'", {{"A", "x"}, {"B", "$A \\n"}}},
    {"double_quote_escapes", "A=\"line1\\nline2 \\\"q\\\"\"", {{"A", "line1\nline2 \"q\""}}},
    {"backslash_n_unquoted_is_text", "A=a\\nb", {{"A", "a\\nb"}}},
    {"expansion_from_earlier_keys",
     "HOST=h\nPORT=7\nURL=http://$HOST:${PORT}/api\nQ=\"$HOST-x\"",
     {{"HOST", "h"}, {"PORT", "7"}, {"URL", "http://h:7/api"}, {"Q", "h-x"}}},
    {"unknown_or_later_name_expands_to_empty",
     "A=[$LATER][${NOPE}]\nLATER=x",
     {{"A", "[][]"}, {"LATER", "x"}}},
    {"escaped_dollar_is_literal", "A=x\nB=\\$A\nC=\"\\${A}\"", {{"A", "x"}, {"B", "$A"}, {"C", "${A}"}}},
    {"dollar_without_name_is_literal", "A=5$ and $1 and ${", {{"A", "5$ and $1 and ${"}}},
    {"expansion_uses_first_definition", "A=1\nA=2\nB=$A", {{"A", "1"}, {"B", "1"}}},
    {"crlf_line_ends", "A=1\r\nB=\"2\"\r\n", {{"A", "1"}, {"B", "2"}}},
    {"unclosed_quote_taken_as_text", "A=\"open", {{"A", "\"open"}}},
    {"accents_survive", "NAME=Café crème", {{"NAME", "Café crème"}}},
};

// Names the tests after the rows instead of numbering them, so a failure points at its row.
INSTANTIATE_TEST_SUITE_P(Format, EnvParserTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
