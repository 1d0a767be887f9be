/*
 * Keeps one name per control in a map and passes it on to the annotation service only while
 * started_ is set.
 */
#include "win32/screen_reader_names.h"

#include <utility>

#include "win32/control_annotation.h"

namespace qlm {

std::wstring ScreenReaderNames::Get(HWND control) const {
  const auto found = names_.find(control);
  return found == names_.end() ? std::wstring() : found->second;
}

void ScreenReaderNames::Set(HWND control, std::wstring name) {
  std::wstring& held = names_[control];
  // An unchanged name is not annotated again. An empty name for a new control ends here too, as
  // the entry just made is empty.
  if (held == name) return;
  held = std::move(name);
  if (started_) AnnotateName(control, held);
}

void ScreenReaderNames::Start() {
  if (started_) return;
  started_ = true;
  for (const auto& [control, name] : names_) AnnotateName(control, name);
}

void ScreenReaderNames::Clear() {
  if (started_) {
    for (const auto& [control, name] : names_) ClearAnnotations(control);
  }
  names_.clear();
  started_ = false;
}

}  // namespace qlm
