// The POSIX file operations of the settings library, on a real folder: what
// the settings logic decides by (kinds, errors, times, link targets) must
// come out of them as the system says it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "settings/file_system.h"
#include "settings/portable_test_support.h"

namespace qlm::files {
namespace {

namespace fs = std::filesystem;

// Runs the file operations against a real temporary folder, made anew for each test and deleted
// after it. Plain system calls and std::filesystem set the scene, the operation under test acts on
// it, and the result is compared with what was set up. Tests share nothing but the path in root_,
// so they can run in any order. Operations that return an error code give a false value on
// success, which is why success is checked with ASSERT_FALSE or EXPECT_FALSE.
class PosixFileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern =
        (fs::temp_directory_path() / "qlm-files-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so root_ can take its copy of the
    // pattern only after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
  }
  void TearDown() override { fs::remove_all(root_); }

  std::string Path(const std::string& name) const { return root_ + "/" + name; }
  void Write(const std::string& name, const std::string& text) const {
    settings_test::WriteWholeFile(Path(name), text);
  }

  std::string root_;
};

TEST_F(PosixFileSystemTest, StatusTellsKindsAndWhyNothingIsThere) {
  Write("file", "text");
  fs::create_directory(Path("folder"));
  // The target is relative and is resolved from the folder that holds the link, not from the
  // working directory.
  fs::create_symlink("file", Path("link"));
  fs::create_symlink("absent", Path("dangling"));
  ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);

  // `followed` is what StatusOf must say and `itself` what LinkStatusOf must say; the two differ
  // only for the link.
  struct Case {
    std::string name;
    FileKind followed;
    FileKind itself;
  };
  const Case cases[] = {
      {"file", FileKind::kRegular, FileKind::kRegular},
      {"folder", FileKind::kFolder, FileKind::kFolder},
      {"link", FileKind::kRegular, FileKind::kLink},
      {"fifo", FileKind::kOther, FileKind::kOther},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FileStatus followed = StatusOf(Path(c.name));
    // Stops here on an error, since the kind tells nothing about a file whose status could not be
    // read.
    ASSERT_FALSE(followed.error);
    EXPECT_EQ(followed.kind, c.followed);
    const FileStatus itself = LinkStatusOf(Path(c.name));
    ASSERT_FALSE(itself.error);
    EXPECT_EQ(itself.kind, c.itself);
  }

  struct Missing {
    std::string name;
    std::errc error;
  };
  // The dangling link exists itself, but StatusOf follows it to a name that does not.
  // "file/inside" fails differently because a regular file stands where a folder is needed.
  const Missing missing[] = {
      {"absent", std::errc::no_such_file_or_directory},
      {"dangling", std::errc::no_such_file_or_directory},
      {"file/inside", std::errc::not_a_directory},
  };
  for (const Missing& m : missing) {
    SCOPED_TRACE(m.name);
    EXPECT_EQ(StatusOf(Path(m.name)).error, m.error);
  }
  EXPECT_EQ(StatusOf(Path("absent")).error.message(),
            std::string(std::strerror(ENOENT)));
}

TEST_F(PosixFileSystemTest, StatusCarriesTimeAndAccess) {
  Write("old", "a");
  Write("new", "b");
  // The first entry is the access time, the second the modification time: 100 seconds and 5
  // nanoseconds after the epoch. The other file is just 2 nanoseconds later, so losing the
  // nanoseconds would make the two times equal and fail the comparison below.
  const timespec times[2] = {{100, 5}, {100, 5}};
  const timespec later[2] = {{100, 7}, {100, 7}};
  ASSERT_EQ(utimensat(AT_FDCWD, Path("old").c_str(), times, 0), 0);
  ASSERT_EQ(utimensat(AT_FDCWD, Path("new").c_str(), later, 0), 0);
  ASSERT_EQ(chmod(Path("old").c_str(), 0640), 0);

  const FileStatus old_status = StatusOf(Path("old"));
  const FileStatus new_status = StatusOf(Path("new"));
  EXPECT_EQ(old_status.modified, (FileTime{100, 5}));
  EXPECT_LT(old_status.modified, new_status.modified);
  // The mode also carries the file type, 0100640 for this regular file; the mask leaves 0640.
  EXPECT_EQ(old_status.access.mode & 07777, 0640u);
  EXPECT_EQ(old_status.access.owner, geteuid());
}

TEST_F(PosixFileSystemTest, LinkTargetIsWhatTheLinkHolds) {
  Write("file", "");
  // Longer than a file name may usually be, which is no obstacle: creating a link does not look
  // its target up.
  const std::string long_target(300, 'x');
  fs::create_symlink("file", Path("short"));
  fs::create_symlink(long_target, Path("long"));
  EXPECT_EQ(LinkTarget(Path("short")), "file");
  EXPECT_EQ(LinkTarget(Path("long")), long_target);
  // A regular file and a missing one give the same answer, so callers cannot tell them apart by
  // it.
  EXPECT_EQ(LinkTarget(Path("file")), std::nullopt);
  EXPECT_EQ(LinkTarget(Path("absent")), std::nullopt);
}

TEST_F(PosixFileSystemTest, ReadOnlyByBitsOrByAccess) {
  Write("file", "");
  // With no write bit set the file counts as read-only even for root, whom an access check alone
  // would let write.
  ASSERT_EQ(chmod(Path("file").c_str(), 0444), 0);
  EXPECT_TRUE(IsReadOnly(Path("file"), StatusOf(Path("file"))));
  ASSERT_EQ(chmod(Path("file").c_str(), 0644), 0);
  EXPECT_FALSE(IsReadOnly(Path("file"), StatusOf(Path("file"))));
}

TEST_F(PosixFileSystemTest, WritesReadsAndRenames) {
  OpenFile out;
  ASSERT_FALSE(out.CreateNew(Path("new")));
  // `out` still holds the file open; the name alone makes the second creation fail.
  EXPECT_EQ(OpenFile().CreateNew(Path("new")), std::errc::file_exists);
  ASSERT_FALSE(out.WriteAll("line one\nline two\n"));
  // Owner and group are the process's own, so no privilege is needed. 0604 is a mode that creation
  // under a common umask would not give (022 turns 0666 into 0644), so it must come from
  // SetAccess.
  ASSERT_FALSE(out.SetAccess({static_cast<std::uint32_t>(geteuid()),
                              static_cast<std::uint32_t>(getegid()), 0604}));
  ASSERT_FALSE(out.Flush());
  ASSERT_FALSE(out.Close());
  EXPECT_FALSE(out.is_open());
  EXPECT_EQ(StatusOf(Path("new")).access.mode & 07777, 0604u);

  ASSERT_FALSE(RenameFile(Path("new"), Path("renamed")));
  EXPECT_EQ(StatusOf(Path("new")).error, std::errc::no_such_file_or_directory);

  OpenFile in;
  ASSERT_FALSE(in.OpenToRead(Path("renamed")));
  char head[4];
  std::size_t got = 0;
  // Offset 5 skips "line ", and the four bytes from there are "one\n".
  ASSERT_FALSE(in.ReadAt(head, sizeof(head), 5, got));
  EXPECT_EQ(std::string(head, got), "one\n");
  std::string text;
  char piece[5];
  // The text has 18 bytes, so the pieces hold 5, 5, 5 and 3 bytes; the last read gets 0, which
  // marks the end of the file.
  do {
    ASSERT_FALSE(in.Read(piece, sizeof(piece), got));
    text.append(piece, got);
  } while (got != 0);
  EXPECT_EQ(text, "line one\nline two\n");  // from the start, despite ReadAt
}

TEST_F(PosixFileSystemTest, OpensOnlyRegularFilesToRead) {
  fs::create_directory(Path("folder"));
  ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
  for (const char* name : {"folder", "fifo", "absent"}) {
    SCOPED_TRACE(name);
    OpenFile file;
    EXPECT_TRUE(file.OpenToRead(Path(name)));  // and a FIFO does not block
    // A refused file must leave the object without a handle, even where the system's own open
    // succeeded, as it does for a folder.
    EXPECT_FALSE(file.is_open());
  }
}

TEST_F(PosixFileSystemTest, RemovesTheChosenEntriesOfAFolder) {
  for (const char* name : {"keep", "drop-1", "drop-2"}) Write(name, "");
  RemoveFilesIn(
      root_, [](std::string_view name) { return name.starts_with("drop-"); });
  std::set<std::string> left;
  for (const auto& entry : fs::directory_iterator(root_)) {
    left.insert(entry.path().filename().string());
  }
  EXPECT_EQ(left, std::set<std::string>{"keep"});
  // RemoveFile reports nothing, so the empty folder is the evidence that it worked.
  RemoveFile(Path("keep"));
  EXPECT_TRUE(fs::is_empty(root_));
  EXPECT_FALSE(FlushFolder(root_));
  EXPECT_EQ(FlushFolder(Path("absent")), std::errc::no_such_file_or_directory);
}

TEST_F(PosixFileSystemTest, VisitsTheEnvironmentUntilTold) {
  // The value holds a "=" of its own, to show that entries arrive whole and are not split.
  ASSERT_EQ(setenv("QLM_FILES_TEST_VARIABLE", "a=b", 1), 0);
  std::vector<std::string> all, until_found;
  VisitEnvironment([&all](std::string_view entry) {
    all.emplace_back(entry);
    return true;
  });
  VisitEnvironment([&until_found](std::string_view entry) {
    until_found.emplace_back(entry);
    // False at the wanted entry ends the visit, so that entry must be the last one collected.
    return entry != "QLM_FILES_TEST_VARIABLE=a=b";
  });
  // Done before the assertions, since a failing ASSERT would leave the test with the variable
  // still set.
  unsetenv("QLM_FILES_TEST_VARIABLE");
  ASSERT_FALSE(until_found.empty());
  EXPECT_EQ(until_found.back(), "QLM_FILES_TEST_VARIABLE=a=b");
  ASSERT_LE(until_found.size(), all.size());
  // Both visits saw the same environment in the same order, so the shorter list must be the
  // beginning of the full one.
  EXPECT_EQ(until_found, std::vector<std::string>(
                             all.begin(), all.begin() + until_found.size()));
}

TEST(PosixProcessIdTest, IsThisProcesssNumber) {
  EXPECT_EQ(ProcessId(), static_cast<std::uint64_t>(getpid()));
}

}  // namespace
}  // namespace qlm::files
