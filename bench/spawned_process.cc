#include "bench/spawned_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <strings.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

extern char** environ;

namespace qlm::bench {
namespace {

bool SameName(std::string_view name, std::string_view other) {
  return name.size() == other.size() &&
         strncasecmp(name.data(), other.data(), name.size()) == 0;
}

bool IsReplaced(std::string_view entry, const ProcessSpec& spec) {
  const std::size_t equals = entry.find('=');
  const std::string_view name = entry.substr(0, equals);
  for (const auto& [replaced, value] : spec.environment) {
    if (SameName(name, replaced)) return true;
  }
  for (const std::string& removed : spec.removed_environment) {
    if (SameName(name, removed)) return true;
  }
  return false;
}

}  // namespace

SpawnedProcess::SpawnedProcess(const ProcessSpec& spec) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (!IsReplaced(*entry, spec)) environment.emplace_back(*entry);
  }
  for (const auto& [name, value] : spec.environment) {
    environment.push_back(name + "=" + value);
  }
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);

  std::vector<std::string> arguments = {spec.program};
  arguments.insert(arguments.end(), spec.arguments.begin(),
                   spec.arguments.end());
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string log =
      spec.output_log.empty() ? "/dev/null" : spec.output_log;
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                   O_WRONLY | O_CREAT | O_APPEND, 0644);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  const int error = posix_spawn(&pid_, spec.program.c_str(), &actions, nullptr,
                                argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    pid_ = -1;
    throw std::runtime_error("cannot start " + spec.program + ": " +
                             std::strerror(error));
  }
  if (clock_getcpuclockid(pid_, &cpu_clock_) != 0) {
    Kill();
    throw std::runtime_error("no CPU clock for " + spec.program);
  }
}

SpawnedProcess::~SpawnedProcess() { Kill(); }

bool SpawnedProcess::Running() {
  if (pid_ < 0) return false;
  int status;
  if (waitpid(pid_, &status, WNOHANG) == pid_) {
    pid_ = -1;
    return false;
  }
  return true;
}

double SpawnedProcess::CpuSeconds() const {
  timespec time{};
  if (pid_ < 0 || clock_gettime(cpu_clock_, &time) != 0) {
    throw std::runtime_error("the measured program has ended");
  }
  return static_cast<double>(time.tv_sec) + time.tv_nsec * 1e-9;
}

double SpawnedProcess::PeakResidentBytes() const {
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("VmHWM:")) {
      return std::stod(line.substr(6)) * 1024;  // given in kB
    }
  }
  throw std::runtime_error("no VmHWM for process " + std::to_string(pid_));
}

void SpawnedProcess::Kill() {
  if (pid_ < 0) return;
  kill(pid_, SIGKILL);
  while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
}

int SpawnedProcess::Wait() {
  if (pid_ < 0) throw std::runtime_error("the program was already reaped");
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace qlm::bench
