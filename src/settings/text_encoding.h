// The UTF-16 form of a settings file: which encoding a file's first bytes
// announce, and a lossless conversion between UTF-16 and the UTF-8 byte text
// the INI engine works on. Pure functions over text.
#ifndef QLM_SETTINGS_TEXT_ENCODING_H_
#define QLM_SETTINGS_TEXT_ENCODING_H_

#include <optional>
#include <string>
#include <string_view>

namespace qlm {

// How the bytes of a settings file hold its text.
enum class TextEncoding {
  kBytes,    // single-byte or UTF-8 text, taken byte for byte
  kUtf16Le,  // UTF-16, low byte first, after the mark FF FE
  kUtf16Be,  // UTF-16, high byte first, after the mark FE FF
};

inline constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
inline constexpr std::string_view kUtf16BeBom = "\xFE\xFF";

// The encoding that the first bytes of a file announce: UTF-16 when `head`
// starts with the UTF-16 byte-order mark of either order, byte text for
// anything else (a UTF-8 mark included, which the byte-text path keeps).
TextEncoding DetectEncoding(std::string_view head);

// UTF-16 code units, in the byte order `order` and without their mark, as
// UTF-8. A high surrogate directly followed by a low one is a character
// beyond U+FFFF and becomes its four-byte form; any other surrogate is kept
// as the three-byte form of its code unit (as WTF-8 does), so every code
// unit, NUL included, survives. nullopt when `bytes` has an odd length: the
// last byte is half a code unit, and no text could give it back. Throws
// std::invalid_argument when `order` is kBytes.
std::optional<std::string> DecodeUtf16(std::string_view bytes,
                                       TextEncoding order);

// The inverse of DecodeUtf16: UTF-8 text as UTF-16 code units in the byte
// order `order`, without the mark. The three-byte form of a surrogate is
// accepted and gives that one code unit, so two such forms in a row give a
// high and a low surrogate back exactly as they were. Thus DecodeUtf16 then
// EncodeUtf16 returns the original bytes of every even-length input, and
// EncodeUtf16 then DecodeUtf16 the original text of every accepted input but
// those two forms in a row, which read back as the one four-byte character.
// nullopt when `utf8` is not UTF-8 in that sense: a stray continuation
// byte, a sequence cut short, an overlong form, a lead byte that no UTF-8
// uses (C0, C1, F5 to FF) or a character beyond U+10FFFF. Such bytes have
// no UTF-16 form that would read back as the same bytes, so none is made
// up. Throws std::invalid_argument when `order` is kBytes.
std::optional<std::string> EncodeUtf16(std::string_view utf8,
                                       TextEncoding order);

// The whole of a UTF-16 settings file as the INI engine sees it: its text
// as UTF-8 and, for a file of odd length, its last byte, which belongs to no
// code unit; the reader ignores it and a save puts it back where it was.
struct Utf16File {
  TextEncoding encoding;
  std::string text;
  std::string stray_byte;
};

// Splits the bytes of a file that DetectEncoding takes for UTF-16 (its mark
// included) into the parts above.
Utf16File DecodeUtf16File(std::string_view bytes);

// The bytes of a UTF-16 file: mark, `text` as UTF-16, stray byte. nullopt
// when `text` has no UTF-16 form (see EncodeUtf16).
std::optional<std::string> EncodeUtf16File(std::string_view text,
                                           TextEncoding encoding,
                                           std::string_view stray_byte);

}  // namespace qlm

#endif  // QLM_SETTINGS_TEXT_ENCODING_H_
