#include "win32/control_annotation.h"

// The GUIDs of the annotation interface and properties are defined here,
// from the header that declares them, rather than taken from a library.
#include <initguid.h>
// After windows.h and initguid.h.
#include <oleacc.h>

#include <iterator>
#include <string>

#include "platform/win32/win32_system_library.h"

namespace qlm {
namespace {

using CoInitializeExCall = HRESULT(WINAPI*)(void*, DWORD);
using CoCreateInstanceCall = HRESULT(WINAPI*)(REFCLSID, IUnknown*, DWORD,
                                              REFIID, void**);

bool service_tried = false;

// The annotation service of the GUI thread, made on first use and kept for
// the program's life: the controls it annotates live as long. Null where
// the system has none.
IAccPropServices* Service() {
  service_tried = true;
  static IAccPropServices* const service = []() -> IAccPropServices* {
    const HMODULE ole = LoadSystemLibrary(L"ole32.dll");
    if (ole == nullptr) return nullptr;
    const auto initialize = reinterpret_cast<CoInitializeExCall>(
        reinterpret_cast<void*>(GetProcAddress(ole, "CoInitializeEx")));
    const auto create = reinterpret_cast<CoCreateInstanceCall>(
        reinterpret_cast<void*>(GetProcAddress(ole, "CoCreateInstance")));
    if (initialize == nullptr || create == nullptr) return nullptr;
    // The window's thread is a single-threaded apartment; a program that
    // made it one already (S_FALSE) or another kind (a failure) keeps it.
    initialize(nullptr, COINIT_APARTMENTTHREADED);
    IAccPropServices* made = nullptr;
    if (FAILED(create(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                      IID_IAccPropServices, reinterpret_cast<void**>(&made)))) {
      return nullptr;
    }
    return made;
  }();
  return service;
}

HRESULT AnnotateText(HWND control, const MSAAPROPID& property,
                     std::wstring_view text, DWORD change_event) {
  IAccPropServices* service = Service();
  if (service == nullptr) return E_NOINTERFACE;
  const std::wstring terminated(text);
  const HRESULT result =
      service->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT),
                              CHILDID_SELF, property, terminated.c_str());
  if (SUCCEEDED(result)) {
    NotifyWinEvent(change_event, control, OBJID_CLIENT, CHILDID_SELF);
  }
  return result;
}

}  // namespace

HRESULT AnnotateName(HWND control, std::wstring_view name) {
  return AnnotateText(control, PROPID_ACC_NAME, name, EVENT_OBJECT_NAMECHANGE);
}

HRESULT AnnotateDescription(HWND control, std::wstring_view description) {
  return AnnotateText(control, PROPID_ACC_DESCRIPTION, description,
                      EVENT_OBJECT_DESCRIPTIONCHANGE);
}

HRESULT AnnotateRole(HWND control, long role) {
  IAccPropServices* service = Service();
  if (service == nullptr) return E_NOINTERFACE;
  VARIANT value{};
  value.vt = VT_I4;
  value.lVal = role;
  return service->SetHwndProp(control, static_cast<DWORD>(OBJID_CLIENT),
                              CHILDID_SELF, PROPID_ACC_ROLE, value);
}

void ClearAnnotations(HWND control) {
  static const MSAAPROPID kProperties[] = {
      PROPID_ACC_NAME, PROPID_ACC_DESCRIPTION, PROPID_ACC_ROLE};
  // Only a service already made can hold annotations to clear.
  if (!service_tried) return;
  IAccPropServices* service = Service();
  if (service == nullptr) return;
  service->ClearHwndProps(control, static_cast<DWORD>(OBJID_CLIENT),
                          CHILDID_SELF, kProperties,
                          static_cast<int>(std::size(kProperties)));
}

void AnnounceAlert(HWND window) {
  NotifyWinEvent(EVENT_SYSTEM_ALERT, window, OBJID_CLIENT, CHILDID_SELF);
}

}  // namespace qlm
