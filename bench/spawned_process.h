// A program started for a measurement, with a few environment variables
// replaced, and what /proc and the kernel's clocks tell about it while it
// runs. The program is killed when the object goes.
#ifndef QLM_BENCH_SPAWNED_PROCESS_H_
#define QLM_BENCH_SPAWNED_PROCESS_H_

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

namespace qlm::bench {

struct ProcessSpec {
  std::string program;                 // path of the executable
  std::vector<std::string> arguments;  // after argv[0]
  // Set in the program's environment; any variable whose name differs from
  // one of these only in letter case is left out, so that these win.
  std::vector<std::pair<std::string, std::string>> environment;
  std::string output_log;  // the program's stdout and stderr go here
  // Left out of the program's environment, in any letter case.
  std::vector<std::string> removed_environment;
};

class SpawnedProcess {
 public:
  // Starts the program (posix_spawn); throws std::runtime_error on failure.
  explicit SpawnedProcess(const ProcessSpec& spec);
  ~SpawnedProcess();  // kills the program and reaps it
  SpawnedProcess(const SpawnedProcess&) = delete;
  SpawnedProcess& operator=(const SpawnedProcess&) = delete;

  pid_t pid() const { return pid_; }
  // False once the program has ended (it is reaped then).
  bool Running();
  // CPU time of the whole process, every thread counted, to the nanosecond
  // (the kernel's per-process CPU clock, not the 10 ms ticks of
  // /proc/<pid>/stat).
  double CpuSeconds() const;
  // Peak resident memory so far (VmHWM of /proc/<pid>/status), in bytes.
  double PeakResidentBytes() const;
  // Kills the program (SIGKILL) and waits for it.
  void Kill();
  // Waits for the program to end by itself; its exit status, or -1 when a
  // signal ended it.
  int Wait();

 private:
  pid_t pid_ = -1;
  clockid_t cpu_clock_{};
};

}  // namespace qlm::bench

#endif  // QLM_BENCH_SPAWNED_PROCESS_H_
