#include "platform/posix/file_opener.h"

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace qlm {

FileOpener::FileOpener(std::string opener) : opener_(std::move(opener)) {}

void FileOpener::Open(const std::string& path, Done done) const {
  // A path that starts with "-" would read as an option to the opener.
  std::string argument = path;
  if (!argument.empty() && argument.front() == '-') argument.insert(0, "./");

  std::vector<char> program(opener_.begin(), opener_.end());
  program.push_back('\0');
  std::vector<char> file(argument.begin(), argument.end());
  file.push_back('\0');
  char* argv[] = {program.data(), file.data(), nullptr};

  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // Its own session: the opened editor outlives the launcher and does not
  // receive the signals of the launcher's terminal.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  pid_t pid = 0;
  const int error =
      posix_spawnp(&pid, program.data(), nullptr, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  if (error != 0) {
    done(OpenOutcome::kNotStarted);
    return;
  }
  // Reaps the opener whenever it ends, so that no zombie is left, and tells
  // how it ended: an opener with no program for the file's type exits with
  // a failure status.
  std::thread([pid, done = std::move(done)] {
    int status = 0;
    pid_t reaped;
    while ((reaped = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
    }
    // An opener whose end cannot be learnt (only when someone else reaped
    // it) is given the benefit of the doubt rather than a false complaint.
    const bool opened =
        reaped != pid || (WIFEXITED(status) && WEXITSTATUS(status) == 0);
    done(opened ? OpenOutcome::kOpened : OpenOutcome::kFailed);
  }).detach();
}

}  // namespace qlm
