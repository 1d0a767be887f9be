// Reading a file in pieces must see the same lines as reading it whole,
// wherever the piece boundaries fall.
#include "settings/file_lines.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <string>
#include <vector>

#include "settings/file_error.h"
#include "settings/settings_reader.h"
#include "settings/settings_saver.h"
#include "settings/settings_test_support.h"

namespace qlm {
namespace {

using namespace std::string_literals;
using settings_test::ReadWholeFile;
using settings_test::StartUpValues;
using settings_test::WriteWholeFile;

// Records what a visitor is handed, checking that the lines handed since
// the last EndOfBuffer are still intact when it comes.
class Recorder : public LineVisitor {
 public:
  void Bom(std::string_view bom) override {
    record_ += "BOM(" + std::string(bom) + ")";
  }
  void Line(const TextLine& line) override {
    // The TextLine is kept as handed over, still referring to the reader's buffer, while copies_
    // owns the same bytes, so a buffer changed too early shows up as a difference between the two.
    pending_.push_back(line);
    copies_.push_back(std::string(line.text) + std::string(line.end));
  }
  // Visit calls this before it moves the unread rest over the lines just handed out. The brackets
  // make line breaks part of the record: a CR LF wrongly split gives two bracketed entries instead
  // of one.
  void EndOfBuffer() override {
    for (std::size_t i = 0; i < pending_.size(); ++i) {
      const std::string now =
          std::string(pending_[i].text) + std::string(pending_[i].end);
      EXPECT_EQ(now, copies_[i]) << "a line changed before EndOfBuffer";
      record_ += "[" + copies_[i] + "]";
    }
    pending_.clear();
    copies_.clear();
  }
  std::string record() {
    // Flushes lines still pending; after an earlier EndOfBuffer this adds nothing, since both
    // vectors are then empty. The text visited must still be alive here.
    EndOfBuffer();
    return record_;
  }

 private:
  std::string record_;
  std::vector<TextLine> pending_;
  std::vector<std::string> copies_;
};

class FileLinesTest : public settings_test::SettingsFolderTest {};

TEST_F(FileLinesTest, PiecesGiveTheSameLinesAsTheWholeText) {
  constexpr std::size_t kPiece = FileLineSource::kPieceSize;
  // The 7 is the length of "[Video]": 7 + (1048576 - 8) = 1048575 bytes, so the line end that
  // follows starts on the last byte of the first full piece.
  const std::string filler(kPiece - 1 - 7, 'f');
  struct Case {
    const char* what;
    std::string text;
  };
  // The long line holds 3145733 bytes, so the buffer has to double twice, from 1 MiB to 4 MiB. The
  // s suffix keeps the NUL inside the last value, where a plain literal would end.
  const Case cases[] = {
      {"empty", ""},
      {"a partial byte-order mark", "\xEF\xBB"},
      {"a byte-order mark alone", "\xEF\xBB\xBF"},
      {"a byte-order mark and lines", "\xEF\xBB\xBF[Video]\r\nx=1"},
      {"CR LF split by the boundary",
       "[Video]" + filler + "\r\nWindowWidth=1\r\n"},
      {"a lone CR at the boundary", "[Video]" + filler + "\rWindowWidth=1\n"},
      {"a CR as the last byte", "[Video]" + filler + "\r"},
      {"a line longer than three pieces",
       "[Video]\r\n" + std::string(3 * kPiece + 5, 'x') + "\r\nk=\0v\n"s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = root() + "/lines.ini";
    WriteWholeFile(path, c.text);
    Recorder whole;
    VisitLines(c.text, whole);
    Recorder pieces;
    FileLineSource(path).Visit(pieces);
    // Comparing inside EXPECT_TRUE keeps megabytes of text out of a failure message.
    EXPECT_TRUE(pieces.record() == whole.record());

    EXPECT_EQ(ReadSettingsFile(path).window_width,
              ParseSettings(c.text).window_width);
    SettingsLocation location{path, false};
    // The save rewrites the file, so it has to come after the reads above; ApplySave on the whole
    // text gives the bytes expected.
    SaveSettings(StartUpValues(), location);
    EXPECT_TRUE(ReadWholeFile(path) == ApplySave(c.text, StartUpValues()));
  }
}

TEST_F(FileLinesTest, RefusesWhatIsNoRegularFile) {
  std::vector<std::string> paths = {root(), root() + "/absent"};
#ifndef _WIN32
  // Nothing ever writes to this FIFO, so an open that waited for a writer would hang the test
  // instead of failing it.
  const std::string fifo = root() + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  paths.push_back(fifo);
#endif
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    try {
      FileLineSource source(path);
      ADD_FAILURE() << "opened";
    } catch (const FileError& error) {
      // The whole message is compared, so nothing may follow the path.
      EXPECT_EQ(std::string(error.what()),
                settings_test::kCannotOpenFile + path);
    }
  }
}

class ReadSettingsFileTest : public settings_test::SettingsFolderTest {};

TEST_F(ReadSettingsFileTest, NamesThePathItCannotRead) {
  const std::string file = root() + "/QLM.ini";
  settings_test::WriteWholeFile(file, "[Video]\r\nWindowWidth=1366\r\n");
  EXPECT_EQ(ReadSettingsFile(file).window_width, "1366");

  for (const std::string& path : {root() + "/absent.ini", root()}) {
    SCOPED_TRACE(path);
    try {
      ReadSettingsFile(path);
      ADD_FAILURE() << "no error";
    } catch (const FileError& error) {
      EXPECT_EQ(std::string(error.what()),
                settings_test::kCannotOpenFile + path);
    }
  }
}

}  // namespace
}  // namespace qlm
