#include "bench/wine_session.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace qlm::bench {

namespace fs = std::filesystem;

WineSession::WineSession(WinePaths paths) : paths_(std::move(paths)) {
  fs::create_directories(paths_.prefix);
  fs::create_directories(paths_.home);
  // A server left over from an earlier run that was cut short would serve
  // this session with its own state: it goes first.
  StopServer();
  // -p: the server stays when the last program ends, as do the prefix's
  // services.
  if (!RunToEnd(paths_.wineserver, {"-p"})) {
    throw std::runtime_error("cannot start " + paths_.wineserver);
  }
  // wineboot makes the prefix the first time, then starts its services.
  if (!RunToEnd(paths_.wine, {"wineboot"})) {
    StopServer();
    throw std::runtime_error("wineboot failed in " + paths_.prefix + " (see " +
                             paths_.log + ")");
  }
}

WineSession::~WineSession() { StopServer(); }

void WineSession::StopServer() const {
  RunToEnd(paths_.wineserver, {"-k"});
  RunToEnd(paths_.wineserver, {"-w"});
}

std::vector<std::pair<std::string, std::string>> WineSession::Environment()
    const {
  return {{"WINEPREFIX", paths_.prefix},
          {"WINESERVER", paths_.wineserver},
          {"WINEDEBUG", "-all"},
          // Making the prefix would otherwise offer to download Mono and
          // Gecko.
          {"WINEDLLOVERRIDES", "mscoree,mshtml="},
          {"HOME", paths_.home}};
}

ProcessSpec WineSession::Program(const std::string& exe) const {
  return {paths_.wine, {exe}, Environment(), paths_.log, {"WINEARCH"}};
}

std::string WineSession::ProgramDataFolder() const {
  return (fs::path(paths_.prefix) / "drive_c" / "ProgramData").string();
}

bool WineSession::RunToEnd(const std::string& program,
                           const std::vector<std::string>& arguments) const {
  SpawnedProcess process(
      {program, arguments, Environment(), paths_.log, {"WINEARCH"}});
  return process.Wait() == 0;
}

std::string WineSession::Version() const {
  std::string version;
  if (FILE* pipe = popen(("'" + paths_.wine + "' --version").c_str(), "r")) {
    std::array<char, 256> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
      version += buffer.data();
    }
    pclose(pipe);
  }
  while (!version.empty() && version.back() == '\n') version.pop_back();
  return version.empty() ? "?" : version;
}

std::string WineServerBeside(const std::string& wine) {
  const fs::path folder = fs::path(wine).parent_path();
  for (const char* name : {"wineserver64", "wineserver"}) {
    const fs::path server = folder / name;
    if (access(server.c_str(), X_OK) == 0) return server.string();
  }
  return {};
}

}  // namespace qlm::bench
