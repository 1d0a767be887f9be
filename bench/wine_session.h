// Windows programs started under Wine for a measurement. One Wine server
// stays up for the whole session, in a prefix of the benchmark's own, with
// the prefix's services already running: each start measured is then the
// program's, not that of the server and the services that the first
// program of a session brings up.
#ifndef QLM_BENCH_WINE_SESSION_H_
#define QLM_BENCH_WINE_SESSION_H_

#include <string>
#include <utility>
#include <vector>

#include "bench/spawned_process.h"

namespace qlm::bench {

struct WinePaths {
  std::string wine;        // the loader, e.g. /usr/lib/wine/wine64
  std::string wineserver;  // the server of the same Wine
  std::string prefix;      // made on first use
  std::string home;        // $HOME of every Wine process
  std::string log;         // Wine's and the programs' output go here
};

class WineSession {
 public:
  // Starts a persistent server for the prefix, makes or updates the prefix
  // and waits until it is up; throws std::runtime_error on failure.
  explicit WineSession(WinePaths paths);
  // Ends every program of the prefix and the server, and waits for it.
  ~WineSession();
  WineSession(const WineSession&) = delete;
  WineSession& operator=(const WineSession&) = delete;

  // A Windows program run by the loader: its process (the pid started) is
  // the Windows program's own.
  ProcessSpec Program(const std::string& exe) const;
  // The folder %ProgramData% names in the prefix, C:\ProgramData.
  std::string ProgramDataFolder() const;
  // `wine --version`, e.g. "wine-8.0 (Debian 8.0~repack-4)".
  std::string Version() const;

 private:
  std::vector<std::pair<std::string, std::string>> Environment() const;
  // Runs `program arguments...` to its end; false when it fails.
  bool RunToEnd(const std::string& program,
                const std::vector<std::string>& arguments) const;
  void StopServer() const;

  WinePaths paths_;
};

// The path of the server beside `wine` (wineserver64, else wineserver), or
// empty.
std::string WineServerBeside(const std::string& wine);

}  // namespace qlm::bench

#endif  // QLM_BENCH_WINE_SESSION_H_
