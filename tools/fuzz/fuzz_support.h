// What the fuzz targets share: a failed check that stops the fuzzer with a
// message, and a plain model of how the game's private-profile reader sees a
// settings file (lines, sections, keys, what a string or integer read
// returns, the UTF-16 form), written apart from the library so that the two
// can be compared.
#ifndef QLM_TOOLS_FUZZ_FUZZ_SUPPORT_H_
#define QLM_TOOLS_FUZZ_FUZZ_SUPPORT_H_

#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qlm::fuzz {

// Prints `what` and `detail` and aborts, so libFuzzer keeps the
// input that broke the property.
[[noreturn]] void Fail(std::string_view what, std::string_view detail = "");

inline void Check(bool holds, std::string_view what,
                  std::string_view detail = "") {
  if (!holds) Fail(what, detail);
}

// The same with a detail that is costly to make, made only on failure.
template <typename MakeDetail>
requires std::invocable<MakeDetail>
void Check(bool holds, std::string_view what, MakeDetail&& make_detail) {
  if (!holds) Fail(what, make_detail());
}

// True for about one input in `one_in`, always the same ones: the checks
// through real files cost a megabyte buffer per read and so much more than
// the rest, and they look at the same bytes as the checks in memory.
bool Sampled(std::string_view input, unsigned one_in);

// `bytes` with every byte outside printable ASCII written as \xNN.
std::string Escaped(std::string_view bytes);

// One line of a text: its bytes and its line end ("\r\n", "\r", "\n" or "").
struct ModelLine {
  std::string_view text;
  std::string_view end;
};

// The lines of `text` after a leading UTF-8 byte-order mark: a line ends at
// CR LF, a lone CR or a lone LF, and a line end at the very end makes no
// extra line.
std::vector<ModelLine> ModelLines(std::string_view text);

// Space, tab, LF, VT, FF, CR and Ctrl-Z: what the reader trims off lines,
// names and values. A no-break space is none.
bool ModelIsBlank(char c);

// Blanks trimmed from both ends.
std::string_view ModelTrim(std::string_view text);

// The text before the first NUL byte (all of it when there is none).
std::string_view ModelUpToNul(std::string_view text);

bool ModelEqualsIgnoreCase(std::string_view a, std::string_view b);

// The section a line opens: the trimmed line starts with "[" and holds a
// "]" after it; the text between that "[" and the last "]", trimmed, then
// cut at a NUL.
std::optional<std::string_view> ModelSectionName(std::string_view line);

// The index in `sections` of the section called `name` (letter case aside)
// when this is its first section line, marking it in `seen`; -1 for any
// other section, whose lines belong to nobody.
int ModelFirstSection(std::string_view name,
                      std::span<const std::string_view> sections,
                      std::span<bool> seen);

// Any line that is neither blank nor a section line: the key before the
// first "=" and the value after it, each trimmed, then cut at a NUL. A line
// without "=" has no value, and its key is the whole trimmed line, cut.
struct ModelKeyLine {
  std::string_view key;
  std::optional<std::string_view> value;
};
std::optional<ModelKeyLine> ModelSplitKey(std::string_view line);

// A key line without "=" whose key is one digit from 0 to 6.
bool ModelIsLanguageLine(std::string_view line);

// What a string read returns for a stored value: the value without one pair
// of the same quote (" or ') at its two ends.
std::string_view ModelStringRead(std::string_view value);

// What an integer read returns for a stored value; nullopt for the caller's
// default.
std::optional<std::uint32_t> ModelIntRead(std::string_view value);

// The text of a file that starts with a UTF-16 mark (FF FE or FE FF), as
// UTF-8; nullopt for any other file.
std::optional<std::string> ModelUtf16Text(std::string_view file);

// True when `text` is UTF-8 as the standard has it: no surrogate, no
// overlong form, nothing beyond U+10FFFF.
bool ModelIsUtf8(std::string_view text);

// A file of UTF-16 code units, high byte first when `big_endian`, with its
// mark, holding `utf8` (which must be UTF-8 by ModelIsUtf8).
std::string ModelUtf16File(std::string_view utf8, bool big_endian);

}  // namespace qlm::fuzz

#endif  // QLM_TOOLS_FUZZ_FUZZ_SUPPORT_H_
