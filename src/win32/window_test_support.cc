/*
 * Helps tests drive the launcher's window and the message boxes it opens on the test's own thread.
 * RunUntil runs the window's loop while a timer polls a condition, and BoxAnswerer uses another
 * timer to record each open box and press its OK button. Timer procedures get no pointer of the
 * caller's, so both find their state through file-wide pointers and depend on messages being
 * dispatched. HeldKey sends keyboard input.
 */
#include "win32/window_test_support.h"

#include <utility>

#include "platform/win32/win32_wide_text.h"

namespace qlm::window_test {
namespace {

constexpr wchar_t kLaunchersBoxClass[] = L"QuillmoorMessageBox";
constexpr wchar_t kSystemBoxClass[] = L"#32770";

// Wine's ntdll exports this function and that of Windows does not.
bool UnderWine() {
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version");
}

std::string ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return Narrow(name);
}

BOOL CALLBACK AddIfBox(HWND window, LPARAM boxes) {
  const std::wstring name = Widen(ClassOf(window));
  if ((name == kLaunchersBoxClass || name == kSystemBoxClass) &&
      IsWindowVisible(window)) {
    reinterpret_cast<std::vector<HWND>*>(boxes)->push_back(window);
  }
  return TRUE;
}

BOOL CALLBACK NoteStatic(HWND child, LPARAM seen) {
  auto& box = *reinterpret_cast<SeenBox*>(seen);
  if (ClassOf(child) != "Static" && ClassOf(child) != "STATIC") return TRUE;
  const LONG_PTR style = GetWindowLongPtrW(child, GWL_STYLE);
  // The type is a number in the low bits, not a flag: SS_RIGHT (2) shares a bit with SS_ICON (3),
  // so the whole masked value is compared.
  if ((style & SS_TYPEMASK) == SS_ICON) {
    box.error_icon =
        box.error_icon ||
        (IsWindowVisible(child) && SendMessageW(child, STM_GETICON, 0, 0) != 0);
  } else {
    // Several text controls are joined in enumeration order with nothing between them.
    box.text += TextOf(child);
  }
  return TRUE;
}

// The one answerer whose timer runs.
BoxAnswerer* answering = nullptr;

// The condition and deadline of the RunUntil running.
struct RunCondition {
  const std::function<bool()>* done;
  ULONGLONG deadline;
};
RunCondition* running = nullptr;

void CALLBACK CheckRunCondition(HWND, UINT, UINT_PTR, DWORD) {
  if (running != nullptr &&
      ((*running->done)() || GetTickCount64() >= running->deadline)) {
    // Cleared before the quit message is posted, so a later tick cannot post a second one.
    running = nullptr;
    PostQuitMessage(0);
  }
}

}  // namespace

void LeaveWindowsUnmanagedUnderWine() {
  if (!UnderWine()) return;
  static constexpr wchar_t kNo[] = L"N";
  // The size counts the terminating null, as REG_SZ data needs: two characters of two bytes make
  // 4.
  RegSetKeyValueW(HKEY_CURRENT_USER, L"Software\\Wine\\X11 Driver", L"Managed",
                  REG_SZ, kNo, sizeof(kNo));
}

std::string TextOf(HWND window) {
  wchar_t text[1024] = {};
  GetWindowTextW(window, text, 1024);
  return Narrow(text);
}

void Click(HWND button) { SendMessageW(button, BM_CLICK, 0, 0); }

bool RunUntil(Win32LauncherWindow& window, const std::function<bool()>& done,
              DWORD timeout_ms) {
  if (done()) return true;
  RunCondition condition{&done, GetTickCount64() + timeout_ms};
  running = &condition;
  // With no window, the system picks the timer's id, and KillTimer needs that returned value.
  const UINT_PTR timer = SetTimer(nullptr, 0, 10, CheckRunCondition);
  window.Run();
  KillTimer(nullptr, timer);
  running = nullptr;
  // Asked afresh, because the loop may have ended at the deadline with the condition still false.
  return done();
}

void PrintTo(const SeenBox& box, std::ostream* out) {
  *out << "{" << box.window_class << ", \"" << box.caption << "\", \""
       << box.text << "\", error icon " << box.error_icon
       << ", main window visible " << box.main_visible << ", enabled "
       << box.main_enabled << "}";
}

std::vector<HWND> OpenBoxes() {
  std::vector<HWND> boxes;
  EnumThreadWindows(GetCurrentThreadId(), AddIfBox,
                    reinterpret_cast<LPARAM>(&boxes));
  return boxes;
}

SeenBox Describe(HWND box, HWND main) {
  SeenBox seen;
  seen.window_class = ClassOf(box);
  seen.caption = TextOf(box);
  EnumChildWindows(box, NoteStatic, reinterpret_cast<LPARAM>(&seen));
  seen.main_visible = IsWindowVisible(main) != FALSE;
  seen.main_enabled = IsWindowEnabled(main) != FALSE;
  return seen;
}

void ClickOk(HWND box) { Click(GetDlgItem(box, IDOK)); }

// Only one may live at a time: a second would take over the pointer, and the end of either would
// clear it for both.
BoxAnswerer::BoxAnswerer(HWND main) : main_(main) {
  answering = this;
  timer_ = SetTimer(nullptr, 0, 20, Tick);
}

BoxAnswerer::~BoxAnswerer() {
  KillTimer(nullptr, timer_);
  answering = nullptr;
}

void CALLBACK BoxAnswerer::Tick(HWND, UINT, UINT_PTR, DWORD) {
  if (answering == nullptr) return;
  for (HWND box : OpenBoxes()) {
    // Described before the click, since pressing OK may destroy the box.
    answering->answered_.push_back(Describe(box, answering->main_));
    ClickOk(box);
  }
}

HeldKey::HeldKey(WORD virtual_key, bool extended)
    : key_(virtual_key), extended_(extended) {
  Send(0);
}

// Another key-down without a key-up between is how a held key repeats.
void HeldKey::Repeat() const {
  if (held_) Send(0);
}

void HeldKey::Release() {
  if (!held_) return;
  // Clearing this makes a second Release, or a later Repeat, send nothing.
  held_ = false;
  Send(KEYEVENTF_KEYUP);
}

void HeldKey::Send(DWORD flags) const {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key_;
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key_, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = flags | (extended_ ? KEYEVENTF_EXTENDEDKEY : 0);
  SendInput(1, &input, sizeof(input));
}

}  // namespace qlm::window_test
