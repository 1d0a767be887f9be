// What the fuzz targets share: a failed check that stops the fuzzer with a
// message, and a plain model of how INI text splits into lines, sections and
// keys, written apart from the library so that the two can be compared.
#ifndef QLM_TOOLS_FUZZ_FUZZ_SUPPORT_H_
#define QLM_TOOLS_FUZZ_FUZZ_SUPPORT_H_

#include <concepts>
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

// Space and tab trimmed from both ends.
std::string_view ModelTrim(std::string_view text);

bool ModelEqualsIgnoreCase(std::string_view a, std::string_view b);

// One digit from 0 to 6 and nothing else.
bool ModelIsLanguageLine(std::string_view line);

// The section a line opens: first non-blank "[", then a "]"; the trimmed
// text between them.
std::optional<std::string_view> ModelSectionName(std::string_view line);

// The index in `sections` of the section called `name` (letter case aside)
// when this is its first section line, marking it in `seen`; -1 for any
// other section, whose lines belong to nobody.
int ModelFirstSection(std::string_view name,
                      std::span<const std::string_view> sections,
                      std::span<bool> seen);

// The trimmed key and value of a line that opens no section and holds "=".
struct ModelKeyLine {
  std::string_view key;
  std::string_view value;
};
std::optional<ModelKeyLine> ModelSplitKey(std::string_view line);

// An integer as a private-profile read takes it, as a boolean.
std::optional<bool> ModelIniBool(std::string_view value);

}  // namespace qlm::fuzz

#endif  // QLM_TOOLS_FUZZ_FUZZ_SUPPORT_H_
