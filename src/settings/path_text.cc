#include "settings/path_text.h"

namespace qlm {
namespace {

#ifdef _WIN32
constexpr std::string_view kSeparators = "/\\";
constexpr char kPathSeparator = '\\';
#else
constexpr std::string_view kSeparators = "/";
constexpr char kPathSeparator = '/';
#endif

bool IsSeparator(char c) {
  return kSeparators.find(c) != std::string_view::npos;
}

}  // namespace

bool IsAbsolutePath(std::string_view path) {
#ifdef _WIN32
  // A folder shared on the network, "\\server\share", which the standard
  // library does not take for absolute.
  if (path.size() > 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
    return true;
  }
#endif
  return PathFromUtf8(path).is_absolute();
}

std::string FolderOf(std::string_view path) {
  const std::size_t slash = path.find_last_of(kSeparators);
  if (slash == std::string_view::npos) return ".";
  bool root = slash == 0;
#ifdef _WIN32
  root = root || path[slash - 1] == ':';
#endif
  return std::string(path.substr(0, root ? slash + 1 : slash));
}

std::string BaseNameOf(std::string_view path) {
  const std::size_t slash = path.find_last_of(kSeparators);
  return std::string(slash == std::string_view::npos ? path
                                                     : path.substr(slash + 1));
}

std::string JoinPath(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (path.empty() || !IsSeparator(path.back())) path += kPathSeparator;
  path += name;
  return path;
}

std::filesystem::path PathFromUtf8(std::string_view path) {
  return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

std::string Utf8FromPath(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace qlm
