// Names, descriptions and roles that screen readers read for the launcher's
// controls where a control's own text does not say what it is: both
// columns' buttons read "Left", the lists have no caption, the headings are
// runs of underscores. They are given through the system's Dynamic
// Annotation service (IAccPropServices of oleacc), which overrides what the
// standard controls report and leaves their look alone. The service, and
// the COM library it lives in, are loaded on first use; where the system
// offers none, each call reports it and changes nothing.
#ifndef QLM_WIN32_CONTROL_ANNOTATION_H_
#define QLM_WIN32_CONTROL_ANNOTATION_H_

#include <windows.h>

#include <string_view>

namespace qlm {

// Each call annotates the client object of `control` (the object a screen
// reader reads for a standard control) and returns the service's result:
// S_OK once done, E_NOTIMPL where the system keeps no annotations, another
// failure where it has no service. A name or description that changes is
// announced to listening screen readers (EVENT_OBJECT_NAMECHANGE,
// EVENT_OBJECT_DESCRIPTIONCHANGE). Annotations of a window must be cleared
// before it is destroyed.
HRESULT AnnotateName(HWND control, std::wstring_view name);
HRESULT AnnotateDescription(HWND control, std::wstring_view description);
HRESULT AnnotateRole(HWND control, long role);
void ClearAnnotations(HWND control);

// Tells screen readers that `window` has opened as an alert, so that they
// read it at once, as they read the system's own message boxes.
void AnnounceAlert(HWND window);

}  // namespace qlm

#endif  // QLM_WIN32_CONTROL_ANNOTATION_H_
