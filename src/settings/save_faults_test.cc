// Faults during a save, injected at every step on real files: the process
// killed, a call that fails (disk full, I/O error), a short or interrupted
// write; and the odd things a folder may hold in place of the file. Whatever
// happens, the file holds the old text or the new one, never a mix, and no
// temporary file outlives the next save.
//
// The seam: this test is linked with -Wl,--wrap for the file calls below, so
// every such call the settings library makes passes through the __wrap_
// functions here, which count it and, when armed, turn the chosen one into
// the fault.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "settings/atomic_file.h"
#include "settings/file_error.h"
#include "settings/file_lines.h"
#include "settings/settings_saver.h"
#include "settings/settings_test_support.h"

namespace qlm::fault_seam {

enum class Call { kRead, kWrite, kFsync, kClose, kRename, kFchmod, kUnlinkat };
constexpr const char* kCallNames[] = {"read",   "write",  "fsync",   "close",
                                      "rename", "fchmod", "unlinkat"};

enum class Fault {
  kKill,       // the process dies at once, as on SIGKILL or a crash
  kFail,       // the call fails with the error a full or failing disk gives
  kShort,      // a write or read does half its work
  kInterrupt,  // the call is interrupted by a signal before doing anything
};

struct Seen {
  Call call;
  int fd;
  std::string path;
};

bool armed = false;
int fault_at = -1;  // the number of the call to turn into the fault
Fault fault = Fault::kKill;
int calls = 0;  // calls since arming
bool faulted = false;
Call faulted_call = Call::kRead;
std::vector<Seen> log;

// Counts and records the calls from now on, turning call number `at` (from
// 0) into a fault of the given kind; -1 records only.
void Arm(Fault kind, int at) {
  armed = true;
  fault = kind;
  fault_at = at;
  calls = 0;
  faulted = false;
  log.clear();
}

void Disarm() { armed = false; }

// What the call at hand is to do.
enum class Outcome { kRun, kRunShort, kFail };

// The error a real system gives when the disk fails at that call.
int FailureError(Call call) {
  switch (call) {
    case Call::kWrite:
      return ENOSPC;
    case Call::kFchmod:
      return EPERM;
    case Call::kUnlinkat:
      return EACCES;
    default:
      return EIO;
  }
}

// Counts and records a call and decides its fate; a kill happens here. A
// failing call sets `error` to the errno it is to give.
Outcome Decide(Call call, int fd, const char* path, int& error) {
  if (!armed) return Outcome::kRun;
  log.push_back({call, fd, path});
  if (faulted || calls++ != fault_at) return Outcome::kRun;
  // Only reads and writes come short or are interrupted in practice; the
  // fault moves on to the next call that can take it.
  const bool transfer = call == Call::kRead || call == Call::kWrite;
  if ((fault == Fault::kShort || fault == Fault::kInterrupt) && !transfer) {
    ++fault_at;
    return Outcome::kRun;
  }
  faulted = true;
  faulted_call = call;
  switch (fault) {
    case Fault::kKill:
      raise(SIGKILL);
      return Outcome::kRun;
    case Fault::kShort:
      return Outcome::kRunShort;
    case Fault::kInterrupt:
      error = EINTR;
      return Outcome::kFail;
    case Fault::kFail:
      error = FailureError(call);
      return Outcome::kFail;
  }
  return Outcome::kRun;
}

}  // namespace qlm::fault_seam

extern "C" {
ssize_t __real_read(int fd, void* buffer, size_t size);
ssize_t __real_write(int fd, const void* buffer, size_t size);
int __real_fsync(int fd);
int __real_close(int fd);
int __real_rename(const char* from, const char* to);
int __real_fchmod(int fd, mode_t mode);
int __real_unlinkat(int dir_fd, const char* path, int flags);
int __real_unlink(const char* path);

ssize_t __wrap_read(int fd, void* buffer, size_t size) {
  using namespace qlm::fault_seam;
  int error = 0;
  switch (Decide(Call::kRead, fd, "", error)) {
    case Outcome::kRunShort:
      return __real_read(fd, buffer, size > 1 ? size / 2 : size);
    case Outcome::kFail:
      errno = error;
      return -1;
    default:
      return __real_read(fd, buffer, size);
  }
}

ssize_t __wrap_write(int fd, const void* buffer, size_t size) {
  using namespace qlm::fault_seam;
  int error = 0;
  switch (Decide(Call::kWrite, fd, "", error)) {
    case Outcome::kRunShort:
      return __real_write(fd, buffer, size > 1 ? size / 2 : size);
    case Outcome::kFail:
      errno = error;
      return -1;
    default:
      return __real_write(fd, buffer, size);
  }
}

int __wrap_fsync(int fd) {
  using namespace qlm::fault_seam;
  int error = 0;
  if (Decide(Call::kFsync, fd, "", error) == Outcome::kFail) {
    errno = error;
    return -1;
  }
  return __real_fsync(fd);
}

int __wrap_close(int fd) {
  using namespace qlm::fault_seam;
  int error = 0;
  const Outcome outcome = Decide(Call::kClose, fd, "", error);
  const int result = __real_close(fd);  // released even when it fails
  if (outcome == Outcome::kFail) {
    errno = error;
    return -1;
  }
  return result;
}

int __wrap_rename(const char* from, const char* to) {
  using namespace qlm::fault_seam;
  int error = 0;
  if (Decide(Call::kRename, -1, from, error) == Outcome::kFail) {
    errno = error;
    return -1;
  }
  return __real_rename(from, to);
}

int __wrap_fchmod(int fd, mode_t mode) {
  using namespace qlm::fault_seam;
  int error = 0;
  if (Decide(Call::kFchmod, fd, "", error) == Outcome::kFail) {
    errno = error;
    return -1;
  }
  return __real_fchmod(fd, mode);
}

int __wrap_unlinkat(int dir_fd, const char* path, int flags) {
  using namespace qlm::fault_seam;
  int error = 0;
  if (Decide(Call::kUnlinkat, dir_fd, path, error) == Outcome::kFail) {
    errno = error;
    return -1;
  }
  return __real_unlinkat(dir_fd, path, flags);
}

// Removing the temporary file of a failed save; counted with unlinkat.
int __wrap_unlink(const char* path) {
  using namespace qlm::fault_seam;
  int error = 0;
  if (Decide(Call::kUnlinkat, AT_FDCWD, path, error) == Outcome::kFail) {
    errno = error;
    return -1;
  }
  return __real_unlink(path);
}
}  // extern "C"

namespace qlm {
namespace {

namespace fs = std::filesystem;
namespace seam = fault_seam;
using settings_test::ReadWholeFile;
using settings_test::StartUpValues;
using settings_test::TemporaryFilesIn;
using settings_test::WriteWholeFile;

constexpr uid_t kNobody = 65534;

// An old file of three megabytes with LF line ends, so that a save reads
// it in several pieces and writes every line anew in several pieces.
std::string LargeOldText() {
  std::string text = "[Video]\nFullscreen=1\n[Mods]\n";
  for (int i = 0; text.size() < 3 * FileLineSource::kPieceSize; ++i) {
    text += "mod" + std::to_string(i) + " = keep this line " +
            std::to_string(i * 7919) + "\n";
  }
  return text + "[Language]\n4\n";
}

// The text a path holds, or nullopt when nothing is there. Read in one go:
// the files are megabytes and the tests also run with sanitizers.
std::optional<std::string> Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  std::string text(static_cast<std::size_t>(in.tellg()), '\0');
  in.seekg(0);
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  return text;
}

std::string Describe(const std::optional<std::string>& text,
                     const std::optional<std::string>& old_text,
                     const std::string& new_text) {
  if (!text) return "no file";
  if (text == old_text) return "the old file";
  if (*text == new_text) return "the new file";
  return "a mix of " + std::to_string(text->size()) + " bytes";
}

// Temporary files of a save of any file in `folder`.
std::vector<std::string> LeftOverTemporaryFiles(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename();
    if (name.starts_with('.') && name.find(".tmp-") != std::string::npos) {
      names.push_back(name);
    }
  }
  return names;
}

class SaveFaultsTest : public settings_test::SettingsFolderTest {
 protected:
  void TearDown() override {
    seam::Disarm();
    SettingsFolderTest::TearDown();
  }

  // Saves the start-up values to `path` with `kind` injected at call `at`;
  // the message of the error the save reports, or "" when there is none.
  std::string SaveWithFault(const std::string& path, seam::Fault kind, int at) {
    SettingsLocation location{path, false};
    seam::Arm(kind, at);
    std::string error;
    try {
      SaveSettings(StartUpValues(), location);
    } catch (const FileError& e) {
      error = e.what();
    }
    seam::Disarm();
    return error;
  }

  // Saves the start-up values to `path` in a child process that is killed
  // just before its file call number `at`; fails when it is not.
  void KillSaveBeforeCall(const std::string& path, std::size_t at) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      SettingsLocation location{path, false};
      seam::Arm(seam::Fault::kKill, static_cast<int>(at));
      try {
        SaveSettings(StartUpValues(), location);
      } catch (...) {
      }
      _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  }

  void SetOld(const std::string& path,
              const std::optional<std::string>& old_text) {
    fs::remove(path);
    if (old_text) WriteWholeFile(path, *old_text);
  }
};

// Watches a save to learn its file calls, then kills a saving process just
// before each of them in turn.
TEST_F(SaveFaultsTest, KilledAtAnyStepLeavesTheOldFileOrTheNewOne) {
  MakeFolder(Folder1());
  MakeFolder(root() + "/real");
  struct Case {
    const char* what;
    std::string path;     // the settings path the save is given
    std::string written;  // the file the save writes
    std::optional<std::string> old_text;
    bool link = false;
  };
  const Case cases[] = {
      {"a large file", File1(), File1(), LargeOldText()},
      {"no file yet", File1(), File1(), std::nullopt},
      {"a file reached through a link", File1(), root() + "/real/QLM.ini",
       "[Video]\r\nFullscreen=1\r\n[Mods]\r\nkeep=1\r\n", true},
  };
  int kills = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string new_text =
        ApplySave(c.old_text.value_or(""), StartUpValues());
    const std::string folder = fs::path(c.written).parent_path();
    const auto prepare = [&] {
      fs::remove(c.path);
      SetOld(c.written, c.old_text);
      if (c.link) fs::create_symlink(c.written, c.path);
    };
    // A save watched to its end gives the calls to kill it at.
    prepare();
    ASSERT_EQ(SaveWithFault(c.path, seam::Fault::kFail, -1), "");
    const std::vector<seam::Seen> calls = seam::log;
    for (const seam::Call call :
         {seam::Call::kWrite, seam::Call::kFsync, seam::Call::kRename}) {
      EXPECT_TRUE(std::any_of(calls.begin(), calls.end(),
                              [&](auto& seen) { return seen.call == call; }))
          << "the seam never saw " << seam::kCallNames[static_cast<int>(call)];
    }

    bool renamed = false;
    for (std::size_t at = 0; at < calls.size(); ++at) {
      SCOPED_TRACE("killed before call " + std::to_string(at) + ", " +
                   seam::kCallNames[static_cast<int>(calls[at].call)]);
      prepare();
      ASSERT_NO_FATAL_FAILURE(KillSaveBeforeCall(c.path, at));
      ++kills;

      // Until the replacement takes the file's name the old file stands,
      // from then on the new one.
      EXPECT_EQ(
          Describe(Contents(c.written), c.old_text, new_text),
          renamed ? "the new file" : (c.old_text ? "the old file" : "no file"));
      if (c.link) {
        EXPECT_TRUE(fs::is_symlink(c.path));
      }
      renamed |= calls[at].call == seam::Call::kRename;

      // The next save finds whatever the killed one left and tidies up.
      SettingsLocation location{c.path, false};
      SaveSettings(StartUpValues(), location);
      EXPECT_TRUE(Contents(c.written) == new_text);
      EXPECT_EQ(TemporaryFilesIn(folder), std::vector<std::string>{});
    }
  }
  std::printf("[   INFO   ] %d saves killed\n", kills);
}

// A failure, a short transfer or an interruption at each file call in turn.
TEST_F(SaveFaultsTest, FailingCallsNeverLeaveAMixOrATemporaryFile) {
  MakeFolder(Folder1());
  const std::string old_text = LargeOldText();
  const std::string new_text = ApplySave(old_text, StartUpValues());
  int injected = 0;
  for (const seam::Fault kind :
       {seam::Fault::kFail, seam::Fault::kShort, seam::Fault::kInterrupt}) {
    std::vector<bool> faulted_kinds(std::size(seam::kCallNames), false);
    bool finished = false;
    for (int at = 0; !finished && at < 1000; ++at) {
      SetOld(File1(), old_text);
      const std::string error = SaveWithFault(File1(), kind, at);
      finished = !seam::faulted;
      if (finished) break;
      ++injected;
      const seam::Call call = seam::faulted_call;
      faulted_kinds[static_cast<int>(call)] = true;
      SCOPED_TRACE(std::string(kind == seam::Fault::kFail    ? "failing "
                               : kind == seam::Fault::kShort ? "short "
                                                             : "interrupted ") +
                   seam::kCallNames[static_cast<int>(call)] + " at call " +
                   std::to_string(at) + ", error '" + error + "'");

      const auto now = Contents(File1());
      const std::string state = Describe(now, old_text, new_text);
      if (kind == seam::Fault::kFail && !error.empty()) {
        // Before the replacement takes the name the old file stands; a
        // failure after it (flushing the folder) leaves the new one, with an
        // error since the folder may not hold it durably.
        const bool renamed =
            std::any_of(seam::log.begin(), seam::log.begin() + at,
                        [](const seam::Seen& seen) {
                          return seen.call == seam::Call::kRename;
                        });
        EXPECT_EQ(state, renamed ? "the new file" : "the old file");
        EXPECT_TRUE(
            error.starts_with(settings_test::kUnableToWriteTo + File1()) ||
            error.starts_with(settings_test::kCannotOpenFile + File1()) ||
            error.starts_with(settings_test::kCannotCreateFile + File1()))
            << error;
      } else {
        // Short and interrupted calls are taken up again; a failure the
        // save may ignore (closing the file it read, removing a stale
        // temporary file) changes nothing either.
        EXPECT_EQ(error, "");
        EXPECT_EQ(state, "the new file");
      }
      if (call != seam::Call::kUnlinkat) {
        EXPECT_EQ(TemporaryFilesIn(Folder1()), std::vector<std::string>{});
      }
      SettingsLocation location{File1(), false};
      SaveSettings(StartUpValues(), location);
      EXPECT_TRUE(Contents(File1()) == new_text);
      EXPECT_EQ(TemporaryFilesIn(Folder1()), std::vector<std::string>{});
    }
    EXPECT_TRUE(finished);
    // The seam reached the calls that matter.
    for (const seam::Call call : {seam::Call::kRead, seam::Call::kWrite}) {
      EXPECT_TRUE(faulted_kinds[static_cast<int>(call)])
          << seam::kCallNames[static_cast<int>(call)];
    }
    if (kind == seam::Fault::kFail) {
      for (const seam::Call call : {seam::Call::kFsync, seam::Call::kClose,
                                    seam::Call::kRename, seam::Call::kFchmod}) {
        EXPECT_TRUE(faulted_kinds[static_cast<int>(call)])
            << seam::kCallNames[static_cast<int>(call)];
      }
    }
  }
  std::printf("[   INFO   ] %d faults injected\n", injected);
}

// The order that makes a save survive a power loss: the new text is on the
// disk before it takes the file's name, and the name change is flushed.
TEST_F(SaveFaultsTest, NewTextReachesTheDiskBeforeItTakesTheName) {
  MakeFolder(Folder1());
  WriteWholeFile(File1(), LargeOldText());
  SaveWithFault(File1(), seam::Fault::kFail, -1);  // records only
  const std::vector<seam::Seen> log = seam::log;

  int rename = -1;
  for (int i = 0; i < static_cast<int>(log.size()); ++i) {
    if (log[i].call == seam::Call::kRename) rename = i;
  }
  ASSERT_GE(rename, 0);
  EXPECT_TRUE(IsTemporaryFileName(
      fs::path(log[rename].path).filename().string(), "QLM.ini"));
  int temporary_fd = -1;
  for (int i = rename - 1; i >= 0 && temporary_fd < 0; --i) {
    if (log[i].call == seam::Call::kWrite) temporary_fd = log[i].fd;
  }
  ASSERT_GE(temporary_fd, 0);
  int last_write = -1, synced = -1, closed = -1;
  for (int i = 0; i < rename; ++i) {
    if (log[i].fd != temporary_fd) continue;
    if (log[i].call == seam::Call::kWrite) last_write = i;
    if (log[i].call == seam::Call::kFsync) synced = i;
    if (log[i].call == seam::Call::kClose) closed = i;
  }
  EXPECT_LT(last_write, synced);
  EXPECT_LT(synced, closed);
  bool folder_synced = false;
  for (int i = rename + 1; i < static_cast<int>(log.size()); ++i) {
    folder_synced |= log[i].call == seam::Call::kFsync;
  }
  EXPECT_TRUE(folder_synced);
}

// A file with a second name (a hard link) is written in place, so that both
// names keep leading to it. Killed at any step, such a save leaves the old
// text, the new one, or the complete new text beside the file, from which
// the next save finishes it.
TEST_F(SaveFaultsTest, HardLinkedFileIsWrittenInPlaceAndACutShortSaveFinished) {
  MakeFolder(Folder1());
  const std::string other_name = root() + "/QLM-link.ini";
  const std::string old_text = LargeOldText();
  const std::string new_text = ApplySave(old_text, StartUpValues());
  const std::string copy = InPlaceCopyPath(File1());
  const auto prepare = [&] {
    fs::remove(File1());
    fs::remove(other_name);
    fs::remove(copy);
    WriteWholeFile(File1(), old_text);
    fs::create_hard_link(File1(), other_name);
  };
  prepare();
  ASSERT_EQ(SaveWithFault(File1(), seam::Fault::kFail, -1), "");
  const std::vector<seam::Seen> calls = seam::log;
  EXPECT_EQ(Contents(other_name), new_text);
  EXPECT_TRUE(fs::equivalent(File1(), other_name));
  EXPECT_FALSE(fs::exists(copy));

  int finished_from_copy = 0;
  for (std::size_t at = 0; at < calls.size(); ++at) {
    SCOPED_TRACE("killed before call " + std::to_string(at) + ", " +
                 seam::kCallNames[static_cast<int>(calls[at].call)]);
    prepare();
    ASSERT_NO_FATAL_FAILURE(KillSaveBeforeCall(File1(), at));

    EXPECT_TRUE(fs::equivalent(File1(), other_name));
    if (fs::exists(copy)) {
      // Cut short while the file was written: the new text is there whole.
      EXPECT_EQ(Contents(copy), new_text);
      FinishInterruptedSave(File1());
      ++finished_from_copy;
      EXPECT_EQ(Contents(other_name), new_text);
    } else {
      const std::string state =
          Describe(Contents(other_name), old_text, new_text);
      EXPECT_TRUE(state == "the old file" || state == "the new file") << state;
    }
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_TRUE(fs::equivalent(File1(), other_name));
  }
  EXPECT_GT(finished_from_copy, 0);
}

// A link planted under the name of an interrupted save's copy (in a shared
// folder, by another user) is no save's: the file is not finished from what
// it leads to, and neither the link nor its target is touched.
TEST_F(SaveFaultsTest, PlantedLinkAsTheInPlaceCopyIsLeftAlone) {
  MakeFolder(Folder1());
  const std::string old_text = "[Video]\r\nFullscreen=0\r\n";
  WriteWholeFile(File1(), old_text);
  const std::string secret = root() + "/secret.txt";
  WriteWholeFile(secret, "not settings\n");
  const std::string copy = InPlaceCopyPath(File1());
  fs::create_symlink(secret, copy);

  FinishInterruptedSave(File1());

  EXPECT_EQ(Contents(File1()), old_text);
  EXPECT_TRUE(fs::is_symlink(copy));
  EXPECT_EQ(Contents(secret), "not settings\n");
}

// Runs `save` in a child process as the user nobody, for whom permissions
// count as they do for a player; ends with 0 when the save failed with a
// message that starts with `expected`.
void ExpectSaveAsNobodyFails(const std::string& path,
                             const std::string& expected) {
  const auto save = [&] {
    if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
      _exit(2);
    }
    SettingsLocation location{path, false};
    try {
      SaveSettings(StartUpValues(), location);
    } catch (const FileError& error) {
      if (std::string(error.what()).starts_with(expected)) _exit(0);
      std::fprintf(stderr, "save error: '%s'\n", error.what());
      _exit(1);
    }
    std::fprintf(stderr, "the save succeeded\n");
    _exit(1);
  };
  EXPECT_EXIT(save(), ::testing::ExitedWithCode(0), "");
}

TEST_F(SaveFaultsTest, ReadOnlyFolderKeepsTheFileAsItWas) {
  // The file may be written, but no new file may be made beside it: a
  // replacement cannot be put in place, and writing in place could leave a
  // mix, so the save fails.
  const std::string old_text = "[Video]\r\nFullscreen=1\r\n";
  MakeFolder(Folder1());
  WriteWholeFile(File1(), old_text);
  ASSERT_EQ(chmod(root().c_str(), 0755), 0);
  if (geteuid() == 0) {
    ASSERT_EQ(chown(File1().c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(chown(Folder1().c_str(), kNobody, kNobody), 0);
  }
  ASSERT_EQ(chmod(Folder1().c_str(), 0555), 0);

  ExpectSaveAsNobodyFails(File1(),
                          settings_test::kCannotCreateFile + File1() + ": ");

  ASSERT_EQ(chmod(Folder1().c_str(), 0755), 0);
  EXPECT_EQ(ReadWholeFile(File1()), old_text);
  EXPECT_EQ(TemporaryFilesIn(Folder1()), std::vector<std::string>{});
}

// What may stand where the settings file was found, besides a plain file.
TEST_F(SaveFaultsTest, LinksAndSpecialFilesAreFollowedOrRefused) {
  MakeFolder(Folder1());
  const std::string target = root() + "/target.ini";
  const std::string fifo = root() + "/fifo";
  const std::string old_text = "[Mods]\r\nkeep=1\r\n";
  const std::string new_text = ApplySave(old_text, StartUpValues());
  struct Case {
    const char* what;
    std::function<void()> make;
    std::string error;  // the start of the error, or "" for a save
    std::string written;
    std::string expected;
  };
  const Case cases[] = {
      {"a link to a file that does not exist yet: the file is made",
       [&] { fs::create_symlink(target, File1()); }, "", target,
       ApplySave("", StartUpValues())},
      {"a chain of links",
       [&] {
         WriteWholeFile(target, old_text);
         fs::create_symlink(target, root() + "/second");
         fs::create_symlink(root() + "/second", File1());
       },
       "", target, new_text},
      {"a loop of links",
       [&] {
         fs::create_symlink(File1(), root() + "/second");
         fs::create_symlink(root() + "/second", File1());
       },
       settings_test::kUnableToWriteTo + File1() + ": ", "", ""},
      {"a link to a read-only file",
       [&] {
         WriteWholeFile(target, old_text);
         fs::permissions(target, fs::perms::owner_read);
         fs::create_symlink(target, File1());
       },
       settings_test::kUnableToWriteTo + target, target, old_text},
      {"a FIFO, where a reader of it would wait forever",
       [&] { ASSERT_EQ(mkfifo(File1().c_str(), 0600), 0); },
       settings_test::kUnableToWriteTo + File1(), "", ""},
      {"a link to a FIFO",
       [&] {
         ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
         fs::create_symlink(fifo, File1());
       },
       settings_test::kUnableToWriteTo + fifo, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& path : {File1(), target, root() + "/second", fifo})
      fs::remove(path);
    c.make();
    const fs::file_status before = fs::symlink_status(File1());

    SettingsLocation location{File1(), false};
    std::string error;
    try {
      SaveSettings(StartUpValues(), location);
    } catch (const FileError& e) {
      error = e.what();
    }

    if (c.error.empty()) {
      EXPECT_EQ(error, "");
    } else {
      EXPECT_TRUE(error.starts_with(c.error)) << error;
    }
    EXPECT_EQ(fs::symlink_status(File1()).type(), before.type());
    if (!c.written.empty()) {
      EXPECT_EQ(ReadWholeFile(c.written), c.expected);
    }
    EXPECT_EQ(LeftOverTemporaryFiles(Folder1()), std::vector<std::string>{});
    EXPECT_EQ(LeftOverTemporaryFiles(root()), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace qlm
