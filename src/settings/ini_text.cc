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

// A digit of any base up to 36: 0-9, then the letters in either case.
int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = AsciiLower(c);
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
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

std::string_view UpToNul(std::string_view text) {
  return text.substr(0, text.find('\0'));
}

std::optional<std::string_view> SectionLineName(std::string_view line) {
  const std::string_view trimmed = TrimIniBlanks(line);
  if (trimmed.empty() || trimmed[0] != '[') return std::nullopt;
  const std::size_t close = trimmed.rfind(']');
  if (close == 0 || close == std::string_view::npos) return std::nullopt;
  return UpToNul(TrimIniBlanks(trimmed.substr(1, close - 1)));
}

std::optional<KeyLine> SplitKeyLine(std::string_view line) {
  const std::string_view trimmed = TrimIniBlanks(line);
  if (trimmed.empty() || SectionLineName(trimmed)) return std::nullopt;
  const std::size_t equals = trimmed.find('=');
  if (equals == std::string_view::npos) {
    return KeyLine{UpToNul(trimmed), std::nullopt};
  }
  return KeyLine{UpToNul(TrimIniBlanks(trimmed.substr(0, equals))),
                 UpToNul(TrimIniBlanks(trimmed.substr(equals + 1)))};
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

namespace {

bool IsQuoted(std::string_view stored) {
  return stored.size() >= 2 && (stored[0] == '"' || stored[0] == '\'') &&
         stored.back() == stored[0];
}

}  // namespace

std::string_view ProfileString(std::string_view stored) {
  return IsQuoted(stored) ? stored.substr(1, stored.size() - 2) : stored;
}

std::optional<std::uint32_t> ProfileInt(std::string_view stored) {
  // The integer read goes through a string read into 30 characters, the
  // terminating NUL included, and that copy has its own way of cutting a
  // quoted value: the closing quote goes only when the rest fitted.
  constexpr std::size_t kBufferLength = 30;
  std::string_view text = stored;
  const bool quoted = IsQuoted(text);
  if (quoted) text.remove_prefix(1);
  const std::size_t rest = text.size();
  text = text.substr(0, kBufferLength - 1);
  if (quoted && rest <= kBufferLength) text.remove_suffix(1);
  if (text.empty()) return std::nullopt;

  std::size_t i = 0;
  while (i < text.size() && static_cast<unsigned char>(text[i]) <= ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  unsigned base = 10;
  if (i + 1 < text.size() && text[i] == '0') {
    switch (text[i + 1]) {
      case 'b':
        base = 2;
        break;
      case 'o':
        base = 8;
        break;
      case 'x':
        base = 16;
        break;
    }
    if (base != 10) i += 2;
  }
  std::uint32_t number = 0;
  for (; i < text.size(); ++i) {
    const int digit = DigitValue(text[i]);
    if (digit < 0 || static_cast<unsigned>(digit) >= base) break;
    number = number * base + static_cast<std::uint32_t>(digit);
  }
  return negative ? 0u - number : number;
}

}  // namespace qlm
