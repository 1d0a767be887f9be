// Runs a Windows test program under Wine through a runner script
// ("RUNNER run PROGRAM") and talks to it in lines over pipes; the clients of
// tools/profile-peer and tools/keyboard-peer add their own protocol on top.
#ifndef QLM_WINE_PEER_WINE_PEER_PROCESS_H_
#define QLM_WINE_PEER_WINE_PEER_PROCESS_H_

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qlm::peer {

// This process's environment, as "NAME=value" entries.
std::vector<std::string> CurrentEnvironment();

// CurrentEnvironment() with `name` set to `value`, whether or not it was set
// before.
std::vector<std::string> EnvironmentWith(std::string_view name,
                                         std::string_view value);

// Runs "`runner` `command`" with `environment` and waits for it to end.
// Its input and output are /dev/null: the Wine services a runner starts keep
// the descriptors they inherit, and would hold a pipe open for good. Throws
// std::runtime_error, starting with `label`, when it cannot be run or fails.
void RunWineScript(std::string_view label, const std::string& runner,
                   const std::string& command,
                   const std::vector<std::string>& environment);

// One running "`runner` run `program`": lines go to its standard input and
// come back from its standard output; its standard error, which Wine prints
// to as well, goes to an unlinked temporary file that error messages quote.
// The program is expected to end when its input does.
class WinePeerProcess {
 public:
  // Starts the program with `environment` ("NAME=value" entries). `label`
  // ("profile peer") starts every error message. Throws std::runtime_error
  // when it cannot be started.
  WinePeerProcess(std::string label, const std::string& runner,
                  const std::string& program,
                  const std::vector<std::string>& environment);
  // Stop().
  ~WinePeerProcess();
  WinePeerProcess(const WinePeerProcess&) = delete;
  WinePeerProcess& operator=(const WinePeerProcess&) = delete;

  // Writes all of `bytes` to the program's input; throws (see Fail) when
  // the program no longer reads it.
  void Send(std::string_view bytes);

  // The next line of the program's output, without its line end (a
  // carriage return before the newline goes too); nullopt when none comes
  // within `timeout_ms` or the output ends first (see ended()).
  std::optional<std::string> ReadLine(int timeout_ms);

  // True once ReadLine has found the end of the program's output.
  bool ended() const { return ended_; }

  // Throws std::runtime_error with the label, `what` and whatever the
  // program and Wine printed on standard error.
  [[noreturn]] void Fail(std::string_view what) const;

  // Sends `last_words` (when the program still reads), closes the pipes and
  // waits for the program to end; kills it when it has not within ten
  // seconds. Nothing once done.
  void Stop(std::string_view last_words = {});

 private:
  std::string label_;
  pid_t pid_ = -1;
  int to_peer_ = -1;
  int from_peer_ = -1;
  int log_ = -1;
  std::string received_;
  std::size_t received_start_ = 0;
  bool ended_ = false;
};

}  // namespace qlm::peer

#endif  // QLM_WINE_PEER_WINE_PEER_PROCESS_H_
