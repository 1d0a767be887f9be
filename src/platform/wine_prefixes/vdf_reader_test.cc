/*
 * Checks ParseVdf by running it over tables of small texts and comparing what comes out with an
 * expected string. Accepted texts are flattened by Dump, so a whole tree is checked by one
 * comparison that covers nesting, order and repeated keys. Rejected texts must throw VdfError with
 * the exact message, line number included, so a changed wording in the reader fails here. The last
 * test looks up keys in a parsed tree through Find.
 */
#include "platform/wine_prefixes/vdf_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace qlm {
namespace {

using ::testing::HasSubstr;

// A node in one line: strings as <text>, objects as {key:value ...}.
std::string Dump(const VdfNode& node) {
  // The angle brackets keep an empty string, <>, apart from an empty object, {}.
  if (!node.is_object) return "<" + node.text + ">";
  std::string dump = "{";
  for (const VdfEntry& entry : node.entries) {
    // Past the opening brace something has been written, so a blank is due. Even an entry with an
    // empty key adds a colon, so the length tells first from later.
    if (dump.size() > 1) dump += ' ';
    dump += entry.key + ":" + Dump(entry.value);
  }
  return dump + "}";
}

TEST(VdfReaderTest, ReadsWellFormedText) {
  struct Case {
    std::string text;
    std::string dump;
  };
  // Raw literals hand backslashes to the parser untouched: back\\slash reaches it with two and
  // must come out with one.
  const Case cases[] = {
      {"", "{}"},
      {"  \r\n\t", "{}"},
      {R"("a" "b")", "{a:<b>}"},
      {R"("a" {})", "{a:{}}"},
      {"\"a\"\n{\n\t\"b\"\t\t\"c\"\n\t\"d\"\n\t{\n\t\t\"e\" \"f\"\n\t}\n}\n",
       "{a:{b:<c> d:{e:<f>}}}"},
      {R"("a"{"b""c"}"d""e")", "{a:{b:<c>} d:<e>}"},  // no blanks needed
      {R"("" "")", "{:<>}"},
      {R"("k" "back\\slash \"quoted\" new\nline tab\t")",
       "{k:<back\\slash \"quoted\" new\nline tab\t>}"},
      {"\"k\" \"two\nlines\"", "{k:<two\nlines>}"},
      {"// a comment\n\"a\" \"b\" // after\n// last, no line end", "{a:<b>}"},
      {"\"a\" // between key and value\n\"b\"", "{a:<b>}"},
      {R"("url" "http://example.org/x//y")", "{url:<http://example.org/x//y>}"},
      {R"("k" "1" "k" "2")", "{k:<1> k:<2>}"},  // repeated keys are kept
      {"\xEF\xBB\xBF\"a\" \"b\"", "{a:<b>}"},   // an editor's mark
      {"\"caf\xC3\xA9\" \"\xE2\x82\xAC\"", "{caf\xC3\xA9:<\xE2\x82\xAC>}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Dump(ParseVdf(c.text)), c.dump);
  }
}

TEST(VdfReaderTest, RejectsMalformedTextNamingTheLine) {
  struct Case {
    std::string text;
    std::string error;
  };
  // Both texts have balanced braces and differ only in depth, 33 against 32, so depth alone can
  // decide between them.
  std::string too_deep, deep_enough;
  for (int i = 0; i < 33; ++i) too_deep += "\"k\" { ";
  too_deep += std::string(33, '}');
  for (int i = 0; i < 32; ++i) deep_enough += "\"k\" { ";
  deep_enough += std::string(32, '}');
  // The two NUL cases pass their length, 9 and 8 bytes, because a string built from a plain
  // literal would end at the NUL and never show it to the parser.
  const Case cases[] = {
      {"a \"b\"", "line 1: text outside quotes"},
      {"\"a\" b", "line 1: text outside quotes"},
      {"\"a\"\n\"b", "line 2: string not terminated"},
      {"\"a\" \"b\\", "line 1: string not terminated"},
      {"\"a\" \"b\\x\"", "line 1: unknown escape"},
      {"\"a\" \"b\\'\"", "line 1: unknown escape"},
      {"\"a\"", "line 1: key \"a\" has no value"},
      {"\"a\"\n\n}", "line 3: key \"a\" has no value"},
      {"\"a\" { \"b\" }", "line 1: key \"b\" has no value"},
      {"\"a\" {", "line 1: '{' not closed"},
      {"\"a\" { \"b\" { }\n", "line 2: '{' not closed"},
      {"}", "line 1: '}' without '{'"},
      {"\"a\" \"b\" }", "line 1: '}' without '{'"},
      {"{ \"a\" \"b\" }", "line 1: '{' where a key belongs"},
      {"\"a\" { { } }", "line 1: '{' where a key belongs"},
      {"\"a\" \"b\" / comment", "line 1: a lone '/' that starts no comment"},
      {"\"a\" \"b\" /", "line 1: a lone '/' that starts no comment"},
      {std::string("\"a\" \"b\0c\"", 9), "line 1: NUL byte"},
      {std::string("\"a\" \"b\"\0", 8), "line 1: NUL byte"},
      {"\"a\" [$WIN32] \"b\"", "line 1: text outside quotes"},  // no conditions
      {too_deep, "line 1: nested too deeply"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      ParseVdf(c.text);
      // Reached only when nothing was thrown. The failure is recorded without leaving the loop, so
      // the remaining cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const VdfError& error) {
      EXPECT_EQ(std::string(error.what()), c.error);
    }
  }
  EXPECT_THAT(Dump(ParseVdf(deep_enough)), HasSubstr("{k:{k:{}}}"));
}

TEST(VdfReaderTest, FindsKeysInAnyLetterCase) {
  const VdfNode root =
      ParseVdf(R"("LibraryFolders" { "Path" "a" "path" "b" })");
  // Find's result points into root, which must outlive it.
  const VdfNode* folders = root.Find("libraryfolders");
  ASSERT_NE(folders, nullptr);
  const VdfNode* path = folders->Find("PATH");
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(path->text, "a");  // the first of repeated keys
  EXPECT_EQ(folders->Find("label"), nullptr);
  EXPECT_EQ(path->Find("anything"), nullptr);  // a string has no entries
}

}  // namespace
}  // namespace qlm
