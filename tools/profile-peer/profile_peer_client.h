// Asks the Windows private-profile calls (GetPrivateProfileStringA and the
// rest, as Wine implements them) what they read in an INI file, so that tests
// can hold our reader and writer against what a Windows program gets.
//
// On Linux the answers come from profile_peer.exe, which runs under Wine in
// a prefix of the build folder. In the Windows build they come from this
// process's own calls (profile_peer_native.cc). A test suite that uses this
// class is declared with qlm_add_test(... PROFILE_PEER), which makes its
// tests wait for the CTest fixture that starts the Wine server.
#ifndef QLM_PROFILE_PEER_PROFILE_PEER_CLIENT_H_
#define QLM_PROFILE_PEER_PROFILE_PEER_CLIENT_H_

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#ifndef _WIN32
#include "wine-peer/wine_peer_process.h"
#endif

namespace qlm::peer {

// One running profile_peer.exe, or on Windows the process's own calls.
// Strings passed in and handed back are raw bytes; arguments may hold any
// byte but NUL (std::invalid_argument). On Linux every question throws
// std::runtime_error, with what Wine printed, when the program has ended or
// does not answer.
class ProfilePeer {
 public:
  // A key as the listing calls name it, with what GetPrivateProfileStringA
  // returns for it (nullopt when that call returns the default).
  struct Entry {
    std::string section;
    std::string key;
    std::optional<std::string> value;

    bool operator==(const Entry&) const = default;
  };

  // Starts the program and waits for its first answer; throws
  // std::runtime_error when it cannot be started. (On Windows: nothing to
  // start.)
  ProfilePeer();
  // Asks the program to quit and waits for it.
  ~ProfilePeer();
  ProfilePeer(const ProfilePeer&) = delete;
  ProfilePeer& operator=(const ProfilePeer&) = delete;

  // The file the next questions are about: on Linux a Unix path, which Wine
  // reaches through drive Z: and the ANSI code page, so the path should be
  // ASCII; on Windows a Windows path or a UTF-8 one (std::runtime_error when
  // the ANSI calls cannot name it). Wine keeps files it has read in a cache
  // checked against their modification time: a test that changes a file is
  // safer writing a new one.
  void UseFile(const std::string& path);

  // GetPrivateProfileStringA: the value, or nullopt when the call returned
  // the default.
  std::optional<std::string> String(std::string_view section,
                                    std::string_view key);
  // GetPrivateProfileIntA.
  unsigned Int(std::string_view section, std::string_view key,
               int default_value);
  // GetPrivateProfileSectionA: the section's lines, as that call gives them.
  std::vector<std::string> Section(std::string_view section);
  // Every section GetPrivateProfileSectionNamesA names, every key
  // GetPrivateProfileStringA lists in it (the call without a key), in their
  // order, each with its value.
  std::vector<Entry> Dump();

 private:
#ifndef _WIN32
  // Sends one command, its arguments escaped, and returns the first line of
  // the answer. An "error" answer throws.
  std::string Ask(std::string_view command,
                  std::initializer_list<std::string_view> arguments);
  // The next line of the answer; throws when none comes.
  std::string ReadLine();
#endif

#ifdef _WIN32
  // The file's path as the ANSI calls take it.
  std::string ansi_path_;
#else
  WinePeerProcess process_;
#endif
};

}  // namespace qlm::peer

#endif  // QLM_PROFILE_PEER_PROFILE_PEER_CLIENT_H_
