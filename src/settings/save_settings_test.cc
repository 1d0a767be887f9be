// Saving on a real file system: which file a save writes, and that the old
// file survives every failure intact.
#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// After windows.h.
#include <sddl.h>
#else
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "settings/atomic_file.h"
#include "settings/file_error.h"
#include "settings/file_system.h"
#include "settings/portable_test_support.h"
#include "settings/settings_location.h"
#include "settings/settings_reader.h"
#include "settings/settings_saver.h"
#include "settings/settings_test_support.h"
#include "settings/text_encoding.h"

namespace qlm {
namespace {

namespace fs = std::filesystem;
using settings_test::kFirstSaveText;
using settings_test::PathOf;
using settings_test::ReadWholeFile;
using settings_test::StartUpValues;
using settings_test::TemporaryFilesIn;
using settings_test::WriteWholeFile;

constexpr std::string_view kOldText = "[Video]\r\nFullscreen=1\r\n";

bool Exists(const std::string& path) { return fs::exists(PathOf(path)); }

// Which file `path` leads to: a save that replaces the file puts another one
// there, a save that rewrote it in place would not.
std::uint64_t FileIdentity(const std::string& path) {
#ifdef _WIN32
  const HANDLE file =
      CreateFileW(PathOf(path).c_str(), FILE_READ_ATTRIBUTES,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_NE(file, INVALID_HANDLE_VALUE) << path;
  BY_HANDLE_FILE_INFORMATION info{};
  EXPECT_TRUE(GetFileInformationByHandle(file, &info)) << path;
  CloseHandle(file);
  return (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) |
         info.nFileIndexLow;
#else
  struct stat status;
  EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
  return status.st_ino;
#endif
}

#ifndef _WIN32
constexpr uid_t kNobody = 65534;
#endif

// The message of the FileError that saving throws, or "" when it succeeds.
std::string SaveError(const SettingsValues& values,
                      SettingsLocation& location) {
  try {
    SaveSettings(values, location);
  } catch (const FileError& error) {
    return error.what();
  }
  return "";
}

#ifndef _WIN32
// For death-test children: ends the process with 0 when the save fails
// with a message that starts with `expected`.
[[noreturn]] void ExitZeroIfSaveFailsWith(const std::string& path,
                                          const std::string& expected) {
  SettingsLocation location{path, false};
  const std::string message = SaveError(StartUpValues(), location);
  if (!message.empty() && message.starts_with(expected)) _exit(0);
  std::fprintf(stderr, "save error: '%s'\n", message.c_str());
  _exit(1);
}
#endif

class SaveSettingsTest : public settings_test::SettingsFolderTest {
 protected:
  void ResetFolders() {
    fs::remove_all(PathOf(ProgramData()));
    fs::remove_all(PathOf(LocalAppData()));
  }
};

TEST_F(SaveSettingsTest, FirstSaveCreatesOneFileWhereStartUpLooksFirst) {
  struct Case {
    const char* what;
    bool folder1;
    bool folder2;
    bool chosen1;
  };
  const Case cases[] = {
      {"both folders", true, true, true},
      {"only the local application data folder", false, true, false},
      {"only the program data folder", true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetFolders();
    if (c.folder1) MakeFolder(Folder1());
    if (c.folder2) MakeFolder(Folder2());
    SettingsLocation location = ChooseSettingsLocation();
    ASSERT_TRUE(location.missing);

    SaveSettings(StartUpValues(), location);

    const std::string chosen = c.chosen1 ? File1() : File2();
    const std::string other = c.chosen1 ? File2() : File1();
    EXPECT_EQ(location.path, chosen);
    EXPECT_TRUE(location.missing);
    EXPECT_EQ(ReadWholeFile(chosen), kFirstSaveText);
    EXPECT_FALSE(Exists(other));
    EXPECT_EQ(ChooseSettingsLocation().path, chosen);
    EXPECT_TRUE(TemporaryFilesIn(c.chosen1 ? Folder1() : Folder2()).empty());
  }
}

// The game has never run: which of its two folders it will read is unknown,
// so neither is made, and the save says what to do.
TEST_F(SaveSettingsTest, FirstSaveWithNeitherFolderCreatesNothingAndSaysWhy) {
  constexpr std::string_view kNoFolder =
      "Cannot create file QLM.ini: the game has not made its settings folder "
      "yet. Start Quillmoor once, close it, then save again";
  MakeFolder(ProgramData());  // the storage folder below it is missing
  SettingsLocation location = ChooseSettingsLocation();
  EXPECT_THROW(SaveSettings(StartUpValues(), location), NoSettingsFolderError);
  EXPECT_EQ(SaveError(StartUpValues(), location), kNoFolder);
  EXPECT_EQ(location.path, "");
  EXPECT_TRUE(fs::is_empty(PathOf(ProgramData())));
  EXPECT_FALSE(Exists(LocalAppData()));

  // Nor when the environment names a folder that is no absolute path.
  settings_test::SetEnv("ProgramData", "not/absolute");
  EXPECT_EQ(SaveError(StartUpValues(), location), kNoFolder);
  EXPECT_FALSE(Exists("not"));
}

TEST_F(SaveSettingsTest, LaterSavesWriteIntoTheFileTheFirstSaveMade) {
  MakeFolder(Folder2());
  SettingsLocation location = ChooseSettingsLocation();
  SaveSettings(StartUpValues(), location);
  ASSERT_EQ(location.path, File2());

  // Meanwhile an editor adds a section, and the first folder appears.
  WriteWholeFile(File2(), ReadWholeFile(File2()) + "[Mods]\r\nkeep=1\r\n");
  MakeFolder(Folder1());
  SettingsValues values = StartUpValues();
  values.language = "Deutsch";
  SaveSettings(values, location);

  std::string expected(kFirstSaveText);
  expected.replace(expected.size() - 3, 1, "3");
  EXPECT_EQ(location.path, File2());
  EXPECT_EQ(ReadWholeFile(File2()), expected + "[Mods]\r\nkeep=1\r\n");
  EXPECT_FALSE(Exists(File1()));
}

// A file saved as "Unicode" by a text editor is read through its encoding
// and stays in it, its other lines and its odd last byte kept.
TEST_F(SaveSettingsTest, Utf16FileIsReadAndStaysUtf16) {
  MakeFolder(Folder2());
  for (const TextEncoding encoding :
       {TextEncoding::kUtf16Le, TextEncoding::kUtf16Be}) {
    for (const std::string_view stray : {"", "\x7F"}) {
      SCOPED_TRACE(::testing::Message()
                   << (encoding == TextEncoding::kUtf16Le ? "LE" : "BE")
                   << " stray byte: " << stray.size());
      const std::string old_text =
          "[Mods]\r\nname = Caf\xC3\xA9 \xF0\x9F\x98\x80\r\n"
          "[Video]\r\nFullscreen=1\r\n[Language]\r\n3\r\n";
      WriteWholeFile(File2(), *EncodeUtf16File(old_text, encoding, stray));
      const StoredSettings stored = ReadSettingsFile(File2());
      EXPECT_EQ(stored.fullscreen, true);
      EXPECT_EQ(stored.language_index, '3');

      SettingsValues values = StartUpValues();
      values.fullscreen = true;
      values.language = "Deutsch";
      SettingsLocation location{File2(), false};
      SaveSettings(values, location);
      const std::string_view first_save = kFirstSaveText;
      const std::size_t bindings = first_save.find("[Keyboard]");
      const std::string expected_text =
          "[Mods]\r\nname = Caf\xC3\xA9 \xF0\x9F\x98\x80\r\n"
          "[Video]\r\nFullscreen = 1\r\nWindowWidth = 800\r\n"
          "WindowHeight = 600\r\nPauseInBG = 0\r\n[Language]\r\n3\r\n" +
          std::string(first_save.substr(
              bindings, first_save.find("[Language]") - bindings));
      EXPECT_EQ(ReadWholeFile(File2()),
                *EncodeUtf16File(expected_text, encoding, stray));
      EXPECT_EQ(ApplySave(*EncodeUtf16File(old_text, encoding, stray), values),
                ReadWholeFile(File2()));
    }
  }
}

TEST_F(SaveSettingsTest, FileRemovedSinceStartUpIsMadeAgain) {
  MakeFolder(Folder2());
  SettingsLocation location{File2(), false};
  SaveSettings(StartUpValues(), location);
  EXPECT_EQ(ReadWholeFile(File2()), kFirstSaveText);

  fs::remove_all(PathOf(Folder2()));
  EXPECT_TRUE(
      SaveError(StartUpValues(), location)
          .starts_with(settings_test::kCannotCreateFile + File2() + ": "));
  EXPECT_FALSE(Exists(Folder2()));
}

// The old file's lines that the launcher does not write keep their text
// byte for byte (every line ends with CR LF, as the game writes them), and
// the new text comes in a file of its own renamed over the old one, so that
// a crash leaves either whole.
TEST_F(SaveSettingsTest, ReplacesTheFileKeepingLinesItDoesNotWrite) {
  MakeFolder(Folder1());
  const std::string old_text =
      "; kept\n[Mods]\r\nname = Caf\xC3\xA9\t \r\n[Video]\r\n"
      "Fullscreen=1\r\nextra=\"a b\"\n\n";
  WriteWholeFile(File1(), old_text);
  const std::uint64_t before = FileIdentity(File1());

  SettingsLocation location{File1(), false};
  SaveSettings(StartUpValues(), location);

  EXPECT_NE(FileIdentity(File1()), before) << "rewritten in place";
  const std::string saved = ReadWholeFile(File1());
  EXPECT_EQ(saved, ApplySave(old_text, StartUpValues()));
  EXPECT_TRUE(
      saved.starts_with("; kept\r\n[Mods]\r\nname = Caf\xC3\xA9\t \r\n"
                        "[Video]\r\nFullscreen = 0\r\nextra=\"a b\"\r\n"))
      << saved;
  EXPECT_TRUE(TemporaryFilesIn(Folder1()).empty());
}

// A player's folders may have any letters in their names; the file is saved
// where they say, also when the path uses the system's own separators.
TEST_F(SaveSettingsTest, SavesInAFolderWithLettersOutsideAscii) {
  // "Jürgen Ωmega", as a user name in the local application data folder.
  const std::string local =
      JoinPath(JoinPath(root(), "J\xC3\xBCrgen \xCE\xA9mega"), "Local");
  settings_test::SetEnv("LocalAppData", local);
  const std::string folder = JoinPath(local, "QLM");
  MakeFolder(folder);
  SettingsLocation location = ChooseSettingsLocation();
  ASSERT_TRUE(location.missing);

  SaveSettings(StartUpValues(), location);
  EXPECT_EQ(location.path, JoinPath(folder, "QLM.ini"));
  EXPECT_EQ(ReadWholeFile(location.path), kFirstSaveText);
  EXPECT_EQ(ChooseSettingsLocation().path, location.path);

  const std::string named =
      settings_test::Utf8((PathOf(folder) / "named.ini").make_preferred());
  WriteWholeFile(named, kOldText);
  SettingsLocation named_location{named, false};
  SaveSettings(StartUpValues(), named_location);
  EXPECT_EQ(ReadWholeFile(named), ApplySave(kOldText, StartUpValues()));
  EXPECT_TRUE(TemporaryFilesIn(folder).empty());
  std::size_t entries = 0;
  for (const auto& entry : fs::directory_iterator(PathOf(folder))) {
    (void)entry;
    ++entries;
  }
  EXPECT_EQ(entries, 2u);  // QLM.ini and named.ini
}

#ifndef _WIN32

TEST_F(SaveSettingsTest, ReplacingKeepsPermissionBitsAndOwner) {
  MakeFolder(Folder1());
  WriteWholeFile(File1(), kOldText);
  ASSERT_EQ(chmod(File1().c_str(), 0640), 0);
  const bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(chown(File1().c_str(), kNobody, kNobody), 0);
  }
  struct stat before;
  ASSERT_EQ(stat(File1().c_str(), &before), 0);

  SettingsLocation location{File1(), false};
  SaveSettings(StartUpValues(), location);

  struct stat after;
  ASSERT_EQ(stat(File1().c_str(), &after), 0);
  EXPECT_NE(after.st_ino, before.st_ino) << "replaced, not rewritten in place";
  EXPECT_EQ(after.st_mode & 07777, 0640u);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
  EXPECT_EQ(ReadWholeFile(File1()), ApplySave(kOldText, StartUpValues()));

  // A new file gets the usual mode.
  const mode_t old_mask = umask(022);
  SettingsLocation fresh{File2(), false};
  MakeFolder(Folder2());
  SaveSettings(StartUpValues(), fresh);
  umask(old_mask);
  ASSERT_EQ(stat(File2().c_str(), &after), 0);
  EXPECT_EQ(after.st_mode & 07777, 0644u);
}

#endif  // _WIN32

TEST_F(SaveSettingsTest, ReadOnlyFileIsNotReplaced) {
  // The write bits decide, for root too, for whom a rename would get round
  // any protection. Windows keeps no more than whether a file is read-only.
  using fs::perms;
  MakeFolder(Folder1());
  const perms modes[] = {
      perms::owner_read | perms::group_read | perms::others_read,
#ifndef _WIN32
      perms::owner_read,
      perms::owner_read | perms::owner_exec | perms::group_read |
          perms::group_exec | perms::others_read | perms::others_exec,
      perms::none,
#endif
  };
  for (const perms mode : modes) {
    SCOPED_TRACE(static_cast<int>(mode));
    const fs::path file = PathOf(File1());
    if (fs::exists(file)) fs::permissions(file, perms::owner_all);
    fs::remove(file);
    WriteWholeFile(File1(), kOldText);
    fs::permissions(file, mode);
    const perms before = fs::status(file).permissions();
    const std::uint64_t identity = FileIdentity(File1());

    SettingsLocation location{File1(), false};
    EXPECT_EQ(SaveError(StartUpValues(), location),
              settings_test::kUnableToWriteTo + File1());

    EXPECT_EQ(FileIdentity(File1()), identity);
    EXPECT_EQ(fs::status(file).permissions(), before);
    // Only root reads a file without read permission; now that its mode has
    // been checked, its owner may grant that again to compare the content.
    fs::permissions(file, perms::owner_read, fs::perm_options::add);
    EXPECT_EQ(ReadWholeFile(File1()), kOldText);
    EXPECT_TRUE(TemporaryFilesIn(Folder1()).empty());
  }
  fs::permissions(PathOf(File1()), perms::owner_all);
}

#ifndef _WIN32

TEST_F(SaveSettingsTest, LinkStaysALinkAndItsTargetIsWritten) {
  MakeFolder(Folder1());
  MakeFolder(root() + "/real");
  struct Case {
    const char* what;
    std::string link_text;
    std::string target;
  };
  const Case cases[] = {
      {"relative link", "mine.ini", Folder1() + "/mine.ini"},
      {"absolute link", root() + "/real/QLM.ini", root() + "/real/QLM.ini"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(File1());
    WriteWholeFile(c.target, kOldText);
    fs::create_symlink(c.link_text, File1());

    SettingsLocation location{File1(), false};
    SaveSettings(StartUpValues(), location);

    EXPECT_TRUE(fs::is_symlink(File1()));
    EXPECT_EQ(fs::read_symlink(File1()), c.link_text);
    EXPECT_EQ(ReadWholeFile(c.target), ApplySave(kOldText, StartUpValues()));
    EXPECT_TRUE(TemporaryFilesIn(Folder1()).empty());
    EXPECT_TRUE(TemporaryFilesIn(root() + "/real").empty());
  }
}

#endif  // _WIN32

#ifdef _WIN32
// The access list of the file at `path`, as text.
std::wstring AccessListOf(const std::string& path) {
  const std::wstring wide = PathOf(path).wstring();
  DWORD needed = 0;
  GetFileSecurityW(wide.c_str(), DACL_SECURITY_INFORMATION, nullptr, 0,
                   &needed);
  std::vector<unsigned char> descriptor(needed);
  wchar_t* text = nullptr;
  if (needed == 0 ||
      !GetFileSecurityW(wide.c_str(), DACL_SECURITY_INFORMATION,
                        descriptor.data(), needed, &needed) ||
      !ConvertSecurityDescriptorToStringSecurityDescriptorW(
          descriptor.data(), SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &text,
          nullptr)) {
    return L"";
  }
  std::wstring list(text);
  LocalFree(text);
  return list;
}

// A file that only its owner may use stays so: Windows hands the access
// list on to the replacement; under Wine, where it stands for the Unix
// permissions (600 in place of 644), the file is written in place.
TEST_F(SaveSettingsTest, FileOnlyItsOwnerMayUseStaysSo) {
  MakeFolder(Folder1());
  WriteWholeFile(File1(), kOldText);
  const std::wstring wide = PathOf(File1()).wstring();
  DWORD needed = 0;
  GetFileSecurityW(wide.c_str(), OWNER_SECURITY_INFORMATION, nullptr, 0,
                   &needed);
  std::vector<unsigned char> owner_part(needed);
  ASSERT_TRUE(GetFileSecurityW(wide.c_str(), OWNER_SECURITY_INFORMATION,
                               owner_part.data(), needed, &needed));
  PSID owner = nullptr;
  BOOL defaulted = FALSE;
  ASSERT_TRUE(
      GetSecurityDescriptorOwner(owner_part.data(), &owner, &defaulted));
  std::vector<unsigned char> list(sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) +
                                  GetLengthSid(owner));
  ACL* acl = reinterpret_cast<ACL*>(list.data());
  ASSERT_TRUE(
      InitializeAcl(acl, static_cast<DWORD>(list.size()), ACL_REVISION));
  ASSERT_TRUE(AddAccessAllowedAce(
      acl, ACL_REVISION, FILE_GENERIC_READ | FILE_GENERIC_WRITE, owner));
  SECURITY_DESCRIPTOR only_owner;
  ASSERT_TRUE(
      InitializeSecurityDescriptor(&only_owner, SECURITY_DESCRIPTOR_REVISION));
  ASSERT_TRUE(SetSecurityDescriptorDacl(&only_owner, TRUE, acl, FALSE));
  ASSERT_TRUE(
      SetFileSecurityW(wide.c_str(), DACL_SECURITY_INFORMATION, &only_owner));
  const std::wstring before = AccessListOf(File1());
  ASSERT_NE(before, L"");

  SettingsLocation location{File1(), false};
  SaveSettings(StartUpValues(), location);

  EXPECT_EQ(ReadWholeFile(File1()), ApplySave(kOldText, StartUpValues()));
  EXPECT_TRUE(AccessListOf(File1()) == before);
  EXPECT_TRUE(TemporaryFilesIn(Folder1()).empty());
  EXPECT_FALSE(Exists(InPlaceCopyPath(File1())));
}
#endif  // _WIN32

TEST_F(SaveSettingsTest, FolderWhereTheFileShouldBeIsLeftAlone) {
  MakeFolder(File1() + "/inside");
  SettingsLocation location{File1(), false};
  EXPECT_EQ(SaveError(StartUpValues(), location),
            settings_test::kUnableToWriteTo + File1() +
                ". A folder of that name stands where the file should be");
  EXPECT_TRUE(fs::is_directory(PathOf(File1() + "/inside")));
}

TEST_F(SaveSettingsTest, TemporaryFilesOfAnInterruptedSaveAreRemoved) {
  MakeFolder(Folder1());
  WriteWholeFile(File1(), kOldText);
  const std::string stale = Folder1() + "/.QLM.ini.tmp-Ab12cD";
  const std::string not_ours[] = {Folder1() + "/.QLM.ini.tmp-Ab12cDe",
                                  Folder1() + "/.other.ini.tmp-Ab12cD",
                                  Folder1() + "/notes.txt"};
  WriteWholeFile(stale, "half a save");
  for (const std::string& path : not_ours) WriteWholeFile(path, "x");

  SettingsLocation location{File1(), false};
  SaveSettings(StartUpValues(), location);

  EXPECT_FALSE(Exists(stale));
  for (const std::string& path : not_ours) EXPECT_TRUE(Exists(path)) << path;
}

// A file far larger than any settings file (a sparse one: it takes no disk
// space) is neither read nor saved, and the message names its size.
TEST_F(SaveSettingsTest, FileOverTheSizeLimitIsNeitherReadNorSaved) {
  MakeFolder(Folder1());
  WriteWholeFile(File1(), kOldText);
  fs::resize_file(PathOf(File1()), std::uintmax_t{65} << 20);
  const std::string why =
      ". It holds 65.0 MB, and the launcher reads and saves no settings "
      "file over 64.0 MB (the game's own file holds a few hundred bytes)";
  try {
    ReadSettingsFile(File1());
    ADD_FAILURE() << "read";
  } catch (const FileError& error) {
    EXPECT_EQ(std::string(error.what()),
              settings_test::kCannotOpenFile + File1() + why);
  }
  SettingsLocation location{File1(), false};
  EXPECT_EQ(SaveError(StartUpValues(), location),
            settings_test::kUnableToWriteTo + File1() + why);
  EXPECT_EQ(fs::file_size(PathOf(File1())), std::uintmax_t{65} << 20);
  EXPECT_TRUE(TemporaryFilesIn(Folder1()).empty());
}

// The temporary file of a save still running (here held open by this
// process) is no stale one: removing stale ones keeps it, until it is let go.
TEST_F(SaveSettingsTest, TemporaryFileOfARunningSaveIsNotRemoved) {
  MakeFolder(Folder1());
  WriteWholeFile(File1(), kOldText);
  const std::string running = Folder1() + "/.QLM.ini.tmp-Run123";
  {
    files::OpenFile temporary;
    ASSERT_FALSE(temporary.CreateNew(running));
    ASSERT_FALSE(temporary.WriteAll("half a save"));
    RemoveStaleTemporaryFiles(File1());
    EXPECT_TRUE(Exists(running));
    // Closed but not yet renamed: still the running save's.
    ASSERT_FALSE(temporary.Close());
    RemoveStaleTemporaryFiles(File1());
    EXPECT_TRUE(Exists(running));
  }
  RemoveStaleTemporaryFiles(File1());
  EXPECT_FALSE(Exists(running));
}

#ifndef _WIN32

TEST_F(SaveSettingsTest, UnreadableFileIsNotReplaced) {
  MakeFolder(Folder1());
  WriteWholeFile(File1(), kOldText);
  ASSERT_EQ(chmod(File1().c_str(), 0200), 0);
  // Root reads anything, so the save runs as nobody, who owns the file.
  const bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(chmod(this->root().c_str(), 0755), 0);
    ASSERT_EQ(chown(File1().c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(chown(Folder1().c_str(), kNobody, kNobody), 0);
  }
  const std::string path = File1();
  const auto save_as_nobody = [&] {
    if (root && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(2);
    ExitZeroIfSaveFailsWith(path, settings_test::kCannotOpenFile + path);
  };
  EXPECT_EXIT(save_as_nobody(), ::testing::ExitedWithCode(0), "");
  ASSERT_EQ(chmod(File1().c_str(), 0600), 0);
  EXPECT_EQ(ReadWholeFile(File1()), kOldText);
  EXPECT_TRUE(TemporaryFilesIn(Folder1()).empty());
}

// The value of the extended attribute `name` of `path`; "" when it has none.
std::string Attribute(const std::string& path, const char* name) {
  char value[512];
  const ssize_t size = getxattr(path.c_str(), name, value, sizeof(value));
  return size < 0 ? std::string() : std::string(value, size);
}

// An access control list as Linux stores it: a version, then entries of a
// tag, permissions and an id.
std::string AclValue(std::initializer_list<std::array<std::uint32_t, 3>> rows) {
  std::string value;
  const auto put = [&value](std::uint32_t number, int bytes) {
    for (int i = 0; i < bytes; ++i)
      value += static_cast<char>(number >> (8 * i));
  };
  put(2, 4);
  for (const auto& row : rows) {
    put(row[0], 2);
    put(row[1], 2);
    put(row[2], 4);
  }
  return value;
}

// Extended attributes and the access control list stay with the file, and
// the list's mask does not turn into write access for the group.
TEST_F(SaveSettingsTest, ExtendedAttributesAndAccessControlListAreKept) {
  MakeFolder(Folder1());
  WriteWholeFile(File1(), kOldText);
  constexpr std::uint32_t kAnyone = 0xFFFFFFFF;
  // user::rw- user:12345:rw- group::r-- mask::rw- other::---
  const std::string acl = AclValue({{0x01, 6, kAnyone},
                                    {0x02, 6, 12345},
                                    {0x04, 4, kAnyone},
                                    {0x10, 6, kAnyone},
                                    {0x20, 0, kAnyone}});
  if (setxattr(File1().c_str(), "system.posix_acl_access", acl.data(),
               acl.size(), 0) != 0 ||
      setxattr(File1().c_str(), "user.origin", "game", 4, 0) != 0) {
    GTEST_SKIP() << "no access control lists or user attributes here";
  }
  struct stat before;
  ASSERT_EQ(stat(File1().c_str(), &before), 0);

  SettingsLocation location{File1(), false};
  SaveSettings(StartUpValues(), location);

  EXPECT_EQ(ReadWholeFile(File1()), ApplySave(kOldText, StartUpValues()));
  EXPECT_EQ(Attribute(File1(), "system.posix_acl_access"), acl);
  EXPECT_EQ(Attribute(File1(), "user.origin"), "game");
  struct stat after;
  ASSERT_EQ(stat(File1().c_str(), &after), 0);
  EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
}

// In a sticky folder that everyone may write (such as /tmp), a link that
// another user put there is not followed: it could point a save at any file
// of the player's. One of the player's own is.
TEST_F(SaveSettingsTest, LinkAnotherUserPlantedInASharedFolderIsRefused) {
  const std::string shared = root() + "/shared";
  MakeFolder(shared);
  ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
  const std::string victim = root() + "/bashrc";
  const std::string victim_text = "alias ls='ls -F'\n";
  WriteWholeFile(victim, victim_text);
  const std::string link = shared + "/QLM.ini";
  fs::create_symlink(PathOf(victim), PathOf(link));

  // The player's own link is followed.
  SettingsLocation location{link, false};
  SaveSettings(StartUpValues(), location);
  EXPECT_EQ(ReadWholeFile(victim), ApplySave(victim_text, StartUpValues()));

  // Another user's is not, and nothing is written.
  WriteWholeFile(victim, victim_text);
  if (lchown(link.c_str(), 12345, 12345) != 0) {
    GTEST_SKIP() << "only root can give a link to another user";
  }
  EXPECT_EQ(SaveError(StartUpValues(), location),
            settings_test::kUnableToWriteTo + link + ". " + link +
                " is a link that another user put in the shared folder " +
                shared +
                ", and a link there is followed only when it belongs to you "
                "or to the folder's owner. Remove the link, or keep the "
                "settings file elsewhere");
  EXPECT_EQ(ReadWholeFile(victim), victim_text);
}

// Another user's file that the player may write, in the player's folder: a
// new file could not be given back to its owner, so the file is written in
// place and keeps its owner and group.
TEST_F(SaveSettingsTest, AnotherUsersFileKeepsItsOwnerAndGroup) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can make another's file";
  MakeFolder(Folder1());
  WriteWholeFile(File1(), kOldText);
  ASSERT_EQ(chmod(root().c_str(), 0755), 0);
  ASSERT_EQ(chown(Folder1().c_str(), kNobody, kNobody), 0);
  ASSERT_EQ(chown(File1().c_str(), 12345, 12345), 0);
  ASSERT_EQ(chmod(File1().c_str(), 0666), 0);
  const std::uint64_t identity = FileIdentity(File1());
  const std::string path = File1();
  const auto save_as_nobody = [&] {
    if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(2);
    SettingsLocation location{path, false};
    _exit(SaveError(StartUpValues(), location).empty() ? 0 : 1);
  };
  EXPECT_EXIT(save_as_nobody(), ::testing::ExitedWithCode(0), "");
  struct stat status;
  ASSERT_EQ(stat(File1().c_str(), &status), 0);
  EXPECT_EQ(status.st_uid, 12345u);
  EXPECT_EQ(status.st_gid, 12345u);
  EXPECT_EQ(status.st_mode & 07777, 0666u);
  EXPECT_EQ(FileIdentity(File1()), identity);
  EXPECT_EQ(ReadWholeFile(File1()), ApplySave(kOldText, StartUpValues()));
  EXPECT_FALSE(Exists(InPlaceCopyPath(File1())));
  EXPECT_TRUE(TemporaryFilesIn(Folder1()).empty());
}

// A writable file in a folder that is not: the player is told that the
// folder is the trouble and what to do.
TEST_F(SaveSettingsTest, ReadOnlyFolderIsNamedWithWhatToDo) {
  MakeFolder(Folder1());
  WriteWholeFile(File1(), kOldText);
  const bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(chmod(this->root().c_str(), 0755), 0);
    ASSERT_EQ(chown(File1().c_str(), kNobody, kNobody), 0);
  }
  ASSERT_EQ(chmod(Folder1().c_str(), 0555), 0);
  const std::string path = File1();
  const std::string folder = Folder1();
  const auto save_as_nobody = [&] {
    if (root && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(2);
    ExitZeroIfSaveFailsWith(
        path, settings_test::kCannotCreateFile + path +
                  ": Permission denied. The folder " + folder +
                  " is read-only, so the launcher cannot put the saved file "
                  "in place, although the file itself may be written. Make "
                  "the folder writable (or ask its owner to), or keep the "
                  "settings file in a folder you may write");
  };
  EXPECT_EXIT(save_as_nobody(), ::testing::ExitedWithCode(0), "");
  ASSERT_EQ(chmod(Folder1().c_str(), 0755), 0);
  EXPECT_EQ(ReadWholeFile(File1()), kOldText);
}

TEST_F(SaveSettingsTest, FullDiskLeavesTheOldFileIntact) {
  MakeFolder(Folder1());
  WriteWholeFile(File1(), kOldText);
  const std::string path = File1();
  const auto save_on_full_disk = [&] {
    // The file size limit stands in for a full disk: writing past it fails
    // with EFBIG once SIGXFSZ no longer ends the process.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{64, 64};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(2);
    ExitZeroIfSaveFailsWith(path,
                            settings_test::kUnableToWriteTo + path + ": ");
  };
  EXPECT_EXIT(save_on_full_disk(), ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(ReadWholeFile(File1()), kOldText);
  EXPECT_TRUE(TemporaryFilesIn(Folder1()).empty());
}
#endif  // _WIN32

}  // namespace
}  // namespace qlm
