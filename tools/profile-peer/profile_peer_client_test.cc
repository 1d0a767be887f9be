// What the profile peer reports for small files: these tests pin down the
// round trip through the client, the program and Wine (in the Windows build,
// the process's own calls), so that a failure in a comparison with our reader
// points at the reader and not at the harness.
#include "profile-peer/profile_peer_client.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "settings/portable_test_support.h"

namespace qlm::peer {

// Names the bytes of an entry in gtest's messages.
void PrintTo(const ProfilePeer::Entry& entry, std::ostream* out) {
  *out << "{" << ::testing::PrintToString(entry.section) << ", "
       << ::testing::PrintToString(entry.key) << ", "
       << ::testing::PrintToString(entry.value) << "}";
}

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Entry = ProfilePeer::Entry;
using settings_test::PathOf;

class ProfilePeerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = settings_test::MakeFreshFolder("qlm-peer-test-");
    ASSERT_FALSE(folder_.empty());
  }

  void TearDown() override {
    if (!folder_.empty()) std::filesystem::remove_all(PathOf(folder_));
  }

  // Writes `bytes` to a file of a name not used before (Wine keeps what it
  // has read by file name) and has the peer read it.
  std::string UseNewFile(std::string_view bytes) {
    const std::string path =
        folder_ + "/profile-" + std::to_string(++files_made_) + ".ini";
    settings_test::WriteWholeFile(path, bytes);
    peer_.UseFile(path);
    return path;
  }

  ProfilePeer peer_;
  std::string folder_;
  int files_made_ = 0;
};

TEST_F(ProfilePeerTest, ReadsTheValueOfAKey) {
  UseNewFile("[Video]\r\nWindowWidth = 1600\r\nWindowHeight=900\r\n");
  EXPECT_EQ(peer_.String("Video", "WindowWidth"), "1600");
  EXPECT_EQ(peer_.String("Video", "WindowHeight"), "900");
  // Names match in any letter case.
  EXPECT_EQ(peer_.String("VIDEO", "windowwidth"), "1600");
}

TEST_F(ProfilePeerTest, AnswersAboutTheFileLastNamed) {
  const std::string first = UseNewFile("[Video]\r\nWindowWidth=800\r\n");
  UseNewFile("[Video]\r\nWindowWidth=1024\r\n");
  EXPECT_EQ(peer_.String("Video", "WindowWidth"), "1024");
  peer_.UseFile(first);
  EXPECT_EQ(peer_.String("Video", "WindowWidth"), "800");
  peer_.UseFile(folder_ + "/missing.ini");
  EXPECT_EQ(peer_.String("Video", "WindowWidth"), std::nullopt);
}

TEST_F(ProfilePeerTest, TellsAMissingKeyFromAnEmptyValue) {
  UseNewFile("[Video]\r\nWindowWidth=\r\nFullscreen=1\r\n[Other]\r\n");
  EXPECT_EQ(peer_.String("Video", "WindowWidth"), "");
  EXPECT_EQ(peer_.String("Video", "WindowHeight"), std::nullopt);
  EXPECT_EQ(peer_.String("Other", "Fullscreen"), std::nullopt);
  EXPECT_EQ(peer_.String("Missing", "Fullscreen"), std::nullopt);
}

TEST_F(ProfilePeerTest, ReadsTheLeadingNumberOrGivesTheDefault) {
  UseNewFile(
      "[Video]\r\nFullscreen=1\r\nWord=abc\r\nMixed=12abc\r\n"
      "Negative=-12\r\n");
  EXPECT_EQ(peer_.Int("Video", "Fullscreen", 7), 1u);
  EXPECT_EQ(peer_.Int("Video", "Mixed", 7), 12u);
  // A value that is there but not a number reads as 0, not as the default.
  EXPECT_EQ(peer_.Int("Video", "Word", 7), 0u);
  // The call returns a UINT: negative numbers come back as their bits.
  EXPECT_EQ(peer_.Int("Video", "Negative", 7), static_cast<unsigned>(-12));
  EXPECT_EQ(peer_.Int("Video", "Missing", 7), 7u);
  EXPECT_EQ(peer_.Int("Video", "Missing", -5), static_cast<unsigned>(-5));
}

TEST_F(ProfilePeerTest, ListsTheLinesOfASection) {
  UseNewFile(
      "[Keyboard]\r\n Left = 1 \r\nRight=2\r\nbare\r\n"
      "[Joystick]\r\nLeft=13\r\n");
  // Each key comes back as name=value without the blanks around them; a
  // line without '=' comes back as it is.
  EXPECT_THAT(peer_.Section("keyboard"),
              ElementsAre("Left=1", "Right=2", "bare"));
  EXPECT_THAT(peer_.Section("Joystick"), ElementsAre("Left=13"));
  EXPECT_THAT(peer_.Section("Video"), IsEmpty());
}

TEST_F(ProfilePeerTest, DumpsEveryKeyWithItsValue) {
  UseNewFile(
      "[Video]\r\nWindowWidth=800\r\nbare\r\nEmpty=\r\n"
      "[Keyboard]\r\nLeft=1\r\n[Language]\r\n");
  // The listing of a section's keys leaves out a line without '=', which has
  // no value to read either.
  EXPECT_THAT(peer_.Dump(), ElementsAre(Entry{"Video", "WindowWidth", "800"},
                                        Entry{"Video", "Empty", ""},
                                        Entry{"Keyboard", "Left", "1"}));
}

TEST_F(ProfilePeerTest, CarriesEveryByteBothWays) {
  UseNewFile(
      "[Text]\r\nTab=a\tb\xE9\r\nPath=C:\\Games\\x41\r\ncl\xE9="
      "\x7F\x80\xFF\r\n");
  EXPECT_EQ(peer_.String("Text", "Tab"), "a\tb\xE9");
  EXPECT_EQ(peer_.String("Text", "Path"), "C:\\Games\\x41");
  EXPECT_EQ(peer_.String("Text", "cl\xE9"), "\x7F\x80\xFF");
  EXPECT_THAT(peer_.Section("Text"),
              ElementsAre("Tab=a\tb\xE9", "Path=C:\\Games\\x41",
                          "cl\xE9=\x7F\x80\xFF"));
  EXPECT_THAT(peer_.Dump(),
              ElementsAre(Entry{"Text", "Tab", "a\tb\xE9"},
                          Entry{"Text", "Path", "C:\\Games\\x41"},
                          Entry{"Text", "cl\xE9", "\x7F\x80\xFF"}));
}

TEST_F(ProfilePeerTest, RefusesANulByteAndGoesOnAnswering) {
  UseNewFile("[Video]\r\nWindowWidth=800\r\n");
  using namespace std::string_view_literals;
  EXPECT_THROW(peer_.String("Video"sv, "Window\0Width"sv),
               std::invalid_argument);
  EXPECT_EQ(peer_.String("Video", "WindowWidth"), "800");
}

}  // namespace
}  // namespace qlm::peer
