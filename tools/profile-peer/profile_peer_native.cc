// The Windows build's ProfilePeer: the questions go straight to this
// process's own private-profile calls, the ones the game reads its file with,
// asked the way profile_peer.c asks them under Wine on Linux.
#include <windows.h>

#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "profile-peer/profile_peer_client.h"

namespace qlm::peer {
namespace {

// As in profile_peer.c: the default that tells "no such key" apart from any
// value a text file is likely to hold. The call strips trailing blanks from
// a default, so it ends in none.
constexpr char kAbsent[] = "\001\002absent";
constexpr DWORD kValueSize = 65536;
constexpr DWORD kListSize = 1 << 20;

// `text` as the calls take it: NUL-terminated, which it cannot hold itself.
std::string Argument(std::string_view text) {
  if (text.find('\0') != std::string_view::npos) {
    throw std::invalid_argument(
        "profile peer: the private-profile calls cannot take a NUL byte");
  }
  return std::string(text);
}

// The NUL-terminated entries among the first `length` bytes of `list`.
std::vector<std::string> Entries(const std::vector<char>& list, DWORD length) {
  std::vector<std::string> entries;
  for (const char* p = list.data(); p < list.data() + length;
       p += std::strlen(p) + 1) {
    entries.emplace_back(p);
  }
  return entries;
}

// GetPrivateProfileStringA's answer for one key; nullopt when it returned
// the default. The length the call returns counts: values may hold bytes that
// strlen would misjudge.
std::optional<std::string> ReadString(const std::string& section,
                                      const std::string& key,
                                      const std::string& file) {
  std::vector<char> buffer(kValueSize);
  const DWORD length =
      GetPrivateProfileStringA(section.c_str(), key.c_str(), kAbsent,
                               buffer.data(), kValueSize, file.c_str());
  if (length == sizeof kAbsent - 1 &&
      std::memcmp(buffer.data(), kAbsent, sizeof kAbsent - 1) == 0) {
    return std::nullopt;
  }
  return std::string(buffer.data(), length);
}

std::wstring Wide(const std::string& text, UINT code_page, DWORD flags) {
  const int size = MultiByteToWideChar(
      code_page, flags, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (size <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(code_page, flags, text.data(),
                      static_cast<int>(text.size()), wide.data(), size);
  return wide;
}

// `wide` in the ANSI code page, or nullopt when some character has no
// exact counterpart there.
std::optional<std::string> Ansi(const std::wstring& wide) {
  const UINT code_page = GetACP();
  // The UTF-8 code page takes no "used default" question, and needs none.
  const DWORD flags = code_page == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
  BOOL used_default = FALSE;
  BOOL* const used = code_page == CP_UTF8 ? nullptr : &used_default;
  const int size = WideCharToMultiByte(code_page, flags, wide.data(),
                                       static_cast<int>(wide.size()), nullptr,
                                       0, nullptr, used);
  if (size <= 0 || used_default) return std::nullopt;
  std::string ansi(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(code_page, flags, wide.data(),
                      static_cast<int>(wide.size()), ansi.data(), size, nullptr,
                      nullptr);
  return ansi;
}

// The ANSI path of the file that `path` names: a UTF-8 path converted (to
// its short form when the code page cannot spell it), any other taken as
// ANSI already.
std::string AnsiPath(const std::string& path) {
  std::wstring wide = Wide(path, CP_UTF8, MB_ERR_INVALID_CHARS);
  if (wide.empty()) return path;
  for (wchar_t& c : wide) {
    if (c == L'/') c = L'\\';
  }
  if (std::optional<std::string> ansi = Ansi(wide)) return std::move(*ansi);
  const DWORD size = GetShortPathNameW(wide.c_str(), nullptr, 0);
  if (size > 0) {
    std::wstring short_path(size, L'\0');
    const DWORD length =
        GetShortPathNameW(wide.c_str(), short_path.data(), size);
    if (length > 0 && length < size) {
      short_path.resize(length);
      if (std::optional<std::string> ansi = Ansi(short_path)) {
        return std::move(*ansi);
      }
    }
  }
  throw std::runtime_error("profile peer: the ANSI calls cannot name " + path);
}

}  // namespace

ProfilePeer::ProfilePeer() = default;

ProfilePeer::~ProfilePeer() = default;

void ProfilePeer::UseFile(const std::string& path) {
  ansi_path_ = AnsiPath(Argument(path));
}

std::optional<std::string> ProfilePeer::String(std::string_view section,
                                               std::string_view key) {
  return ReadString(Argument(section), Argument(key), ansi_path_);
}

unsigned ProfilePeer::Int(std::string_view section, std::string_view key,
                          int default_value) {
  return GetPrivateProfileIntA(Argument(section).c_str(), Argument(key).c_str(),
                               default_value, ansi_path_.c_str());
}

std::vector<std::string> ProfilePeer::Section(std::string_view section) {
  std::vector<char> list(kListSize);
  const DWORD length = GetPrivateProfileSectionA(
      Argument(section).c_str(), list.data(), kListSize, ansi_path_.c_str());
  return Entries(list, length);
}

std::vector<ProfilePeer::Entry> ProfilePeer::Dump() {
  std::vector<char> list(kListSize);
  const DWORD names_length = GetPrivateProfileSectionNamesA(
      list.data(), kListSize, ansi_path_.c_str());
  std::vector<Entry> entries;
  for (const std::string& section : Entries(list, names_length)) {
    // The call without a key lists the section's keys.
    std::vector<char> keys(kListSize);
    const DWORD keys_length =
        GetPrivateProfileStringA(section.c_str(), nullptr, "", keys.data(),
                                 kListSize, ansi_path_.c_str());
    for (std::string& key : Entries(keys, keys_length)) {
      std::optional<std::string> value = ReadString(section, key, ansi_path_);
      entries.push_back({section, std::move(key), std::move(value)});
    }
  }
  return entries;
}

}  // namespace qlm::peer
