#include "platform/wine_prefixes/folder_reading.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <utility>

#include "platform/wine_prefixes/steam_library_folders.h"

namespace qlm::prefix_folders {
namespace {

bool EntryBefore(const FolderEntry& a, const FolderEntry& b) {
  return NameBefore(a.name, b.name);
}

// Keeps the first `cap` entries of `entries` in name order, dropping the
// rest, without sorting all of them.
void KeepFirstByName(std::vector<FolderEntry>& entries, std::size_t cap) {
  if (entries.size() <= cap) return;
  std::nth_element(entries.begin(), entries.begin() + cap, entries.end(),
                   EntryBefore);
  entries.resize(cap);
}

}  // namespace

std::optional<FolderId> IdOfFolder(const std::string& path) {
  struct stat status;
  if (stat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
    return std::nullopt;
  }
  return FolderId{status.st_dev, status.st_ino};
}

bool IsFolder(const std::string& path) { return IdOfFolder(path).has_value(); }

std::string_view WithoutLeadingZeros(std::string_view digits) {
  const std::size_t first = digits.find_first_not_of('0');
  return first == std::string_view::npos ? std::string_view()
                                         : digits.substr(first);
}

bool NameBefore(const std::string& a, const std::string& b) {
  const bool a_number = IsNumber(a), b_number = IsNumber(b);
  if (a_number != b_number) return a_number;
  if (a_number) {
    const std::string_view a_value = WithoutLeadingZeros(a);
    const std::string_view b_value = WithoutLeadingZeros(b);
    if (a_value.size() != b_value.size()) {
      return a_value.size() < b_value.size();
    }
    if (a_value != b_value) return a_value < b_value;
  }
  return a < b;
}

std::vector<FolderEntry> ListFolder(
    const std::string& folder,
    const std::function<bool(std::string_view)>& kept_apart) {
  std::vector<FolderEntry> entries, apart;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return entries;
  for (;;) {
    const dirent* entry = readdir(dir);
    if (entry == nullptr) break;
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    std::vector<FolderEntry>& into = kept_apart(name) ? apart : entries;
    into.push_back(FolderEntry{std::string(name), entry->d_type, entry->d_ino});
    // Memory stays bounded however many entries the folder holds.
    if (into.size() >= 2 * kMaxFolderEntries) {
      KeepFirstByName(into, kMaxFolderEntries);
    }
  }
  closedir(dir);
  KeepFirstByName(apart, kMaxFolderEntries);
  KeepFirstByName(entries, kMaxFolderEntries);
  std::sort(apart.begin(), apart.end(), EntryBefore);
  std::sort(entries.begin(), entries.end(), EntryBefore);
  apart.insert(apart.end(), std::make_move_iterator(entries.begin()),
               std::make_move_iterator(entries.end()));
  return apart;
}

std::vector<FolderEntry> ListFolder(const std::string& folder) {
  return ListFolder(folder, [](std::string_view) { return false; });
}

std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  for (FolderEntry& entry : ListFolder(folder)) {
    names.push_back(std::move(entry.name));
  }
  return names;
}

// The whole text of a small regular file; nothing for anything else. A
// FIFO or device named like a config file must not block start-up, hence
// the non-blocking open and the check before reading.
std::optional<std::string> ReadConfigFile(const std::string& path) {
  const int fd =
      open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> text;
  struct stat status;
  if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
      status.st_size <= kMaxConfigBytes) {
    // Read straight into a string of the file's size: growing one would copy
    // the text and touch fresh memory again and again.
    text.emplace();
    text->resize(static_cast<std::size_t>(status.st_size) + 1);
    std::size_t used = 0;
    for (;;) {
      const ssize_t got = read(fd, text->data() + used, text->size() - used);
      if (got > 0) {
        used += static_cast<std::size_t>(got);
        if (used == text->size()) {
          text.reset();  // grew while being read
          break;
        }
      } else if (got == 0) {
        text->resize(used);
        break;
      } else if (errno != EINTR) {
        text.reset();
        break;
      }
    }
  }
  close(fd);
  return text;
}

}  // namespace qlm::prefix_folders
