// The lines of private-profile (INI) text as the Windows private-profile
// functions see them: line ends, section lines, key lines, name matching and
// what a string or integer read returns. Pure functions over text, no
// allocation.
#ifndef QLM_SETTINGS_INI_TEXT_H_
#define QLM_SETTINGS_INI_TEXT_H_

#include <cstdint>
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

// True for the characters the private-profile reader trims around a line, a
// name and a value: space, tab, LF, VT, FF, CR and Ctrl-Z (an old end-of-file
// mark). A no-break space is not one of them.
constexpr bool IsIniBlank(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r') || c == '\x1A';
}

// `text` without blanks at either end.
std::string_view TrimIniBlanks(std::string_view text);

// True when `line` holds nothing but blanks (or nothing at all).
bool IsBlankLine(std::string_view line);

// `text` up to its first NUL byte: the reader keeps names and values as
// C strings, so whatever follows a NUL is never seen.
std::string_view UpToNul(std::string_view text);

// The name of the section that `line` opens: the line, trimmed of blanks,
// starts with "[" and holds a "]" after it; the name is the text between
// that "[" and the last "]" of the line, trimmed of blanks and cut at a NUL.
// So "[Keyboard] ; see [notes]" opens a section named "Keyboard] ; see
// [notes". nullopt for any other line.
std::optional<std::string_view> SectionLineName(std::string_view line);

// A key line: any line that holds more than blanks and opens no section.
// The key is the text before the first "=", trimmed and cut at a NUL. A line
// without "=" is a key without a value (a bare line): it hides later lines
// of the same key, and reading it gives the caller's default.
struct KeyLine {
  std::string_view key;
  std::optional<std::string_view> value;  // after the first "=", trimmed, cut
};

// The key and value of `line`, or nullopt when it is no key line.
std::optional<KeyLine> SplitKeyLine(std::string_view line);

// Section and key names match whatever the letter case (ASCII letters).
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

// What a string read returns for the value `stored` of a key line: the value
// without one pair of matching quotes (" or ') around the whole of it.
std::string_view ProfileString(std::string_view stored);

// What an integer read returns for the value `stored` of a key line: nullopt
// when the reader gives the caller's default (the value is empty once its
// quotes are removed), else the number its text begins with, as the
// platform parses it: at most 29 characters of the value; optional sign;
// "0x", "0o" or "0b" (lower case) for hexadecimal, octal or binary; digits up
// to the first character that is no digit; wrapped to 32 bits. So "1.0" and
// "1 ; on" are 1, "$1", "0X1" and "yes" are 0.
std::optional<std::uint32_t> ProfileInt(std::string_view stored);

}  // namespace qlm

#endif  // QLM_SETTINGS_INI_TEXT_H_
