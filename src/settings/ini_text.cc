#include "settings/ini_text.h"

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qlm {
namespace {

// The first CR or LF in [from, end), or end. Sixteen bytes at a time where
// the processor allows: lines are short, so one search per line must be
// cheap, and a CR LF file would make two memchr searches per line.
const char* FindLineEnd(const char* from, const char* end) {
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  while (end - from >= 16) {
    const __m128i bytes =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    const int mask = _mm_movemask_epi8(
        _mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf)));
    if (mask != 0) return from + __builtin_ctz(static_cast<unsigned>(mask));
    from += 16;
  }
#endif
  while (from != end && *from != '\r' && *from != '\n') ++from;
  return from;
}

char AsciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = AsciiLower(c);
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::size_t BomLength(std::string_view text) {
  return text.starts_with(kUtf8Bom) ? kUtf8Bom.size() : 0;
}

LineReader::LineReader(std::string_view text)
    : pos_(text.data()), end_(text.data() + text.size()) {}

bool LineReader::Next(TextLine& line) {
  if (pos_ == end_) return false;
  const char* stop = FindLineEnd(pos_, end_);
  std::size_t end_length = 0;
  if (stop != end_) {
    end_length = (*stop == '\r' && stop + 1 != end_ && stop[1] == '\n') ? 2 : 1;
  }
  line.text = std::string_view(pos_, stop - pos_);
  line.end = std::string_view(stop, end_length);
  pos_ = stop + end_length;
  return true;
}

void VisitLines(std::string_view text, LineVisitor& visitor) {
  const std::size_t bom = BomLength(text);
  if (bom != 0) visitor.Bom(text.substr(0, bom));
  LineReader reader(text.substr(bom));
  TextLine line;
  while (reader.Next(line)) visitor.Line(line);
  visitor.EndOfBuffer();
}

std::string_view TrimIniBlanks(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && IsIniBlank(text[begin])) ++begin;
  while (end > begin && IsIniBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

bool IsBlankLine(std::string_view line) {
  for (char c : line) {
    if (!IsIniBlank(c)) return false;
  }
  return true;
}

std::optional<std::string_view> SectionLineName(std::string_view line) {
  std::size_t open = 0;
  while (open < line.size() && IsIniBlank(line[open])) ++open;
  if (open == line.size() || line[open] != '[') return std::nullopt;
  const std::size_t close = line.find(']', open + 1);
  if (close == std::string_view::npos) return std::nullopt;
  return TrimIniBlanks(line.substr(open + 1, close - open - 1));
}

std::optional<KeyLine> SplitKeyLine(std::string_view line) {
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos || SectionLineName(line)) {
    return std::nullopt;
  }
  return KeyLine{TrimIniBlanks(line.substr(0, equals)),
                 TrimIniBlanks(line.substr(equals + 1))};
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

std::optional<bool> ParseIniBool(std::string_view value) {
  std::size_t i = 0;
  bool negative = false;
  if (i < value.size() && (value[i] == '+' || value[i] == '-')) {
    negative = value[i] == '-';
    ++i;
  }
  int base = 10;
  if (i < value.size() && value[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < value.size() && value[i] == '0' &&
             (value[i + 1] == 'x' || value[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  if (i == value.size()) return std::nullopt;  // no digit at all
  // Decimal must fit a signed 32-bit integer; hexadecimal may use all 32
  // bits. Anything longer is no integer and leaves the default.
  const std::uint64_t limit =
      base == 16 ? 0xFFFFFFFFu : (negative ? 0x80000000u : 0x7FFFFFFFu);
  std::uint64_t number = 0;
  for (; i < value.size(); ++i) {
    const int digit = HexDigitValue(value[i]);
    if (digit < 0 || digit >= base) return std::nullopt;
    number = number * base + digit;
    if (number > limit) return std::nullopt;
  }
  return number != 0;
}

}  // namespace qlm
