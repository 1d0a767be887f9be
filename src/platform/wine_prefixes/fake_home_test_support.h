// Test helper: a home folder that a test builds with the places where Linux
// players keep the game (Steam libraries, Lutris, Heroic, Bottles, ~/.wine),
// and an environment that points at it for as long as it lives.
#ifndef QLM_PLATFORM_WINE_PREFIXES_FAKE_HOME_TEST_SUPPORT_H_
#define QLM_PLATFORM_WINE_PREFIXES_FAKE_HOME_TEST_SUPPORT_H_

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qlm::settings_test {

// While it lives, HOME is its home folder and USER "player", and
// ProgramData, LocalAppData and WINEPREFIX are unset in any letter case, so
// that the launcher discovers prefixes there and nowhere else. Those
// variables are put back and the folder removed when it goes. Failures to
// build throw std::filesystem::filesystem_error.
class FakeHome {
 public:
  static constexpr std::string_view kUser = "player";

  FakeHome();
  ~FakeHome();
  FakeHome(const FakeHome&) = delete;
  FakeHome& operator=(const FakeHome&) = delete;

  // The temporary folder holding the home folder and anything "outside" it,
  // such as a second disk's Steam library.
  const std::string& root() const { return root_; }
  const std::string& home() const { return home_; }
  // `relative` below the home folder.
  std::string Home(std::string_view relative) const;

  // Makes `path` and the folders above it; returns `path`.
  std::string MakeFolder(const std::string& path) const;
  // Writes `text` to `path`, making its folders.
  void Write(const std::string& path, std::string_view text) const;

  // A prefix at `path` with drive_c and the given user folders.
  std::string MakePrefix(const std::string& path,
                         std::initializer_list<std::string_view> users) const;
  // The Proton prefix Steam makes for `app` in the library at `library`.
  std::string MakeProtonPrefix(const std::string& library,
                               std::string_view app) const;

  // One prefix of each kind, each with its user folder and no settings file,
  // in the order discovery lists them: a Proton prefix in native Steam's own
  // library and one in a second library on another disk (listed in the
  // current libraryfolders.vdf), one of Flatpak Steam (whose older
  // libraryfolders.vdf lists the second library again), a Lutris game's, a
  // Heroic game's run with Proton, a bottle, and ~/.wine.
  struct Prefixes {
    std::string steam, second_library, flatpak_steam, lutris, heroic, bottle,
        wine;
  };
  Prefixes MakeOneOfEach() const;

  // Where the game keeps its file in `prefix`: below ProgramData, or below
  // the local application data of `user`.
  static std::string ProgramDataFile(const std::string& prefix);
  static std::string LocalAppDataFile(const std::string& prefix,
                                      std::string_view user);

  // Writes a settings file at `path` last modified `mtime` seconds after
  // the epoch; returns `path`.
  std::string PutSettingsFile(const std::string& path, std::int64_t mtime,
                              std::string_view text = "[Video]\r\n") const;

 private:
  std::string root_;
  std::string home_;
  std::vector<std::pair<std::string, std::string>> saved_environment_;
};

}  // namespace qlm::settings_test

#endif  // QLM_PLATFORM_WINE_PREFIXES_FAKE_HOME_TEST_SUPPORT_H_
