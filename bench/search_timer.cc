// Times start-up's choice of the settings file alone, in a fresh process as
// start-up makes it, and counts the file-system look-ups it makes. Prints
// the microseconds it took, the look-ups of paths inside Steam's game
// folders (compatdata/<id>/...: those each Proton prefix costs), all
// look-ups, and the file chosen. qlm-bench runs it in the environments of
// its start-up variants: a window's start-up varies too much from run to
// run to show what a few milliseconds of it cost.
//
// The look-ups are counted by defining the C library's calls here: the
// program's own definitions come first for every caller in the process, and
// each passes the call on to the C library's.
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "settings/settings_location.h"

namespace {

long all_lookups = 0;
long prefix_lookups = 0;

void Count(const char* path) {
  ++all_lookups;
  if (path != nullptr && std::strstr(path, "/compatdata/") != nullptr) {
    const char* after = std::strstr(path, "/compatdata/") + 12;
    // A path inside one game folder, not the list of them.
    if (std::strchr(after, '/') != nullptr) ++prefix_lookups;
  }
}

template <typename Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

int stat(const char* path, struct stat* status) {
  static const auto next = Next<int (*)(const char*, struct stat*)>("stat");
  Count(path);
  return next(path, status);
}

int lstat(const char* path, struct stat* status) {
  static const auto next = Next<int (*)(const char*, struct stat*)>("lstat");
  Count(path);
  return next(path, status);
}

int open(const char* path, int flags, ...) {
  static const auto next = Next<int (*)(const char*, int, ...)>("open");
  mode_t mode = 0;
  if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
    va_list arguments;
    va_start(arguments, flags);
    mode = va_arg(arguments, mode_t);
    va_end(arguments);
  }
  Count(path);
  return next(path, flags, mode);
}

DIR* opendir(const char* path) {
  static const auto next = Next<DIR* (*)(const char*)>("opendir");
  Count(path);
  return next(path);
}

}  // extern "C"

int main() {
  const auto start = std::chrono::steady_clock::now();
  const qlm::SettingsLocation location = qlm::ChooseSettingsLocation();
  const auto end = std::chrono::steady_clock::now();
  std::printf("%.1f %ld %ld %s\n",
              std::chrono::duration<double, std::micro>(end - start).count(),
              prefix_lookups, all_lookups, location.path.c_str());
  return std::fflush(stdout) == 0 ? 0 : 1;
}
