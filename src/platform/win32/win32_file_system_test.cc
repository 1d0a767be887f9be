// The Windows file operations of the settings library, on a real folder
// whose name has letters outside ASCII, as a player's user folder may: what
// the settings logic decides by (kinds, errors, times, read-only files) must
// come out of them as the system says it, with paths in UTF-8 on the
// library's side.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <gtest/gtest.h>
#include <windows.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/win32_wide_text.h"
#include "settings/file_system.h"
#include "settings/portable_test_support.h"

namespace qlm::files {
namespace {

namespace fs = std::filesystem;
using settings_test::PathOf;
using settings_test::ReadWholeFile;
using settings_test::Utf8;
using settings_test::WriteWholeFile;

// "Jürgen Ωmega" in UTF-8, and the same in UTF-16 for the system's calls.
constexpr std::string_view kUserName = "J\xC3\xBCrgen \xCE\xA9mega";
constexpr std::wstring_view kWideUserName = L"J\u00FCrgen \u03A9mega";

// 100-nanosecond steps since 1601, as the system keeps file times.
FILETIME FileTimeAt(std::int64_t unix_seconds, std::int64_t steps) {
  const std::uint64_t since_1601 =
      static_cast<std::uint64_t>(unix_seconds + 11'644'473'600) * 10'000'000 +
      static_cast<std::uint64_t>(steps);
  return {static_cast<DWORD>(since_1601), static_cast<DWORD>(since_1601 >> 32)};
}

class Win32FileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::wstring name = L"qlm-files-" + std::wstring(kWideUserName) +
                              L"-" + std::to_wstring(GetCurrentProcessId());
    wide_root_ = fs::temp_directory_path() / name;
    fs::remove_all(wide_root_);
    ASSERT_TRUE(fs::create_directory(wide_root_));
    root_ = Utf8(wide_root_);
    // The UTF-8 name must be the one the folder has, not a look-alike.
    ASSERT_NE(root_.find(kUserName), std::string::npos) << root_;
  }
  void TearDown() override {
    // Read-only files cannot be removed on Windows until writable again.
    for (const auto& entry : fs::recursive_directory_iterator(wide_root_)) {
      SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    fs::remove_all(wide_root_);
  }

  // The path of `name` in the folder, as the settings library builds paths
  // (joined with '/', which Windows takes as well as '\').
  std::string Path(std::string_view name) const {
    return root_ + "/" + std::string(name);
  }
  fs::path WidePath(std::string_view name) const {
    return wide_root_ / PathOf(name);
  }
  void Write(std::string_view name, const std::string& text) const {
    WriteWholeFile(WidePath(name), text);
  }
  std::string Read(std::string_view name) const {
    return ReadWholeFile(WidePath(name));
  }
  DWORD Attributes(std::string_view name) const {
    return GetFileAttributesW(WidePath(name).c_str());
  }

  fs::path wide_root_;
  std::string root_;  // UTF-8
};

TEST_F(Win32FileSystemTest, StatusTellsKindsAndWhyNothingIsThere) {
  Write("file.ini", "text");
  fs::create_directory(WidePath("folder"));

  struct Case {
    std::string path;
    FileKind kind;
  };
  const Case cases[] = {
      {Path("file.ini"), FileKind::kRegular},
      {Path("folder"), FileKind::kFolder},
      {root_ + "\\file.ini", FileKind::kRegular},  // the system's separator
      {root_, FileKind::kFolder},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const FileStatus followed = StatusOf(c.path);
    ASSERT_FALSE(followed.error) << followed.error.message();
    EXPECT_EQ(followed.kind, c.kind);
    const FileStatus itself = LinkStatusOf(c.path);
    ASSERT_FALSE(itself.error) << itself.error.message();
    EXPECT_EQ(itself.kind, c.kind);
    EXPECT_EQ(LinkTarget(c.path), std::nullopt);  // no link
  }

  // Whatever is missing, the file or a folder above it, the settings logic
  // takes it as nothing there: a first save may create the file.
  for (const std::string& missing :
       {Path("absent.ini"), Path("absent/QLM.ini")}) {
    SCOPED_TRACE(missing);
    EXPECT_EQ(StatusOf(missing).error, std::errc::no_such_file_or_directory);
    EXPECT_EQ(LinkStatusOf(missing).error,
              std::errc::no_such_file_or_directory);
    EXPECT_EQ(LinkTarget(missing), std::nullopt);
  }
  // The player reads the system's own words (not the C library's), without
  // their closing full stop: the message goes into a sentence.
  const std::string message = StatusOf(Path("absent.ini")).error.message();
  wchar_t system_text[512] = {};
  ASSERT_NE(
      FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, ERROR_FILE_NOT_FOUND, 0, system_text,
                     std::size(system_text), nullptr),
      0u);
  ASSERT_FALSE(message.empty());
  EXPECT_TRUE(Narrow(system_text).starts_with(message)) << message;
  EXPECT_NE(message, std::string(std::strerror(ENOENT)));
  EXPECT_NE(message.back(), '.');
}

TEST_F(Win32FileSystemTest, StatusCarriesTheModificationTime) {
  Write("old.ini", "a");
  Write("new.ini", "b");
  struct Case {
    const char* name;
    FILETIME time;
  };
  // 200 nanoseconds apart: the finest steps the system keeps.
  const Case cases[] = {{"old.ini", FileTimeAt(1'700'000'000, 5)},
                        {"new.ini", FileTimeAt(1'700'000'000, 7)}};
  for (const Case& c : cases) {
    const HANDLE file =
        CreateFileW(WidePath(c.name).c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(SetFileTime(file, nullptr, nullptr, &c.time));
    CloseHandle(file);
  }

  const FileStatus old_status = StatusOf(Path("old.ini"));
  const FileStatus new_status = StatusOf(Path("new.ini"));
  ASSERT_FALSE(old_status.error);
  ASSERT_FALSE(new_status.error);
  EXPECT_EQ(old_status.modified, (FileTime{1'700'000'000, 500}));
  EXPECT_EQ(new_status.modified, (FileTime{1'700'000'000, 700}));
  EXPECT_LT(old_status.modified, new_status.modified);
  EXPECT_EQ(LinkStatusOf(Path("old.ini")).modified, old_status.modified);
}

TEST_F(Win32FileSystemTest, ReadOnlyByTheAttribute) {
  Write("file.ini", "");
  ASSERT_TRUE(SetFileAttributesW(WidePath("file.ini").c_str(),
                                 FILE_ATTRIBUTE_READONLY));
  FileStatus status = StatusOf(Path("file.ini"));
  EXPECT_EQ(status.access.mode & 0222, 0u);
  EXPECT_TRUE(IsReadOnly(Path("file.ini"), status));
  EXPECT_EQ(LinkStatusOf(Path("file.ini")).access.mode & 0222, 0u);

  ASSERT_TRUE(
      SetFileAttributesW(WidePath("file.ini").c_str(), FILE_ATTRIBUTE_NORMAL));
  status = StatusOf(Path("file.ini"));
  EXPECT_NE(status.access.mode & 0222, 0u);
  EXPECT_FALSE(IsReadOnly(Path("file.ini"), status));
}

TEST_F(Win32FileSystemTest, SetAccessMakesTheFileReadOnlyOrWritable) {
  struct Case {
    std::uint32_t mode;
    bool read_only;
  };
  const Case cases[] = {{0444, true}, {0644, false}, {0400, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    const std::string path = Path("made.ini");
    SetFileAttributesW(WidePath("made.ini").c_str(), FILE_ATTRIBUTE_NORMAL);
    RemoveFile(path);
    OpenFile out;
    ASSERT_FALSE(out.CreateNew(path));
    ASSERT_FALSE(out.SetAccess({0, 0, c.mode}));
    // Access is given before the text is written, which must still go in.
    ASSERT_FALSE(out.WriteAll("[Video]\r\n"));
    ASSERT_FALSE(out.Flush());
    ASSERT_FALSE(out.Close());
    EXPECT_EQ(Read("made.ini"), "[Video]\r\n");
    EXPECT_EQ((Attributes("made.ini") & FILE_ATTRIBUTE_READONLY) != 0,
              c.read_only);
    EXPECT_EQ(IsReadOnly(path, StatusOf(path)), c.read_only);
  }
}

TEST_F(Win32FileSystemTest, WritesReadsAndRenamesOverAnOldFile) {
  Write("QLM.ini", "old text\r\n");
  const std::string temporary = Path(".QLM.ini.tmp-Ab12cD");
  OpenFile out;
  ASSERT_FALSE(out.CreateNew(temporary));
  EXPECT_EQ(OpenFile().CreateNew(temporary), std::errc::file_exists);
  EXPECT_EQ(OpenFile().CreateNew(Path("QLM.ini")), std::errc::file_exists);
  EXPECT_EQ(OpenFile().CreateNew(Path("absent/QLM.ini")),
            std::errc::no_such_file_or_directory);
  ASSERT_FALSE(out.WriteAll("line one\nline two\n"));
  ASSERT_FALSE(out.Flush());
  ASSERT_FALSE(out.Close());
  EXPECT_FALSE(out.is_open());

  ASSERT_FALSE(RenameFile(temporary, Path("QLM.ini")));
  EXPECT_EQ(StatusOf(temporary).error, std::errc::no_such_file_or_directory);
  EXPECT_EQ(Read("QLM.ini"), "line one\nline two\n");
  EXPECT_EQ(RenameFile(temporary, Path("QLM.ini")),
            std::errc::no_such_file_or_directory);

  OpenFile in;
  ASSERT_FALSE(in.OpenToRead(Path("QLM.ini")));
  char head[4];
  std::size_t got = 0;
  ASSERT_FALSE(in.ReadAt(head, sizeof(head), 5, got));
  EXPECT_EQ(std::string(head, got), "one\n");
  ASSERT_FALSE(in.ReadAt(head, sizeof(head), 100, got));
  EXPECT_EQ(got, 0u);  // past the end: nothing, and no error
  std::string text;
  char piece[5];
  // Bounded, so that a Read that never reaches the end fails rather than
  // hangs.
  for (int reads = 0; reads < 10; ++reads) {
    ASSERT_FALSE(in.Read(piece, sizeof(piece), got));
    if (got == 0) break;
    text.append(piece, got);
    // Reads at an offset in between leave where Read goes on alone.
    std::size_t ignored = 0;
    ASSERT_FALSE(in.ReadAt(head, sizeof(head), 0, ignored));
  }
  EXPECT_EQ(text, "line one\nline two\n");
  EXPECT_FALSE(in.Close());
}

// Renaming over an old file hands its attributes on, as ReplaceFileW does
// with its security and streams; a bare move would lose them.
TEST_F(Win32FileSystemTest, RenameOverAnOldFileKeepsItsAttributes) {
  Write("QLM.ini", "old text\r\n");
  const std::wstring wide = WidePath("QLM.ini").wstring();
  ASSERT_TRUE(SetFileAttributesW(
      wide.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
  const std::string temporary = Path(".QLM.ini.tmp-Ab12cD");
  OpenFile out;
  ASSERT_FALSE(out.CreateNew(temporary));
  ASSERT_FALSE(out.WriteAll("new text\r\n"));
  ASSERT_FALSE(out.Close());

  ASSERT_FALSE(RenameFile(temporary, Path("QLM.ini")));
  EXPECT_EQ(Read("QLM.ini"), "new text\r\n");
  EXPECT_EQ(StatusOf(temporary).error, std::errc::no_such_file_or_directory);
  EXPECT_NE(GetFileAttributesW(wide.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
  SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// Symbolic links a test makes: the system's where it lets this user make
// them, else under Wine Unix links, made by the Unix ln, which Wine starts
// as it starts a Windows program. They go (the links, not what they lead
// to) with this object, while what they lead to is still there: under
// Wine, removing a Unix link from the Windows side removes its target.
class Links {
 public:
  Links() = default;
  Links(const Links&) = delete;
  Links& operator=(const Links&) = delete;
  ~Links() {
    for (const fs::path& link : system_links_) {
      if (!DeleteFileW(link.c_str())) RemoveDirectoryW(link.c_str());
    }
    if (unix_links_.empty()) return;
    std::wstring command = L"rm -f";
    for (const std::wstring& link : unix_links_) command += L" " + Quoted(link);
    if (!RunUnix(L"Z:\\bin\\rm", command)) return;
    for (const fs::path& link : unix_paths_) {
      WaitFor([&link] {
        return GetFileAttributesW(link.c_str()) == INVALID_FILE_ATTRIBUTES;
      });
    }
  }

  // Makes `link` lead to `target` (as written); false when no link can be
  // made here.
  bool Make(const fs::path& link, const std::wstring& target, bool folder) {
    if (CreateSymbolicLinkW(link.c_str(), target.c_str(),
                            SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE |
                                (folder ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0)) &&
        GetFileAttributesW(link.c_str()) != INVALID_FILE_ATTRIBUTES) {
      system_links_.push_back(link);
      return true;
    }
    using UnixFileName = char*(CDECL*)(const wchar_t*);
    const auto unix_name =
        reinterpret_cast<UnixFileName>(reinterpret_cast<void*>(GetProcAddress(
            GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (unix_name == nullptr) return false;
    char* name = unix_name(link.c_str());
    if (name == nullptr) return false;
    const std::wstring unix_link = Widen(name);
    HeapFree(GetProcessHeap(), 0, name);
    if (!RunUnix(L"Z:\\bin\\ln",
                 L"ln -s " + Quoted(target) + L" " + Quoted(unix_link))) {
      return false;
    }
    unix_links_.push_back(unix_link);
    unix_paths_.push_back(link);
    return WaitFor([&link] {
      return GetFileAttributesW(link.c_str()) != INVALID_FILE_ATTRIBUTES;
    });
  }

 private:
  // Quoted as the C runtime of a program splits its command line.
  static std::wstring Quoted(const std::wstring& text) {
    return L"\"" + text + L"\"";
  }
  static bool RunUnix(const wchar_t* program, std::wstring command) {
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program, command.data(), nullptr, nullptr, FALSE, 0,
                        nullptr, nullptr, &startup, &process)) {
      return false;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
  }
  // Wine does not wait for a Unix program: its work is waited for.
  template <typename Done>
  static bool WaitFor(const Done& done) {
    for (int wait = 0; wait < 500; ++wait) {
      if (done()) return true;
      Sleep(10);
    }
    return false;
  }

  std::vector<fs::path> system_links_;
  std::vector<std::wstring> unix_links_;
  std::vector<fs::path> unix_paths_;
};

// A link is told by where it leads: a system's symbolic link is a reparse
// point, but Wine shows a Unix link to a file as that file.
TEST_F(Win32FileSystemTest, LinksAreToldByWhereTheyLead) {
  Write("target.ini", "target text");
  fs::create_directory(WidePath("folder"));
  Write("folder/inside.ini", "inside");
  Links links;
  if (!links.Make(WidePath("QLM.ini"), L"target.ini", false) ||
      !links.Make(WidePath("linked-folder"), L"folder", true)) {
    // Wine always lets a link be made.
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    ASSERT_EQ(GetProcAddress(ntdll, "wine_get_version"), nullptr)
        << "no link made under Wine";
    GTEST_SKIP() << "this user may not make symbolic links here";
  }
  ASSERT_EQ(Read("QLM.ini"), "target text");

  // The target is the final path: the file itself, reached without links.
  const std::optional<std::string> target = LinkTarget(Path("QLM.ini"));
  ASSERT_TRUE(target.has_value());
  EXPECT_TRUE(target->ends_with("\\target.ini")) << *target;
  EXPECT_EQ(StatusOf(*target).identity, StatusOf(Path("target.ini")).identity);
  EXPECT_EQ(LinkStatusOf(*target).kind, FileKind::kRegular);
  EXPECT_EQ(LinkTarget(*target), std::nullopt);

  struct Case {
    std::string path;
    FileKind kind;  // of the path itself
  };
  const Case cases[] = {
      {Path("QLM.ini"), FileKind::kLink},
      {Path("qlm.INI"), FileKind::kLink},
      {Path("linked-folder"), FileKind::kLink},
      // Other spellings of a plain file's path, and a file in a linked
      // folder, are no links.
      {Path("target.ini"), FileKind::kRegular},
      {Path("TARGET.ini"), FileKind::kRegular},
      {root_ + "\\.\\target.ini", FileKind::kRegular},
      {Path("folder/../target.ini"), FileKind::kRegular},
      {Path("linked-folder/inside.ini"), FileKind::kRegular},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const FileStatus itself = LinkStatusOf(c.path);
    ASSERT_FALSE(itself.error) << itself.error.message();
    EXPECT_EQ(itself.kind, c.kind);
    EXPECT_EQ(LinkTarget(c.path).has_value(), c.kind == FileKind::kLink);
    EXPECT_NE(StatusOf(c.path).kind, FileKind::kLink);
  }

  // Removing entries leaves a link, and the file it leads to: under Wine,
  // removing a Unix link would remove that file.
  ASSERT_TRUE(
      links.Make(WidePath(".QLM.ini.tmp-Lnk123"), L"target.ini", false));
  RemoveFilesIn(root_, [](std::string_view name) {
    return name == ".QLM.ini.tmp-Lnk123";
  });
  EXPECT_EQ(Read("target.ini"), "target text");
  EXPECT_EQ(Read(".QLM.ini.tmp-Lnk123"), "target text");
}

// A file made by CreateNew stays while its maker holds it, closed or not,
// until it has been renamed into place: a second launcher that clears
// stale temporary files meanwhile must leave it. The lock TryLock takes is
// the same one.
TEST_F(Win32FileSystemTest, FileMadeForASaveStaysUntilItsMakerLetsGo) {
  const std::string name = ".QLM.ini.tmp-Run123";
  const auto remove_it = [&name](std::string_view entry) {
    return entry == name;
  };
  {
    OpenFile made;
    ASSERT_FALSE(made.CreateNew(Path(name)));
    ASSERT_FALSE(made.WriteAll("half a save"));
    RemoveFilesIn(root_, remove_it);
    EXPECT_TRUE(fs::exists(WidePath(name)));
    ASSERT_FALSE(made.Close());
    RemoveFilesIn(root_, remove_it);
    EXPECT_TRUE(fs::exists(WidePath(name)));
    OpenFile other;
    ASSERT_FALSE(other.OpenToRead(Path(name)));
    EXPECT_FALSE(other.TryLock());
    EXPECT_TRUE(made.TryLock());
  }
  RemoveFilesIn(root_, remove_it);
  EXPECT_FALSE(fs::exists(WidePath(name)));

  // A file that nobody holds may be locked, and is then left alone too.
  Write(name, "a save's text");
  {
    OpenFile held;
    ASSERT_FALSE(held.OpenToRead(Path(name)));
    EXPECT_TRUE(held.TryLock());
    OpenFile other;
    ASSERT_FALSE(other.OpenToRead(Path(name)));
    EXPECT_FALSE(other.TryLock());
    RemoveFilesIn(root_, remove_it);
    EXPECT_TRUE(fs::exists(WidePath(name)));
  }
  RemoveFilesIn(root_, remove_it);
  EXPECT_FALSE(fs::exists(WidePath(name)));
}

TEST_F(Win32FileSystemTest, OpensOnlyFilesToRead) {
  fs::create_directory(WidePath("folder"));
  struct Case {
    const char* name;
    std::errc error;
  };
  const Case cases[] = {{"folder", std::errc::is_a_directory},
                        {"absent", std::errc::no_such_file_or_directory}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenFile file;
    EXPECT_EQ(file.OpenToRead(Path(c.name)), c.error);
    EXPECT_FALSE(file.is_open());
  }
}

TEST_F(Win32FileSystemTest, RemovesTheChosenEntriesOfAFolder) {
  const std::string drop_name = "drop-" + std::string(kUserName);
  for (const std::string& name :
       {std::string("keep"), drop_name, std::string("drop-2")}) {
    Write(name, "");
  }
  fs::create_directory(WidePath("drop-folder"));
  std::set<std::string> offered;
  RemoveFilesIn(root_, [&offered](std::string_view name) {
    offered.emplace(name);
    return name.starts_with("drop-");
  });
  // Names come in UTF-8; folders are not the predicate's to remove.
  EXPECT_TRUE(offered.contains(drop_name));
  std::set<std::string> left;
  for (const auto& entry : fs::directory_iterator(wide_root_)) {
    left.insert(Utf8(entry.path().filename()));
  }
  EXPECT_EQ(left, (std::set<std::string>{"drop-folder", "keep"}));

  RemoveFile(Path("keep"));
  EXPECT_FALSE(fs::exists(WidePath("keep")));
  EXPECT_FALSE(FlushFolder(root_));
}

// A variable set through the C library, as a test or a parent process sets
// it, with a value outside ASCII.
TEST_F(Win32FileSystemTest, VisitsTheEnvironmentUntilTold) {
  const std::wstring wide_value = L"C:\\Users\\" + std::wstring(kWideUserName);
  ASSERT_EQ(_wputenv_s(L"QLM_FILES_TEST_VARIABLE", wide_value.c_str()), 0);
  const std::string entry =
      "QLM_FILES_TEST_VARIABLE=C:\\Users\\" + std::string(kUserName);
  std::vector<std::string> all, until_found;
  VisitEnvironment([&all](std::string_view visited) {
    all.emplace_back(visited);
    return true;
  });
  VisitEnvironment([&](std::string_view visited) {
    until_found.emplace_back(visited);
    return visited != entry;
  });
  _wputenv_s(L"QLM_FILES_TEST_VARIABLE", L"");
  ASSERT_FALSE(until_found.empty());
  EXPECT_EQ(until_found.back(), entry);
  ASSERT_LE(until_found.size(), all.size());
  EXPECT_EQ(until_found, std::vector<std::string>(
                             all.begin(), all.begin() + until_found.size()));

  bool still_there = false;
  VisitEnvironment([&](std::string_view visited) {
    still_there = visited.starts_with("QLM_FILES_TEST_VARIABLE=");
    return !still_there;
  });
  EXPECT_FALSE(still_there);
}

TEST(Win32ProcessIdTest, IsThisProcesssNumber) {
  EXPECT_EQ(ProcessId(), static_cast<std::uint64_t>(GetCurrentProcessId()));
}

}  // namespace
}  // namespace qlm::files
