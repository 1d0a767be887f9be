// A system DLL comes from the system's folder, and a DLL of the same name
// elsewhere (here a stand-in SDL2.dll in the working folder) is never
// loaded in its place.
#include "platform/win32/win32_system_library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace qlm {
namespace {

namespace fs = std::filesystem;

fs::path ModulePath(HMODULE module) {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
  return fs::path(std::wstring(path, length));
}

TEST(SystemLibraryTest, LoadsFromTheSystemFolder) {
  const HMODULE winmm = LoadSystemLibrary(L"winmm.dll");
  ASSERT_NE(winmm, nullptr);
  wchar_t system[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryW(system, MAX_PATH);
  ASSERT_GT(length, 0u);
  EXPECT_EQ(CompareStringOrdinal(ModulePath(winmm).parent_path().c_str(), -1,
                                 std::wstring(system, length).c_str(), -1,
                                 /*bIgnoreCase=*/TRUE),
            CSTR_EQUAL)
      << ModulePath(winmm);
  FreeLibrary(winmm);
}

TEST(SystemLibraryTest, NeverLoadsACopyFromTheWorkingFolder) {
  const fs::path folder = ModulePath(nullptr).parent_path() / "win32_sdl_fake";
  ASSERT_TRUE(fs::exists(folder / "SDL2.dll")) << folder;
  const fs::path before = fs::current_path();
  fs::current_path(folder);
  const HMODULE module = LoadSystemLibrary(L"SDL2.dll");
  fs::current_path(before);
  EXPECT_EQ(module, nullptr) << ModulePath(module);
  if (module != nullptr) FreeLibrary(module);
}

}  // namespace
}  // namespace qlm
