// What a screen reader reads of an annotated control, through the same
// call a screen reader makes (AccessibleObjectFromWindow). Wine keeps no
// annotations (its service answers E_NOTIMPL): there the probe checks that
// the attempt leaves the control's own name in place, and says what it found.
#include "win32/control_annotation.h"

#include <gtest/gtest.h>
#include <windows.h>
// After windows.h.
#include <oleacc.h>

#include <string>

namespace qlm {
namespace {

bool UnderWine() {
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr &&
         GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// The name and role a screen reader reads for `control`'s client object.
struct ReadBack {
  HRESULT result = E_FAIL;
  std::wstring name;
  long role = 0;
};

ReadBack Read(HWND control) {
  ReadBack read;
  IAccessible* accessible = nullptr;
  read.result = AccessibleObjectFromWindow(
      control, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
      reinterpret_cast<void**>(&accessible));
  if (FAILED(read.result) || accessible == nullptr) return read;
  VARIANT self{};
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR name = nullptr;
  if (SUCCEEDED(accessible->get_accName(self, &name)) && name != nullptr) {
    read.name = name;
    SysFreeString(name);
  }
  VARIANT role{};
  if (SUCCEEDED(accessible->get_accRole(self, &role)) && role.vt == VT_I4) {
    read.role = role.lVal;
  }
  accessible->Release();
  return read;
}

class ControlAnnotationTest : public testing::Test {
 protected:
  void SetUp() override {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    parent_ = CreateWindowExW(0, L"STATIC", L"probe", WS_OVERLAPPEDWINDOW, 0, 0,
                              200, 100, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(parent_, nullptr);
    button_ = CreateWindowExW(
        0, L"BUTTON", L"Left", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, 0, 80,
        25, parent_, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(button_, nullptr);
  }
  void TearDown() override {
    if (button_ != nullptr) ClearAnnotations(button_);
    if (parent_ != nullptr) DestroyWindow(parent_);
    CoUninitialize();
  }

  HWND parent_ = nullptr;
  HWND button_ = nullptr;
};

TEST_F(ControlAnnotationTest, ScreenReadersReadTheAnnotatedName) {
  const ReadBack before = Read(button_);
  ASSERT_EQ(before.result, S_OK);
  EXPECT_EQ(before.name, L"Left");
  // Windows reads a push button; Wine 8 a plain client area.
  if (!UnderWine()) {
    EXPECT_EQ(before.role, ROLE_SYSTEM_PUSHBUTTON);
  }

  const HRESULT named = AnnotateName(button_, L"Keyboard, Left: A");
  const HRESULT roled = AnnotateRole(button_, ROLE_SYSTEM_DIALOG);
  const ReadBack after = Read(button_);
  ASSERT_EQ(after.result, S_OK);
  RecordProperty("annotate_name_result", std::to_string(named));
  RecordProperty("annotate_role_result", std::to_string(roled));
  if (UnderWine() && FAILED(named)) {
    // The failed annotation changed nothing a screen reader reads.
    EXPECT_EQ(after.name, L"Left");
    EXPECT_EQ(after.role, before.role);
    GTEST_SKIP() << "Wine keeps no annotations: SetHwndPropStr gave 0x"
                 << std::hex << static_cast<unsigned long>(named)
                 << "; the controls read as their own texts there";
  }
  EXPECT_EQ(named, S_OK);
  EXPECT_EQ(roled, S_OK);
  EXPECT_EQ(after.name, L"Keyboard, Left: A");
  EXPECT_EQ(after.role, ROLE_SYSTEM_DIALOG);

  // A later name replaces the first; clearing gives the caption back.
  EXPECT_EQ(AnnotateName(button_, L"Keyboard, Left: B"), S_OK);
  EXPECT_EQ(Read(button_).name, L"Keyboard, Left: B");
  ClearAnnotations(button_);
  EXPECT_EQ(Read(button_).name, L"Left");
}

}  // namespace
}  // namespace qlm
