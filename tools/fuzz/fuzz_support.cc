#include "fuzz_support.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace qlm::fuzz {

void Fail(std::string_view what, std::string_view detail) {
  std::fprintf(stderr, "PROPERTY BROKEN: %.*s\n%.*s\n",
               static_cast<int>(what.size()), what.data(),
               static_cast<int>(std::min<std::size_t>(detail.size(), 8000)),
               detail.data());
  std::abort();
}

bool Sampled(std::string_view input, unsigned one_in) {
  std::uint32_t hash = 2166136261u;
  for (const char c : input) {
    hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  }
  return hash % one_in == 0;
}

std::string Escaped(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f && c != '\\') {
      out += c;
    } else {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    }
  }
  return out;
}

std::vector<ModelLine> ModelLines(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<ModelLine> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t stop = start;
    while (stop < text.size() && text[stop] != '\r' && text[stop] != '\n') {
      ++stop;
    }
    std::size_t end_size = 0;
    if (stop < text.size()) {
      end_size = text.substr(stop, 2) == "\r\n" ? 2 : 1;
    }
    lines.push_back(
        {text.substr(start, stop - start), text.substr(stop, end_size)});
    start = stop + end_size;
  }
  return lines;
}

std::string_view ModelTrim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

bool ModelEqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    char y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

bool ModelIsLanguageLine(std::string_view line) {
  return line.size() == 1 && line[0] >= '0' && line[0] <= '6';
}

std::optional<std::string_view> ModelSectionName(std::string_view line) {
  const std::size_t open = line.find_first_not_of(" \t");
  if (open == std::string_view::npos || line[open] != '[') return std::nullopt;
  const std::size_t close = line.find(']', open);
  if (close == std::string_view::npos) return std::nullopt;
  return ModelTrim(line.substr(open + 1, close - open - 1));
}

std::optional<ModelKeyLine> ModelSplitKey(std::string_view line) {
  if (ModelSectionName(line)) return std::nullopt;
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  return ModelKeyLine{ModelTrim(line.substr(0, equals)),
                      ModelTrim(line.substr(equals + 1))};
}

std::optional<bool> ModelIniBool(std::string_view value) {
  bool negative = false;
  if (!value.empty() && (value[0] == '+' || value[0] == '-')) {
    negative = value[0] == '-';
    value.remove_prefix(1);
  }
  int base = 10;
  if (value.starts_with('$')) {
    base = 16;
    value.remove_prefix(1);
  } else if (value.starts_with("0x") || value.starts_with("0X")) {
    base = 16;
    value.remove_prefix(2);
  }
  if (value.empty()) return std::nullopt;
  // from_chars would take a second sign; the text after it must be digits.
  if (value[0] == '+' || value[0] == '-') return std::nullopt;
  std::uint64_t number = 0;
  const auto [end, error] =
      std::from_chars(value.data(), value.data() + value.size(), number, base);
  if (end != value.data() + value.size()) return std::nullopt;
  if (error == std::errc::result_out_of_range) return std::nullopt;
  const std::uint64_t limit =
      base == 16 ? 0xFFFFFFFFu : (negative ? 0x80000000u : 0x7FFFFFFFu);
  if (number > limit) return std::nullopt;
  return number != 0;
}

int ModelFirstSection(std::string_view name,
                      std::span<const std::string_view> sections,
                      std::span<bool> seen) {
  for (std::size_t i = 0; i < sections.size(); ++i) {
    if (!seen[i] && ModelEqualsIgnoreCase(name, sections[i])) {
      seen[i] = true;
      return static_cast<int>(i);
    }
  }
  return -1;
}

}  // namespace qlm::fuzz
