/*
 * Starts a private Xvfb, sets its keyboard through setxkbmap and looks up keys by position. The
 * constructor passes Xvfb the write end of a pipe and blocks until the display number comes back,
 * which doubles as the sign that the server is ready. That number becomes the display name used by
 * Connect and SetKeyboard. Both programs are started through Spawn, and whoever starts a process
 * must also wait for it.
 */
#include "platform/testing/private_x_server.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

namespace qlm {
namespace {

// Long enough for a loaded machine, short enough that a hung server fails
// the test well before CTest's own limit.
constexpr int kStartTimeoutMs = 30'000;

// Runs `argv` with standard output and error sent to /dev/null; returns its
// process id or throws.
pid_t Spawn(const std::vector<std::string>& argv,
            const posix_spawn_file_actions_t* actions) {
  // These pointers borrow the strings in `argv`, which outlives the call; the list must end with a
  // null pointer.
  std::vector<char*> args;
  for (const std::string& arg : argv)
    args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  // posix_spawnp returns the error number itself and does not report it through errno.
  const int error =
      posix_spawnp(&pid, args[0], actions, nullptr, args.data(), environ);
  if (error != 0) {
    throw std::runtime_error("cannot start " + argv[0] + ": " +
                             std::strerror(error));
  }
  return pid;
}

// Owns the list of descriptor changes made in the child before the program runs. Not copyable,
// because a copy would destroy the same list twice.
class FileActions {
 public:
  FileActions() { posix_spawn_file_actions_init(&actions_); }
  ~FileActions() { posix_spawn_file_actions_destroy(&actions_); }
  FileActions(const FileActions&) = delete;
  FileActions& operator=(const FileActions&) = delete;

  void Quiet() {
    posix_spawn_file_actions_addopen(&actions_, STDOUT_FILENO, "/dev/null",
                                     O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions_, STDERR_FILENO, "/dev/null",
                                     O_WRONLY, 0);
  }
  const posix_spawn_file_actions_t* get() const { return &actions_; }
  posix_spawn_file_actions_t* get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

// Reads what Xvfb writes to its -displayfd descriptor: the display number
// and a newline, once it accepts connections.
std::string ReadDisplayNumber(int fd) {
  std::string number;
  // One deadline for the whole read, so that neither interruptions nor partial reads extend the
  // wait.
  const auto end = std::chrono::steady_clock::now() +
                   std::chrono::milliseconds(kStartTimeoutMs);
  // The number may arrive in pieces, such as "1" and then "2\n"; only the newline shows that it is
  // complete.
  while (number.empty() || number.back() != '\n') {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return {};
    pollfd poll_fd{fd, POLLIN, 0};
    const int ready = poll(&poll_fd, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return {};
    char chunk[16];
    const ssize_t count = read(fd, chunk, sizeof chunk);
    if (count < 0 && errno == EINTR) continue;
    // Zero means that the write end was closed before a full line came, as when Xvfb exits early.
    if (count <= 0) return {};
    number.append(chunk, static_cast<std::size_t>(count));
  }
  number.pop_back();
  return number;
}

}  // namespace

PrivateXServer::PrivateXServer(std::string_view screen) {
  int pipe_fds[2];
  // Close-on-exec keeps both original descriptors out of the spawned program; only the duplicate
  // made below survives there.
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) {
    throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
  }
  // The write end reaches Xvfb as descriptor 3, without close-on-exec.
  constexpr int kDisplayFd = 3;
  FileActions actions;
  actions.Quiet();
  posix_spawn_file_actions_adddup2(actions.get(), pipe_fds[1], kDisplayFd);
  try {
    pid_ = Spawn({"Xvfb", "-displayfd", std::to_string(kDisplayFd), "-screen",
                  "0", std::string(screen), "-nolisten", "tcp", "-noreset"},
                 actions.get());
  } catch (...) {
    close(pipe_fds[0]);
    close(pipe_fds[1]);
    throw;
  }
  // Must come before the read: while this process held the write end too, an Xvfb that died would
  // cause no end of file, and the read would last until the timeout.
  close(pipe_fds[1]);
  const std::string number = ReadDisplayNumber(pipe_fds[0]);
  close(pipe_fds[0]);
  if (number.empty()) {
    // The destructor does not run for an object whose constructor throws, so the child is ended
    // and reaped here.
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    throw std::runtime_error("Xvfb did not start");
  }
  display_name_ = ":" + number;
}

PrivateXServer::~PrivateXServer() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    // Collects the exit status, so that no zombie process stays behind.
    waitpid(pid_, nullptr, 0);
  }
}

// Tries for about a second, 50 times with 20 ms between. The caller owns the connection and closes
// it.
Display* PrivateXServer::Connect() const {
  // A busy server now and then turns a new connection away at once.
  for (int attempt = 0; attempt < 50; ++attempt) {
    if (Display* display = XOpenDisplay(display_name_.c_str())) return display;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return nullptr;
}

void PrivateXServer::SetKeyboard(std::string_view layouts,
                                 std::string_view options) const {
  // The empty -option first clears the options of the layout before.
  std::vector<std::string> argv = {
      "setxkbmap", "-display", display_name_, "-layout", std::string(layouts),
      "-option",   ""};
  if (!options.empty()) {
    argv.push_back("-option");
    argv.push_back(std::string(options));
  }
  FileActions actions;
  actions.Quiet();
  const pid_t pid = Spawn(argv, actions.get());
  int status = 0;
  // Retried when a signal interrupts it, since `status` is meaningful only after a successful
  // wait.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // Being ended by a signal counts as failure too, not just a non-zero exit code.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error("setxkbmap -layout " + std::string(layouts) +
                             " failed");
  }
}

unsigned int KeycodeAt(Display* display, std::string_view position) {
  struct FreeKeyboard {
    // Zero with True frees the whole description, including the names fetched below.
    void operator()(XkbDescPtr desc) const { XkbFreeKeyboard(desc, 0, True); }
  };
  const std::unique_ptr<XkbDescRec, FreeKeyboard> desc(
      XkbGetMap(display, 0, XkbUseCoreKbd));
  // XkbGetMap does not bring the key names, so they are requested separately into the same
  // description.
  if (!desc || XkbGetNames(display, XkbKeyNamesMask, desc.get()) != Success) {
    return 0;
  }
  // An int counter can pass 255, the highest keycode; an 8-bit one would wrap to 0 and never end
  // the loop.
  for (int keycode = desc->min_key_code; keycode <= desc->max_key_code;
       ++keycode) {
    const char* name = desc->names->keys[keycode].name;
    // A name fills up to four characters and has no terminating zero when it uses all four, as
    // "AC01" does, so its length is bounded.
    if (std::string_view(name, strnlen(name, XkbKeyNameLength)) == position) {
      return static_cast<unsigned int>(keycode);
    }
  }
  return 0;
}

}  // namespace qlm
