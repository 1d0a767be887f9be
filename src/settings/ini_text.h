// The lines of private-profile (INI) text as the Windows private-profile
// functions see them: line ends, section lines, key lines, name matching and
// the integer form of a boolean. Pure functions over text, no allocation.
#ifndef QLM_SETTINGS_INI_TEXT_H_
#define QLM_SETTINGS_INI_TEXT_H_

#include <optional>
#include <string_view>

namespace qlm {

inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// The length of the UTF-8 byte-order mark at the start of `text` (3 or 0).
// The mark belongs to no line.
std::size_t BomLength(std::string_view text);

// One line: its bytes without the line end, and the line end itself ("\r\n",
// "\r", "\n", or empty for a last line that has none). Both view the text.
struct TextLine {
  std::string_view text;
  std::string_view end;
};

// Walks the lines of a text from first to last. A line ends at CR LF, a lone
// CR or a lone LF; a line end at the very end of the text makes no extra
// empty line, and an empty text has no line. Every byte, NUL included, is
// part of some line or line end. Linear in the length of the text.
class LineReader {
 public:
  explicit LineReader(std::string_view text);

  // Stores the next line in `line`; false when there is none left.
  bool Next(TextLine& line);

 private:
  const char* pos_;
  const char* end_;
};

// Receives the lines of a text in order. The views of a line stay valid
// until EndOfBuffer is called, so a receiver may hold on to a run of
// consecutive lines until then.
class LineVisitor {
 public:
  virtual ~LineVisitor() = default;
  // The UTF-8 byte-order mark, when the text starts with one; before any line.
  virtual void Bom(std::string_view /*bom*/) {}
  virtual void Line(const TextLine& line) = 0;
  // The bytes of every line handed over so far are about to be reused.
  virtual void EndOfBuffer() {}
};

// Hands the byte-order mark (if any) and the lines of `text` to `visitor`.
void VisitLines(std::string_view text, LineVisitor& visitor);

// True for the two blanks the private-profile functions skip: space and tab.
constexpr bool IsIniBlank(char c) { return c == ' ' || c == '\t'; }

// `text` without blanks at either end.
std::string_view TrimIniBlanks(std::string_view text);

// True when `line` holds nothing but blanks (or nothing at all).
bool IsBlankLine(std::string_view line);

// The name of the section that `line` opens: the line's first non-blank
// character is "[" and a "]" follows it; the name is the text between that
// "[" and the first "]", trimmed of blanks. nullopt for any other line.
std::optional<std::string_view> SectionLineName(std::string_view line);

// A key line: any line that opens no section and holds "=". The key is the
// text before the first "=", the value the text after it, both trimmed.
struct KeyLine {
  std::string_view key;
  std::string_view value;
};

// The key and value of `line`, or nullopt when it is no key line.
std::optional<KeyLine> SplitKeyLine(std::string_view line);

// Section and key names match whatever the letter case (ASCII letters).
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

// A stored value read as a boolean, as an integer read does: a decimal
// integer with an optional sign, or a hexadecimal one written with "0x" or
// "$" after the optional sign, within 32 bits. Nonzero is true, zero false;
// anything else, the empty text included, is nullopt.
std::optional<bool> ParseIniBool(std::string_view value);

}  // namespace qlm

#endif  // QLM_SETTINGS_INI_TEXT_H_
