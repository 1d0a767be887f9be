// The key-name conversions on any text: each gives what a pass over the
// table gives (the last row that matches byte for byte, else the empty
// text), and a round trip settles after one step: a code that a name gives
// comes back from its own name, and a name that a code gives comes back
// from its own code.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "keys/key_names.h"

namespace {

std::string LastRowMatch(std::string_view text, bool by_name) {
  std::string found;
  for (const qlm::KeyNameRow& row : qlm::KeyNameTable()) {
    if ((by_name ? row.name : row.code) == text) {
      found = by_name ? row.code : row.name;
    }
  }
  return found;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using qlm::fuzz::Check;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const std::string code = qlm::KeyNameToCode(text);
  Check(code == LastRowMatch(text, true), "KeyNameToCode misses the table",
        [&] { return qlm::fuzz::Escaped(text); });
  const std::string name = qlm::KeyCodeToName(text);
  Check(name == LastRowMatch(text, false), "KeyCodeToName misses the table",
        [&] { return qlm::fuzz::Escaped(text); });

  if (!code.empty()) {
    const std::string code_name = qlm::KeyCodeToName(code);
    Check(!code_name.empty(), "a code from the table has no name", code);
    Check(qlm::KeyNameToCode(code_name) == code,
          "name to code to name to code does not settle",
          [&] { return qlm::fuzz::Escaped(text); });
  }
  if (!name.empty()) {
    const std::string name_code = qlm::KeyNameToCode(name);
    Check(!name_code.empty(), "a name from the table has no code", name);
    Check(qlm::KeyCodeToName(name_code) == name,
          "code to name to code to name does not settle",
          [&] { return qlm::fuzz::Escaped(text); });
  }
  return 0;
}
