#include "platform/wine_prefixes/game_launcher_configs.h"

#include <yaml.h>

#include <nlohmann/json.hpp>

namespace qlm {
namespace {

// `path` with a leading "~" (alone or before "/") replaced by `home`; empty
// when the result is not an absolute path, or holds a NUL byte, which would
// cut it short in every file call.
std::string ExpandHome(std::string_view path, std::string_view home) {
  std::string expanded;
  if (path == "~" || path.starts_with("~/")) {
    expanded = std::string(home) + std::string(path.substr(1));
  } else {
    expanded = path;
  }
  if (!expanded.starts_with('/') || expanded.find('\0') != std::string::npos) {
    return {};
  }
  return expanded;
}

// The first document of a YAML text, read with libyaml; empty when the
// text is no valid YAML. A plain C library: unlike a C++ one it sets up no
// iostreams when it is loaded, which every start of the launcher would pay.
class YamlDocument {
 public:
  explicit YamlDocument(std::string_view text) {
    yaml_parser_t parser;
    if (!yaml_parser_initialize(&parser)) return;
    yaml_parser_set_input_string(
        &parser, reinterpret_cast<const unsigned char*>(text.data()),
        text.size());
    loaded_ = yaml_parser_load(&parser, &document_) != 0;
    yaml_parser_delete(&parser);
  }
  ~YamlDocument() {
    if (loaded_) yaml_document_delete(&document_);
  }
  YamlDocument(const YamlDocument&) = delete;
  YamlDocument& operator=(const YamlDocument&) = delete;

  const yaml_node_t* Root() {
    return loaded_ ? yaml_document_get_root_node(&document_) : nullptr;
  }

  // The value of the first entry named `key` in the mapping `node`; null
  // when `node` is no mapping or has no such entry.
  const yaml_node_t* Value(const yaml_node_t* node, std::string_view key) {
    if (node == nullptr || node->type != YAML_MAPPING_NODE) return nullptr;
    for (const yaml_node_pair_t* pair = node->data.mapping.pairs.start;
         pair < node->data.mapping.pairs.top; ++pair) {
      if (Text(Node(pair->key)) == key) return Node(pair->value);
    }
    return nullptr;
  }

  // The text of a scalar that is no null (YAML's "~", "null" or nothing,
  // unquoted); nothing for anything else.
  std::optional<std::string_view> Text(const yaml_node_t* node) const {
    if (node == nullptr || node->type != YAML_SCALAR_NODE) return std::nullopt;
    const std::string_view text(
        reinterpret_cast<const char*>(node->data.scalar.value),
        node->data.scalar.length);
    if (node->data.scalar.style == YAML_PLAIN_SCALAR_STYLE &&
        (text.empty() || text == "~" || text == "null" || text == "Null" ||
         text == "NULL")) {
      return std::nullopt;
    }
    return text;
  }

 private:
  const yaml_node_t* Node(int index) {
    return yaml_document_get_node(&document_, index);
  }

  yaml_document_t document_{};
  bool loaded_ = false;
};

}  // namespace

std::optional<std::string> LutrisGamePrefix(std::string_view yaml_text,
                                            std::string_view home) {
  YamlDocument document(yaml_text);
  const yaml_node_t* game = document.Value(document.Root(), "game");
  const std::optional<std::string_view> prefix =
      document.Text(document.Value(game, "prefix"));
  if (!prefix) return std::nullopt;
  std::string path = ExpandHome(*prefix, home);
  if (path.empty()) return std::nullopt;
  return path;
}

std::vector<std::string> HeroicGamePrefixes(std::string_view json_text,
                                            std::string_view home) {
  std::vector<std::string> prefixes;
  // Ordered, so that the prefixes come in the file's order.
  const nlohmann::ordered_json document = nlohmann::ordered_json::parse(
      json_text.begin(), json_text.end(), nullptr, /*allow_exceptions=*/false);
  if (!document.is_object()) return prefixes;
  for (const auto& [name, game] : document.items()) {
    if (!game.is_object()) continue;
    const auto prefix = game.find("winePrefix");
    if (prefix == game.end() || !prefix->is_string()) continue;
    std::string path = ExpandHome(prefix->get_ref<const std::string&>(), home);
    if (!path.empty()) prefixes.push_back(std::move(path));
  }
  return prefixes;
}

}  // namespace qlm
