// Where the game runs natively, as on Windows, no Wine prefix holds it: the
// settings file is looked for in the folders the environment names alone.
#include "settings/wine_prefixes.h"

namespace qlm {

std::optional<std::string> HomeFolder() { return std::nullopt; }

std::vector<FoundPrefix> DiscoverWinePrefixes(const std::string&,
                                              const std::string&) {
  return {};
}

std::vector<std::string> PrefixUsers(const std::string&, PrefixMaker) {
  return {};
}

}  // namespace qlm
