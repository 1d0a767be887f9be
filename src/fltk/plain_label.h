// A label type that shows its text verbatim: ordinary toolkit labels take
// "@" as the start of a symbol, but the launcher's labels show texts from the
// settings file and from error messages as they are. A text too long to draw
// in one piece is drawn and measured shortened, while the label keeps it
// whole.
#ifndef QLM_FLTK_PLAIN_LABEL_H_
#define QLM_FLTK_PLAIN_LABEL_H_

#include <FL/Enumerations.H>

#include <cstddef>
#include <string>

namespace qlm {

// More characters than any text the launcher itself puts in a label; a value
// from the settings file may be far longer.
inline constexpr std::size_t kPlainLabelMaxCharacters = 64;

// The label type, registered with the toolkit at the first call.
Fl_Labeltype PlainLabel();

// The same for a label in a narrow column (a controller button number,
// "0" to "20"): it shows at most kNarrowLabelMaxCharacters characters, so
// that an odd value from the file stays within its column.
inline constexpr std::size_t kNarrowLabelMaxCharacters = 3;
Fl_Labeltype NarrowPlainLabel();

// PlainLabel and NarrowPlainLabel with a line under the text: the sign, besides
// its colour, that a binding is shared, for players who cannot tell the
// colours apart.
Fl_Labeltype UnderlinedPlainLabel();
Fl_Labeltype UnderlinedNarrowPlainLabel();

// The same, never shortened, for an entry of an open drop-down list, whose
// rows it makes as high as the font itself, as a desktop list's are.
Fl_Labeltype ListEntryLabel();

}  // namespace qlm

#endif  // QLM_FLTK_PLAIN_LABEL_H_
