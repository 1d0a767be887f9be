#include "wine-peer/wine_peer_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <utility>

extern char** environ;

namespace qlm::peer {
namespace {

constexpr int kStopWaitMs = 10'000;
// Enough of a log to tell what went wrong, without flooding the test output
// with a Wine that printed on and on.
constexpr std::size_t kLogQuoteLimit = 16384;

// The NULL-terminated array posix_spawn takes; it does not change the texts.
std::vector<char*> Pointers(const std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  pointers.reserve(texts.size() + 1);
  for (const std::string& text : texts) {
    pointers.push_back(const_cast<char*>(text.c_str()));
  }
  pointers.push_back(nullptr);
  return pointers;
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
int OpenLog(const std::string& label) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path();
  std::string pattern = folder / "qlm-wine-peer-XXXXXX";
  const int fd = mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) {
    throw std::runtime_error(label + ": cannot make a log file in " +
                             folder.string() + ": " + std::strerror(errno));
  }
  unlink(pattern.c_str());
  return fd;
}

std::string ReadLog(int fd) {
  std::string text;
  char chunk[4096];
  off_t offset = 0;
  ssize_t count;
  while (text.size() < kLogQuoteLimit &&
         (count = pread(fd, chunk, sizeof chunk, offset)) > 0) {
    text.append(chunk, static_cast<std::size_t>(count));
    offset += count;
  }
  return text;
}

}  // namespace

std::vector<std::string> CurrentEnvironment() {
  std::vector<std::string> variables;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    variables.emplace_back(*entry);
  }
  return variables;
}

std::vector<std::string> EnvironmentWith(std::string_view name,
                                         std::string_view value) {
  const std::string setting = std::string(name) + '=';
  std::vector<std::string> variables;
  for (std::string& variable : CurrentEnvironment()) {
    if (!variable.starts_with(setting)) {
      variables.push_back(std::move(variable));
    }
  }
  variables.push_back(setting + std::string(value));
  return variables;
}

void RunWineScript(std::string_view label, const std::string& runner,
                   const std::string& command,
                   const std::vector<std::string>& environment) {
  const std::vector<std::string> argv = {runner, command};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null",
                                   O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null",
                                   O_WRONLY, 0);
  pid_t pid = -1;
  const int error =
      posix_spawn(&pid, runner.c_str(), &actions, nullptr,
                  Pointers(argv).data(), Pointers(environment).data());
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    throw std::runtime_error(std::string(label) + ": cannot run " + runner +
                             ": " + std::strerror(error));
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error(std::string(label) + ": " + runner + " " +
                             command + " failed");
  }
}

WinePeerProcess::WinePeerProcess(std::string label, const std::string& runner,
                                 const std::string& program,
                                 const std::vector<std::string>& environment)
    : label_(std::move(label)) {
  log_ = OpenLog(label_);
  int to_peer[2] = {-1, -1};
  int from_peer[2] = {-1, -1};
  // A failed pipe2 leaves its array as it was.
  if (pipe2(to_peer, O_CLOEXEC) != 0 || pipe2(from_peer, O_CLOEXEC) != 0) {
    const int error = errno;
    for (const int fd : {to_peer[0], to_peer[1], log_}) {
      if (fd >= 0) close(fd);
    }
    throw std::runtime_error(label_ + ": pipe: " + std::strerror(error));
  }
  const std::vector<std::string> argv = {runner, "run", program};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, to_peer[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, from_peer[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, log_, STDERR_FILENO);
  const int error =
      posix_spawn(&pid_, runner.c_str(), &actions, nullptr,
                  Pointers(argv).data(), Pointers(environment).data());
  posix_spawn_file_actions_destroy(&actions);
  close(to_peer[0]);
  close(from_peer[1]);
  to_peer_ = to_peer[1];
  from_peer_ = from_peer[0];
  if (error != 0) {
    for (const int fd : {to_peer_, from_peer_, log_}) close(fd);
    throw std::runtime_error(label_ + ": cannot run " + runner + ": " +
                             std::strerror(error));
  }
}

WinePeerProcess::~WinePeerProcess() { Stop(); }

void WinePeerProcess::Send(std::string_view bytes) {
  if (const int error = WriteAll(to_peer_, bytes); error != 0) {
    Fail(std::string("cannot write to the program: ") + std::strerror(error));
  }
}

std::optional<std::string> WinePeerProcess::ReadLine(int timeout_ms) {
  const auto end =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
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
      if (line.ends_with('\r')) line.pop_back();
      return line;
    }
    if (ended_ || from_peer_ < 0) return std::nullopt;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::nullopt;
    pollfd ready{from_peer_, POLLIN, 0};
    const int count = poll(&ready, 1, static_cast<int>(left.count()));
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return std::nullopt;
    char chunk[65536];
    const ssize_t length = read(from_peer_, chunk, sizeof chunk);
    if (length < 0 && errno == EINTR) continue;
    if (length <= 0) {
      ended_ = true;
      return std::nullopt;
    }
    received_.append(chunk, static_cast<std::size_t>(length));
  }
}

void WinePeerProcess::Fail(std::string_view what) const {
  std::string message = label_ + ": " + std::string(what);
  const std::string log = log_ >= 0 ? ReadLog(log_) : std::string();
  if (!log.empty()) message += "\nWhat it printed:\n" + log;
  throw std::runtime_error(message);
}

void WinePeerProcess::Stop(std::string_view last_words) {
  if (pid_ < 0) return;
  if (!last_words.empty()) WriteAll(to_peer_, last_words);
  // Closing the output too keeps a program that still writes from blocking
  // on a full pipe while it is waited for.
  close(to_peer_);
  close(from_peer_);
  to_peer_ = -1;
  from_peer_ = -1;
  int status;
  for (int waited_ms = 0;; waited_ms += 10) {
    const pid_t ended = waitpid(pid_, &status, WNOHANG);
    if (ended == pid_ || (ended < 0 && errno != EINTR)) break;
    if (waited_ms >= kStopWaitMs) {
      kill(pid_, SIGKILL);
      while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
      }
      break;
    }
    usleep(10'000);
  }
  close(log_);
  log_ = -1;
  pid_ = -1;
}

}  // namespace qlm::peer
