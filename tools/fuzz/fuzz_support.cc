#include "fuzz_support.h"

#include <algorithm>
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

bool ModelIsBlank(char c) {
  switch (c) {
    case ' ':
    case '\t':
    case '\n':
    case '\v':
    case '\f':
    case '\r':
    case '\x1A':
      return true;
    default:
      return false;
  }
}

std::string_view ModelTrim(std::string_view text) {
  while (!text.empty() && ModelIsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && ModelIsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view ModelUpToNul(std::string_view text) {
  return text.substr(0, text.find('\0'));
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

std::optional<std::string_view> ModelSectionName(std::string_view line) {
  const std::string_view trimmed = ModelTrim(line);
  if (trimmed.empty() || trimmed[0] != '[') return std::nullopt;
  const std::size_t close = trimmed.rfind(']');
  if (close == std::string_view::npos || close == 0) return std::nullopt;
  return ModelUpToNul(ModelTrim(trimmed.substr(1, close - 1)));
}

std::optional<ModelKeyLine> ModelSplitKey(std::string_view line) {
  if (ModelTrim(line).empty() || ModelSectionName(line)) return std::nullopt;
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) {
    return ModelKeyLine{ModelUpToNul(ModelTrim(line)), std::nullopt};
  }
  return ModelKeyLine{ModelUpToNul(ModelTrim(line.substr(0, equals))),
                      ModelUpToNul(ModelTrim(line.substr(equals + 1)))};
}

bool ModelIsLanguageLine(std::string_view line) {
  const auto key_line = ModelSplitKey(line);
  return key_line && !key_line->value && key_line->key.size() == 1 &&
         key_line->key[0] >= '0' && key_line->key[0] <= '6';
}

namespace {

bool QuotedValue(std::string_view value) {
  return value.size() >= 2 && (value[0] == '"' || value[0] == '\'') &&
         value.back() == value[0];
}

// The value of a digit in bases up to 36, or 99 for any other character.
unsigned DigitValue(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return 99;
}

}  // namespace

std::string_view ModelStringRead(std::string_view value) {
  if (!QuotedValue(value)) return value;
  return value.substr(1, value.size() - 2);
}

// The platform reads a string into a buffer of 30 characters, removing the
// quotes on the way in its own manner, and parses what the buffer holds.
// Characters here are bytes and the platform's are UTF-16 code units; that
// gives the same number, since the number ends at the first non-ASCII
// character and everything in front of it counts the same either way.
std::optional<std::uint32_t> ModelIntRead(std::string_view value) {
  const bool quoted = QuotedValue(value);
  std::string_view held = value;
  if (quoted) held.remove_prefix(1);
  const std::size_t rest = held.size();
  held = held.substr(0, 29);
  if (quoted && rest <= 30) held.remove_suffix(1);
  if (held.empty()) return std::nullopt;

  std::size_t i = 0;
  while (i < held.size() && static_cast<unsigned char>(held[i]) <= ' ') ++i;
  bool negative = false;
  if (i < held.size() && (held[i] == '+' || held[i] == '-')) {
    negative = held[i] == '-';
    ++i;
  }
  unsigned base = 10;
  if (held.size() - i >= 2 && held[i] == '0') {
    if (held[i + 1] == 'x') base = 16;
    if (held[i + 1] == 'o') base = 8;
    if (held[i + 1] == 'b') base = 2;
    if (base != 10) i += 2;
  }
  std::uint32_t number = 0;  // unsigned, so it wraps as the platform's does
  for (; i < held.size(); ++i) {
    const unsigned digit = DigitValue(static_cast<unsigned char>(held[i]));
    if (digit >= base) break;
    number = number * base + digit;
  }
  if (negative) number = 0u - number;
  return number;
}

namespace {

void AppendUtf8(std::string& out, std::uint32_t code_point) {
  const auto put = [&](std::uint32_t byte) {
    out += static_cast<char>(static_cast<unsigned char>(byte));
  };
  if (code_point < 0x80) {
    put(code_point);
  } else if (code_point < 0x800) {
    put(0xC0 | (code_point >> 6));
    put(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    put(0xE0 | (code_point >> 12));
    put(0x80 | ((code_point >> 6) & 0x3F));
    put(0x80 | (code_point & 0x3F));
  } else {
    put(0xF0 | (code_point >> 18));
    put(0x80 | ((code_point >> 12) & 0x3F));
    put(0x80 | ((code_point >> 6) & 0x3F));
    put(0x80 | (code_point & 0x3F));
  }
}

// The code point of the UTF-8 sequence at `text[at]` and its length, or a
// length of 0 when no valid sequence starts there.
struct Utf8Char {
  std::uint32_t code_point;
  std::size_t length;
};

Utf8Char NextUtf8(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return {lead, 1};
  std::size_t length;
  std::uint32_t code_point;
  std::uint32_t smallest;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code_point = lead & 0x1F;
    smallest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code_point = lead & 0x0F;
    smallest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code_point = lead & 0x07;
    smallest = 0x10000;
  } else {
    return {0, 0};
  }
  if (text.size() - at < length) return {0, 0};
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[at + k]);
    if ((next & 0xC0) != 0x80) return {0, 0};
    code_point = (code_point << 6) | (next & 0x3F);
  }
  if (code_point < smallest || code_point > 0x10FFFF ||
      (code_point >= 0xD800 && code_point <= 0xDFFF)) {
    return {0, 0};
  }
  return {code_point, length};
}

}  // namespace

std::optional<std::string> ModelUtf16Text(std::string_view file) {
  bool big_endian;
  if (file.starts_with("\xFF\xFE")) {
    big_endian = false;
  } else if (file.starts_with("\xFE\xFF")) {
    big_endian = true;
  } else {
    return std::nullopt;
  }
  std::vector<std::uint32_t> units;
  // A last byte without a partner is no code unit and is left out.
  for (std::size_t i = 2; i + 1 < file.size(); i += 2) {
    const auto first = static_cast<unsigned char>(file[i]);
    const auto second = static_cast<unsigned char>(file[i + 1]);
    units.push_back(big_endian ? (first << 8 | second) : (second << 8 | first));
  }
  std::string text;
  for (std::size_t i = 0; i < units.size(); ++i) {
    const std::uint32_t unit = units[i];
    const bool high = unit >= 0xD800 && unit <= 0xDBFF;
    if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
        units[i + 1] <= 0xDFFF) {
      AppendUtf8(text,
                 0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00));
      ++i;
    } else {
      // A surrogate without its partner too: its three-byte form.
      AppendUtf8(text, unit);
    }
  }
  return text;
}

bool ModelIsUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Char next = NextUtf8(text, at);
    if (next.length == 0) return false;
    at += next.length;
  }
  return true;
}

std::string ModelUtf16File(std::string_view utf8, bool big_endian) {
  std::string file = big_endian ? "\xFE\xFF" : "\xFF\xFE";
  const auto put_unit = [&](std::uint32_t unit) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    file += big_endian ? high : low;
    file += big_endian ? low : high;
  };
  for (std::size_t at = 0; at < utf8.size();) {
    const Utf8Char next = NextUtf8(utf8, at);
    Check(next.length > 0, "ModelUtf16File was given text that is no UTF-8",
          Escaped(utf8));
    if (next.code_point < 0x10000) {
      put_unit(next.code_point);
    } else {
      const std::uint32_t above = next.code_point - 0x10000;
      put_unit(0xD800 + (above >> 10));
      put_unit(0xDC00 + (above & 0x3FF));
    }
    at += next.length;
  }
  return file;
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
