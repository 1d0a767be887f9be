// A label type that shows its text verbatim: ordinary toolkit labels take
// "@" as the start of a symbol, but the launcher's labels show texts from the
// settings file and from error messages as they are.
#ifndef QLM_APP_PLAIN_LABEL_H_
#define QLM_APP_PLAIN_LABEL_H_

#include <FL/Enumerations.H>

namespace qlm {

// The label type, registered with the toolkit at the first call.
Fl_Labeltype PlainLabel();

}  // namespace qlm

#endif  // QLM_APP_PLAIN_LABEL_H_
