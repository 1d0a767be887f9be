#include "profile-peer/profile_peer_client.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstring>
#include <filesystem>
#include <stdexcept>

extern char** environ;

namespace qlm::peer {
namespace {

// Paths in the build folder, given by CMake.
constexpr const char* kRunner = QLM_PROFILE_PEER_RUNNER;
constexpr const char* kProgram = QLM_PROFILE_PEER_EXE;

// Long enough for a Wine that has to start its services first; short enough
// that a hung program fails the test well before CTest's own timeout.
constexpr int kAnswerTimeoutMs = 60'000;
constexpr int kQuitWaitMs = 10'000;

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

// Writes all of `bytes` with SIGPIPE held back, so that a program that has
// ended makes the write fail instead of killing the test. Returns 0 or the
// errno of the failed write.
int WriteAll(int fd, std::string_view bytes) {
  sigset_t pipe_signal;
  sigset_t old_mask;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_signal, &old_mask);
  int error = 0;
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      error = errno;
      break;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  if (error == EPIPE && !sigismember(&old_mask, SIGPIPE)) {
    // Take the signal this write raised before letting signals through.
    const timespec no_wait{};
    sigtimedwait(&pipe_signal, nullptr, &no_wait);
  }
  pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
  return error;
}

// A file for the program's standard error, already unlinked. Wine's services
// inherit that descriptor from the first program of a session and keep it
// open: a pipe would never reach its end, a file simply stays unread.
int OpenLog() {
  std::string pattern =
      std::filesystem::temp_directory_path() / "qlm-profile-peer-XXXXXX";
  const int fd = mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) {
    throw std::runtime_error("profile peer: cannot make a log file in " +
                             std::filesystem::temp_directory_path().string() +
                             ": " + std::strerror(errno));
  }
  unlink(pattern.c_str());
  return fd;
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

std::string ReadLog(int fd) {
  std::string text;
  char chunk[4096];
  off_t offset = 0;
  ssize_t count;
  while (text.size() < 16384 &&
         (count = pread(fd, chunk, sizeof chunk, offset)) > 0) {
    text.append(chunk, static_cast<std::size_t>(count));
    offset += count;
  }
  return text;
}

}  // namespace

ProfilePeer::ProfilePeer() {
  int to_peer[2];
  int from_peer[2];
  if (pipe2(to_peer, O_CLOEXEC) != 0) {
    throw std::runtime_error(std::string("profile peer: pipe: ") +
                             std::strerror(errno));
  }
  if (pipe2(from_peer, O_CLOEXEC) != 0) {
    const int error = errno;
    close(to_peer[0]);
    close(to_peer[1]);
    throw std::runtime_error(std::string("profile peer: pipe: ") +
                             std::strerror(error));
  }
  to_peer_ = to_peer[1];
  from_peer_ = from_peer[0];
  try {
    log_ = OpenLog();
  } catch (...) {
    close(to_peer[0]);
    close(to_peer[1]);
    close(from_peer[0]);
    close(from_peer[1]);
    throw;
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, to_peer[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, from_peer[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, log_, STDERR_FILENO);
  char* const argv[] = {const_cast<char*>(kRunner), const_cast<char*>("run"),
                        const_cast<char*>(kProgram), nullptr};
  const int error =
      posix_spawn(&pid_, kRunner, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(to_peer[0]);
  close(from_peer[1]);
  if (error != 0) {
    pid_ = -1;
    close(to_peer_);
    close(from_peer_);
    close(log_);
    throw std::runtime_error(std::string("profile peer: cannot run ") +
                             kRunner + ": " + std::strerror(error));
  }
  // Wait for a first answer, which comes once Wine has loaded the program:
  // naming no file is a question with nothing to read.
  try {
    Ask("file", {""});
  } catch (...) {
    Stop();
    throw;
  }
}

ProfilePeer::~ProfilePeer() { Stop(); }

void ProfilePeer::Stop() {
  if (pid_ < 0) return;
  WriteAll(to_peer_, "quit\n");
  close(to_peer_);
  close(from_peer_);
  // The end of the input also ends it; if it is stuck, it is killed.
  int status;
  for (int waited_ms = 0;; waited_ms += 10) {
    const pid_t ended = waitpid(pid_, &status, WNOHANG);
    if (ended == pid_ || (ended < 0 && errno != EINTR)) break;
    if (waited_ms >= kQuitWaitMs) {
      kill(pid_, SIGKILL);
      while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
      }
      break;
    }
    usleep(10'000);
  }
  close(log_);
  pid_ = -1;
}

void ProfilePeer::UseFile(const std::string& unix_path) {
  const std::string answer = Ask("file", {unix_path});
  if (answer != "ok") Fail("unexpected answer to file: " + answer);
}

std::optional<std::string> ProfilePeer::String(std::string_view section,
                                               std::string_view key) {
  const std::string answer = Ask("str", {section, key});
  if (answer == "absent") return std::nullopt;
  const std::vector<std::string_view> fields = SplitAtTabs(answer);
  if (fields.size() == 2 && fields[0] == "value") {
    if (auto value = Unescape(fields[1])) return value;
  }
  Fail("unexpected answer to str: " + answer);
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
    Fail("unexpected answer to int: " + answer);
  }
  return static_cast<unsigned>(value);
}

std::vector<std::string> ProfilePeer::Section(std::string_view section) {
  const std::string answer = Ask("section", {section});
  const std::optional<std::size_t> count = ParseCount(answer, "lines");
  if (!count) Fail("unexpected answer to section: " + answer);
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < *count; ++i) {
    const std::string line = ReadLine();
    const std::vector<std::string_view> fields = SplitAtTabs(line);
    std::optional<std::string> text;
    if (fields.size() == 2 && fields[0] == "line") text = Unescape(fields[1]);
    if (!text) Fail("unexpected line of a section: " + line);
    lines.push_back(std::move(*text));
  }
  return lines;
}

std::vector<ProfilePeer::Entry> ProfilePeer::Dump() {
  const std::string answer = Ask("dump", {});
  const std::optional<std::size_t> count = ParseCount(answer, "entries");
  if (!count) Fail("unexpected answer to dump: " + answer);
  std::vector<Entry> entries;
  for (std::size_t i = 0; i < *count; ++i) {
    const std::string line = ReadLine();
    std::optional<Entry> entry = ParseEntry(line);
    if (!entry) Fail("unexpected entry of a dump: " + line);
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
  if (const int error = WriteAll(to_peer_, line); error != 0) {
    Fail(std::string("cannot send a command: ") + std::strerror(error));
  }
  std::string answer = ReadLine();
  if (answer.starts_with("error\t")) {
    Fail("the program refused \"" + std::string(command) +
         "\": " + answer.substr(6));
  }
  return answer;
}

std::string ProfilePeer::ReadLine() {
  for (;;) {
    const std::size_t newline = received_.find('\n', received_start_);
    if (newline != std::string::npos) {
      std::string line =
          received_.substr(received_start_, newline - received_start_);
      received_start_ = newline + 1;
      if (received_start_ == received_.size()) {
        received_.clear();
        received_start_ = 0;
      }
      return line;
    }
    pollfd ready{from_peer_, POLLIN, 0};
    const int count = poll(&ready, 1, kAnswerTimeoutMs);
    if (count < 0 && errno == EINTR) continue;
    if (count == 0) Fail("no answer in 60 seconds");
    char chunk[65536];
    const ssize_t length = read(from_peer_, chunk, sizeof chunk);
    if (length < 0 && errno == EINTR) continue;
    if (length <= 0) Fail("the program ended before answering");
    received_.append(chunk, static_cast<std::size_t>(length));
  }
}

void ProfilePeer::Fail(std::string_view what) const {
  std::string message = "profile peer: " + std::string(what);
  const std::string log = ReadLog(log_);
  if (!log.empty()) message += "\nWhat it printed:\n" + log;
  throw std::runtime_error(message);
}

}  // namespace qlm::peer
