// A stand-in SDL2.dll for the Windows controller tests: exports the SDL2
// functions the controller reading calls, with SDL2's ABI (cdecl, int-sized
// SDL_bool and enumerations), and reports the devices described by the
// environment variable QLM_FAKE_SDL_DEVICES as of the last update:
//
//   devices separated by ';', each 'c' (a game controller) or 'j' (a joystick
//   SDL has no mapping for) followed by the buttons held, separated by ','
//   e.g. "j1;c7,12": a joystick holding button 1, then a game controller
//   holding 7 and 12. "init-fails" makes SDL_InitSubSystem fail.
//
// Like SDL on Windows, it notices devices plugged in or out only at
// SDL_JoystickUpdate (or SDL_GameControllerUpdate), and an opened device
// reports buttons only once an update has read its state.
//
// Built with QLM_FAKE_SDL_WITHOUT_JOYSTICK_BUTTONS, it lacks
// SDL_JoystickGetButton, as a DLL of another library named SDL2.dll would.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#define QLM_FAKE_SDL_EXPORT extern "C" __declspec(dllexport)

namespace {

// SDL2's values, spelt out here rather than shared with the reader, so that
// a wrong value there shows as a failing test.
constexpr std::uint32_t kInitJoystick = 0x200;
constexpr std::uint32_t kInitGameController = 0x2000;
constexpr int kControllerButtons = 21;  // A 0 ... touchpad 20
constexpr int kJoystickButtons = 24;    // what the fake joysticks have

constexpr int kMaxDevices = 8;

struct Device {
  bool controller;
  std::uint32_t held;
};

// An opened device: the handle SDL returns.
struct Opened {
  bool in_use;
  bool controller;
  int index;
  bool updated;  // an update has read its state since it was opened
  std::uint32_t held;
};

bool joysticks_started = false;
bool controllers_started = false;
Device devices[kMaxDevices];
int device_count = 0;
Opened opened[kMaxDevices];

// Reads the devices plugged in now; false when SDL is to fail to start.
bool ReadDevices() {
  device_count = 0;
  char text[256] = {};
  const DWORD length =
      GetEnvironmentVariableA("QLM_FAKE_SDL_DEVICES", text, sizeof(text));
  if (length == 0 || length >= sizeof(text)) return true;
  if (std::strcmp(text, "init-fails") == 0) return false;
  const char* at = text;
  while (*at != '\0' && device_count < kMaxDevices) {
    Device& device = devices[device_count++];
    device.controller = *at == 'c';
    device.held = 0;
    ++at;
    while (*at != '\0' && *at != ';') {
      char* end = nullptr;
      const long button = std::strtol(at, &end, 10);
      if (end == at) {
        ++at;
        continue;
      }
      if (button >= 0 && button < 32) device.held |= std::uint32_t{1} << button;
      at = end;
    }
    if (*at == ';') ++at;
  }
  return true;
}

void Update() {
  if (!joysticks_started) return;
  ReadDevices();
  for (Opened& device : opened) {
    if (!device.in_use) continue;
    device.updated = true;
    device.held = device.index < device_count ? devices[device.index].held : 0;
  }
}

Opened* Open(int index, bool controller) {
  if (!joysticks_started || index < 0 || index >= device_count) return nullptr;
  for (Opened& device : opened) {
    if (device.in_use) continue;
    device = Opened{true, controller, index, false, 0};
    return &device;
  }
  return nullptr;
}

bool Held(const Opened* device, int button, int count) {
  return device != nullptr && device->in_use && device->updated &&
         button >= 0 && button < count && ((device->held >> button) & 1u);
}

}  // namespace

QLM_FAKE_SDL_EXPORT int SDL_SetHint(const char*, const char*) { return 1; }

QLM_FAKE_SDL_EXPORT int SDL_InitSubSystem(std::uint32_t flags) {
  if (!ReadDevices()) return -1;
  if ((flags & (kInitJoystick | kInitGameController)) != 0) {
    joysticks_started = true;
  }
  if ((flags & kInitGameController) != 0) controllers_started = true;
  return 0;
}

QLM_FAKE_SDL_EXPORT void SDL_QuitSubSystem(std::uint32_t flags) {
  if ((flags & kInitGameController) != 0) controllers_started = false;
  if ((flags & (kInitJoystick | kInitGameController)) != 0) {
    joysticks_started = false;
  }
}

QLM_FAKE_SDL_EXPORT int SDL_NumJoysticks() {
  return joysticks_started ? device_count : 0;
}

QLM_FAKE_SDL_EXPORT int SDL_IsGameController(int index) {
  return controllers_started && index >= 0 && index < device_count &&
         devices[index].controller;
}

QLM_FAKE_SDL_EXPORT void* SDL_GameControllerOpen(int index) {
  if (!SDL_IsGameController(index)) return nullptr;
  return Open(index, true);
}

QLM_FAKE_SDL_EXPORT std::uint8_t SDL_GameControllerGetButton(void* handle,
                                                             int button) {
  const auto* device = static_cast<const Opened*>(handle);
  return device != nullptr && device->controller &&
         Held(device, button, kControllerButtons);
}

QLM_FAKE_SDL_EXPORT void SDL_GameControllerClose(void* handle) {
  if (handle != nullptr) static_cast<Opened*>(handle)->in_use = false;
}

QLM_FAKE_SDL_EXPORT int SDL_GameControllerEventState(int state) {
  return state;
}

QLM_FAKE_SDL_EXPORT void SDL_GameControllerUpdate() { Update(); }

QLM_FAKE_SDL_EXPORT void* SDL_JoystickOpen(int index) {
  return Open(index, false);
}

QLM_FAKE_SDL_EXPORT int SDL_JoystickNumButtons(void* handle) {
  return handle != nullptr ? kJoystickButtons : -1;
}

#ifndef QLM_FAKE_SDL_WITHOUT_JOYSTICK_BUTTONS
QLM_FAKE_SDL_EXPORT std::uint8_t SDL_JoystickGetButton(void* handle,
                                                       int button) {
  return Held(static_cast<const Opened*>(handle), button, kJoystickButtons);
}
#endif

QLM_FAKE_SDL_EXPORT void SDL_JoystickClose(void* handle) {
  if (handle != nullptr) static_cast<Opened*>(handle)->in_use = false;
}

QLM_FAKE_SDL_EXPORT int SDL_JoystickEventState(int state) { return state; }

QLM_FAKE_SDL_EXPORT void SDL_JoystickUpdate() { Update(); }

// Not SDL's: how many devices are open now, for the tests to check that a
// read leaves none open.
QLM_FAKE_SDL_EXPORT int QlmFakeSdlOpenDevices() {
  int count = 0;
  for (const Opened& device : opened) count += device.in_use ? 1 : 0;
  return count;
}
