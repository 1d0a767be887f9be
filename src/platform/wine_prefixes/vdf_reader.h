// A strict reader of Valve's text key-value format (VDF), the format of
// Steam's libraryfolders.vdf: quoted keys and values, nested braces, `//`
// comments. Anything else is malformed input and is rejected.
#ifndef QLM_PLATFORM_WINE_PREFIXES_VDF_READER_H_
#define QLM_PLATFORM_WINE_PREFIXES_VDF_READER_H_

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qlm {

struct VdfEntry;

// A value: a string, or an object holding entries in file order (a key may
// come more than once, as Steam's own reader allows).
struct VdfNode {
  bool is_object = false;
  // False for an object whose closing brace the text never reached (see
  // ParseVdfUntilError).
  bool complete = true;
  std::string text;               // the string; empty for an object
  std::vector<VdfEntry> entries;  // the object's entries; empty for a string

  // The first entry of this object whose key matches `key` in any letter
  // case (Steam's keys have changed case between versions), or null.
  const VdfNode* Find(std::string_view key) const;
};

struct VdfEntry {
  std::string key;
  VdfNode value;
};

class VdfError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads a whole VDF text into an object node holding its top-level entries.
// Strings are in double quotes, with the escapes \\ \" \n \t; objects nest
// up to 32 levels. Throws VdfError naming the line for unquoted text, an
// unknown escape, an unterminated string or comment start, a key without a
// value, unbalanced braces, NUL bytes or nesting deeper than that.
VdfNode ParseVdf(std::string_view text);

// Reads a VDF text as far as it is valid: the entries read before the first
// fault, objects left open there marked not complete. Never throws (except
// for lack of memory). A file cut short or spoilt near its end still gives
// what comes before.
VdfNode ParseVdfUntilError(std::string_view text);

}  // namespace qlm

#endif  // QLM_PLATFORM_WINE_PREFIXES_VDF_READER_H_
