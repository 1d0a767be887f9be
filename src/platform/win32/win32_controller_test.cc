// The game's numbering of XInput's buttons, the real controller reading on a
// machine without a pad, and the reading through SDL2 with stand-in
// SDL2.dlls (win32_sdl_fake.cc), built in folders beside this program.
#include "platform/win32/win32_controller.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <system_error>

namespace qlm {
namespace {

struct ButtonCase {
  std::uint16_t xinput;
  int game_button;
  const char* name;
};

TEST(GameButtonsOfXInputTest, NumbersEachButtonAsTheGameDoes) {
  // XInput's documented bit values; Guide is the one its Ex export adds.
  const ButtonCase cases[] = {
      {0x1000, 0, "A"},
      {0x2000, 1, "B"},
      {0x4000, 2, "X"},
      {0x8000, 3, "Y"},
      {0x0020, 4, "Back"},
      {0x0400, 5, "Guide"},
      {0x0010, 6, "Start"},
      {0x0040, 7, "left stick"},
      {0x0080, 8, "right stick"},
      {0x0100, 9, "left shoulder"},
      {0x0200, 10, "right shoulder"},
      {0x0001, 11, "D-pad up"},
      {0x0002, 12, "D-pad down"},
      {0x0004, 13, "D-pad left"},
      {0x0008, 14, "D-pad right"},
  };
  for (const ButtonCase& button : cases) {
    EXPECT_EQ(GameButtonsOfXInput(button.xinput), 1u << button.game_button)
        << button.name;
  }
}

TEST(GameButtonsOfXInputTest, CombinesHeldButtonsAndIgnoresUnusedBits) {
  EXPECT_EQ(GameButtonsOfXInput(0), 0u);
  EXPECT_EQ(GameButtonsOfXInput(0x0800), 0u);  // no button has this bit
  EXPECT_EQ(GameButtonsOfXInput(0x1000 | 0x0010 | 0x0008),
            (1u << 0) | (1u << 6) | (1u << 14));
  EXPECT_EQ(GameButtonsOfXInput(0xFFFF), 0x7FFFu);
}

// No pad is connected where the tests run; loading XInput and asking all
// four slots must come out as no button, twice over.
TEST(XInputControllerTest, HoldsNoButtonWithoutAPad) {
  XInputController controller;
  EXPECT_EQ(controller.HeldButtons(), 0u);
  EXPECT_EQ(controller.HeldButtons(), 0u);
}

namespace fs = std::filesystem;

constexpr std::uint32_t Bit(int button) { return std::uint32_t{1} << button; }

fs::path ProgramFolder() {
  wchar_t self[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
  return fs::path(std::wstring(self, length)).parent_path();
}

// The stand-in that has every function the reading calls.
fs::path FakeSdl() { return ProgramFolder() / "win32_sdl_fake" / "SDL2.dll"; }

// The stand-in that lacks SDL_JoystickGetButton.
fs::path IncompleteFakeSdl() {
  return ProgramFolder() / "win32_sdl_fake_incomplete" / "SDL2.dll";
}

bool Loaded(const fs::path& library) {
  return GetModuleHandleW(library.c_str()) != nullptr;
}

// The devices the stand-ins report from their next update on (the format is
// described in win32_sdl_fake.cc).
void PlugIn(const char* devices) {
  SetEnvironmentVariableA("QLM_FAKE_SDL_DEVICES", devices);
}

class SdlControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(FakeSdl())) << FakeSdl();
    ASSERT_TRUE(fs::exists(IncompleteFakeSdl())) << IncompleteFakeSdl();
  }
  void TearDown() override { PlugIn(nullptr); }
};

struct DevicesCase {
  const char* what;
  const char* devices;
  std::uint32_t held;
};

TEST_F(SdlControllerTest, ReadsTheFirstGameControllerElseTheFirstJoystick) {
  const DevicesCase cases[] = {
      {"a game controller, by SDL's numbers", "c7,12", Bit(7) | Bit(12)},
      {"its extra buttons up to 20", "c0,14,20", Bit(0) | Bit(14) | Bit(20)},
      {"a joystick SDL has no mapping for, by its raw numbers", "j3,20,23",
       Bit(3) | Bit(20) | Bit(23)},
      {"a game controller before a joystick listed first", "j1;c6", Bit(6)},
      {"the first of two joysticks", "j1;j2", Bit(1)},
      {"a game controller holding nothing", "c", 0},
      {"no device, so XInput, without a pad", "", 0},
  };
  for (const DevicesCase& c : cases) {
    SCOPED_TRACE(c.what);
    PlugIn(c.devices);
    XInputController controller(FakeSdl().wstring());
    EXPECT_EQ(controller.HeldButtons(), c.held);
  }
}

// Devices come and go between reads, and nothing is left open after one.
TEST_F(SdlControllerTest, LooksForDevicesAgainAtEachRead) {
  XInputController controller(FakeSdl().wstring());
  const DevicesCase reads[] = {
      {"nothing plugged in yet", "", 0},
      {"a game controller plugged in", "c7,12", Bit(7) | Bit(12)},
      {"its buttons changed", "c1", Bit(1)},
      {"a joystick in its place", "j9", Bit(9)},
      {"everything unplugged", "", 0},
  };
  for (const DevicesCase& read : reads) {
    SCOPED_TRACE(read.what);
    PlugIn(read.devices);
    EXPECT_EQ(controller.HeldButtons(), read.held);
    const HMODULE sdl = GetModuleHandleW(FakeSdl().c_str());
    ASSERT_NE(sdl, nullptr);
    const auto open_devices =
        reinterpret_cast<int (*)()>(reinterpret_cast<void (*)()>(
            GetProcAddress(sdl, "QlmFakeSdlOpenDevices")));
    ASSERT_NE(open_devices, nullptr);
    EXPECT_EQ(open_devices(), 0);
  }
}

TEST_F(SdlControllerTest, LoadsSdlAtTheFirstReadAndReleasesItWhenDone) {
  PlugIn("c7");
  {
    XInputController controller(FakeSdl().wstring());
    EXPECT_FALSE(Loaded(FakeSdl()));
    EXPECT_EQ(controller.HeldButtons(), Bit(7));
    EXPECT_TRUE(Loaded(FakeSdl()));
  }
  EXPECT_FALSE(Loaded(FakeSdl()));
}

// Each of these SDLs would report the buttons if it were read, yet XInput,
// which sees no pad here, is read instead.
TEST_F(SdlControllerTest, FallsBackToXInputWithoutAUsableSdl) {
  struct FallbackCase {
    const char* what;
    fs::path library;
    const char* devices;
  };
  const FallbackCase cases[] = {
      {"a DLL lacking a function", IncompleteFakeSdl(), "c7,12"},
      {"no DLL", ProgramFolder() / "no_such_folder" / "SDL2.dll", "c7,12"},
      {"SDL failing to start", FakeSdl(), "init-fails"},
  };
  for (const FallbackCase& c : cases) {
    SCOPED_TRACE(c.what);
    PlugIn(c.devices);
    XInputController controller(c.library.wstring());
    EXPECT_EQ(controller.HeldButtons(), 0u);
    // Once given up on, SDL is not asked again, even with a device there.
    PlugIn("c7,12");
    EXPECT_EQ(controller.HeldButtons(), 0u);
    EXPECT_FALSE(Loaded(c.library));
  }
}

// Restores the working folder when the test ends, however it ends.
class WorkingFolder {
 public:
  explicit WorkingFolder(const fs::path& folder)
      : previous_(fs::current_path()) {
    fs::current_path(folder);
  }
  ~WorkingFolder() { fs::current_path(previous_); }
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;

 private:
  fs::path previous_;
};

// A copy of a file that removes it again, however the test ends.
class CopiedFile {
 public:
  CopiedFile(const fs::path& from, const fs::path& to) : path_(to) {
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
  }
  ~CopiedFile() {
    std::error_code ignored;
    fs::remove(path_, ignored);
  }
  CopiedFile(const CopiedFile&) = delete;
  CopiedFile& operator=(const CopiedFile&) = delete;

 private:
  fs::path path_;
};

TEST_F(SdlControllerTest, FindsSdlBesideTheProgram) {
  PlugIn("c7,12");
  const CopiedFile beside(FakeSdl(), ProgramFolder() / "SDL2.dll");
  XInputController controller;
  EXPECT_EQ(controller.HeldButtons(), Bit(7) | Bit(12));
}

// An SDL2.dll in the working folder, where a download may have left one,
// is never run; the default search finds none beside this program.
TEST_F(SdlControllerTest, NeverLoadsSdlFromTheWorkingFolder) {
  PlugIn("c7,12");
  WorkingFolder planted(FakeSdl().parent_path());
  // The plain search of LoadLibraryW would take it.
  const HMODULE found = LoadLibraryW(L"SDL2.dll");
  ASSERT_NE(found, nullptr);
  FreeLibrary(found);
  ASSERT_FALSE(Loaded(FakeSdl()));

  XInputController controller;
  EXPECT_EQ(controller.HeldButtons(), 0u);
  EXPECT_FALSE(Loaded(FakeSdl()));
}

}  // namespace
}  // namespace qlm
