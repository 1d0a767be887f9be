#include "profile-peer/profile_peer_client.h"

#include <charconv>
#include <climits>
#include <stdexcept>
#include <utility>

namespace qlm::peer {
namespace {

// Paths in the build folder, given by CMake.
constexpr const char* kRunner = QLM_PEER_RUNNER;
constexpr const char* kProgram = QLM_PEER_EXE;

// Long enough for a Wine that has to start its services first; short enough
// that a hung program fails the test well before CTest's own timeout.
constexpr int kAnswerTimeoutMs = 60'000;

std::string Escape(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string escaped;
  escaped.reserve(bytes.size());
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '\\') {
      escaped += "\\\\";
    } else if (byte < 0x20 || byte > 0x7E) {
      escaped += "\\x";
      escaped += kHex[byte >> 4];
      escaped += kHex[byte & 0xF];
    } else {
      escaped += c;
    }
  }
  return escaped;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> Unescape(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      bytes += text[i];
      continue;
    }
    if (++i == text.size()) return std::nullopt;
    switch (text[i]) {
      case '\\':
        bytes += '\\';
        break;
      case 't':
        bytes += '\t';
        break;
      case 'n':
        bytes += '\n';
        break;
      case 'r':
        bytes += '\r';
        break;
      case 'x': {
        if (i + 2 >= text.size()) return std::nullopt;
        const int high = HexDigit(text[i + 1]);
        const int low = HexDigit(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes += static_cast<char>(high * 16 + low);
        i += 2;
        break;
      }
      default:
        return std::nullopt;
    }
  }
  return bytes;
}

std::vector<std::string_view> SplitAtTabs(std::string_view line) {
  std::vector<std::string_view> fields;
  for (;;) {
    const std::size_t tab = line.find('\t');
    fields.push_back(line.substr(0, tab));
    if (tab == std::string_view::npos) return fields;
    line.remove_prefix(tab + 1);
  }
}

// The N of an answer "<tag>\tN".
std::optional<std::size_t> ParseCount(std::string_view answer,
                                      std::string_view tag) {
  const std::vector<std::string_view> fields = SplitAtTabs(answer);
  std::size_t count = 0;
  if (fields.size() != 2 || fields[0] != tag) return std::nullopt;
  const std::string_view digits = fields[1];
  const auto [end, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), count);
  if (error != std::errc() || end != digits.data() + digits.size()) {
    return std::nullopt;
  }
  return count;
}

// "entry\tSECTION\tKEY\tabsent" or "entry\tSECTION\tKEY\tvalue\tVALUE".
std::optional<ProfilePeer::Entry> ParseEntry(std::string_view line) {
  const std::vector<std::string_view> fields = SplitAtTabs(line);
  if (fields.size() < 4 || fields[0] != "entry") return std::nullopt;
  std::optional<std::string> section = Unescape(fields[1]);
  std::optional<std::string> key = Unescape(fields[2]);
  if (!section || !key) return std::nullopt;
  ProfilePeer::Entry entry{std::move(*section), std::move(*key), std::nullopt};
  if (fields.size() == 4 && fields[3] == "absent") return entry;
  if (fields.size() == 5 && fields[3] == "value") {
    entry.value = Unescape(fields[4]);
    if (entry.value) return entry;
  }
  return std::nullopt;
}

}  // namespace

ProfilePeer::ProfilePeer()
    : process_("profile peer", kRunner, kProgram, CurrentEnvironment()) {
  // Wait for a first answer, which comes once Wine has loaded the program:
  // naming no file is a question with nothing to read.
  Ask("file", {""});
}

ProfilePeer::~ProfilePeer() { process_.Stop("quit\n"); }

void ProfilePeer::UseFile(const std::string& path) {
  const std::string answer = Ask("file", {path});
  if (answer != "ok") process_.Fail("unexpected answer to file: " + answer);
}

std::optional<std::string> ProfilePeer::String(std::string_view section,
                                               std::string_view key) {
  const std::string answer = Ask("str", {section, key});
  if (answer == "absent") return std::nullopt;
  const std::vector<std::string_view> fields = SplitAtTabs(answer);
  if (fields.size() == 2 && fields[0] == "value") {
    if (auto value = Unescape(fields[1])) return value;
  }
  process_.Fail("unexpected answer to str: " + answer);
}

unsigned ProfilePeer::Int(std::string_view section, std::string_view key,
                          int default_value) {
  const std::string answer =
      Ask("int", {section, key, std::to_string(default_value)});
  unsigned long long value = 0;
  const auto [end, error] =
      std::from_chars(answer.data(), answer.data() + answer.size(), value);
  if (error != std::errc() || end != answer.data() + answer.size() ||
      value > UINT_MAX) {
    process_.Fail("unexpected answer to int: " + answer);
  }
  return static_cast<unsigned>(value);
}

std::vector<std::string> ProfilePeer::Section(std::string_view section) {
  const std::string answer = Ask("section", {section});
  const std::optional<std::size_t> count = ParseCount(answer, "lines");
  if (!count) process_.Fail("unexpected answer to section: " + answer);
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < *count; ++i) {
    const std::string line = ReadLine();
    const std::vector<std::string_view> fields = SplitAtTabs(line);
    std::optional<std::string> text;
    if (fields.size() == 2 && fields[0] == "line") text = Unescape(fields[1]);
    if (!text) process_.Fail("unexpected line of a section: " + line);
    lines.push_back(std::move(*text));
  }
  return lines;
}

std::vector<ProfilePeer::Entry> ProfilePeer::Dump() {
  const std::string answer = Ask("dump", {});
  const std::optional<std::size_t> count = ParseCount(answer, "entries");
  if (!count) process_.Fail("unexpected answer to dump: " + answer);
  std::vector<Entry> entries;
  for (std::size_t i = 0; i < *count; ++i) {
    const std::string line = ReadLine();
    std::optional<Entry> entry = ParseEntry(line);
    if (!entry) process_.Fail("unexpected entry of a dump: " + line);
    entries.push_back(std::move(*entry));
  }
  return entries;
}

std::string ProfilePeer::Ask(
    std::string_view command,
    std::initializer_list<std::string_view> arguments) {
  std::string line(command);
  for (const std::string_view argument : arguments) {
    if (argument.find('\0') != std::string_view::npos) {
      throw std::invalid_argument(
          "profile peer: the private-profile calls cannot take a NUL byte");
    }
    line += '\t';
    line += Escape(argument);
  }
  line += '\n';
  process_.Send(line);
  std::string answer = ReadLine();
  if (answer.starts_with("error\t")) {
    process_.Fail("the program refused \"" + std::string(command) +
                  "\": " + answer.substr(6));
  }
  return answer;
}

std::string ProfilePeer::ReadLine() {
  std::optional<std::string> line = process_.ReadLine(kAnswerTimeoutMs);
  if (!line) {
    process_.Fail(process_.ended() ? "the program ended before answering"
                                   : "no answer in 60 seconds");
  }
  return std::move(*line);
}

}  // namespace qlm::peer
