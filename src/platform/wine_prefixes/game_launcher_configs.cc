#include "platform/wine_prefixes/game_launcher_configs.h"

#include <yaml.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <span>
#include <utility>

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

// The scalars at given places of the first document of a YAML text, each
// place a list of mapping keys from the top. Read with libyaml's event
// parser, which builds nothing: a C library, which unlike a C++ one sets up
// no iostreams when it is loaded (every start of the launcher would pay),
// and whose events let the reading stop at the nesting bound, before its
// scanner's cost grows with the depth.
class YamlScalars {
 public:
  using Place = std::span<const std::string_view>;

  // Reads `text`; false when it is no valid YAML or nests too deeply. The
  // first entry of a key counts; a null (YAML's "~", "null" or nothing,
  // unquoted) or a collection there gives nothing.
  bool Read(std::string_view text, std::span<const Place> places) {
    places_ = places;
    found_.assign(places.size(), std::nullopt);
    seen_.assign(places.size(), false);
    yaml_parser_t parser;
    if (!yaml_parser_initialize(&parser)) return false;
    yaml_parser_set_input_string(
        &parser, reinterpret_cast<const unsigned char*>(text.data()),
        text.size());
    const bool read = Walk(parser);
    yaml_parser_delete(&parser);
    if (!read) found_.assign(places.size(), std::nullopt);
    return read;
  }

  const std::optional<std::string>& found(std::size_t index) const {
    return found_[index];
  }

 private:
  struct Frame {
    bool mapping = false;
    bool expecting_key = true;
    std::optional<std::string> key;  // the current entry's, if scalar
    std::optional<std::vector<std::string>> path;  // keys from the top
  };

  // The keys leading to the node that comes next; nothing when a sequence
  // or a key that is no scalar lies on the way.
  std::optional<std::vector<std::string>> NextPath() const {
    if (stack_.empty()) return std::vector<std::string>();
    const Frame& top = stack_.back();
    if (!top.mapping || top.expecting_key || !top.path || !top.key) {
      return std::nullopt;
    }
    std::vector<std::string> path = *top.path;
    path.push_back(*top.key);
    return path;
  }

  // A node of the top frame is complete: a mapping goes from key to value
  // and back.
  void Completed() {
    if (stack_.empty()) return;
    Frame& top = stack_.back();
    if (top.mapping) top.expecting_key = !top.expecting_key;
  }

  void Scalar(const yaml_event_t& event) {
    const std::string_view text(
        reinterpret_cast<const char*>(event.data.scalar.value),
        event.data.scalar.length);
    if (!stack_.empty() && stack_.back().mapping &&
        stack_.back().expecting_key) {
      stack_.back().key = std::string(text);
      Completed();
      return;
    }
    const bool null = event.data.scalar.style == YAML_PLAIN_SCALAR_STYLE &&
                      (text.empty() || text == "~" || text == "null" ||
                       text == "Null" || text == "NULL");
    Value(null ? std::nullopt : std::optional<std::string_view>(text));
    Completed();
  }

  // A value at the place NextPath names: a scalar's text, or nothing.
  void Value(std::optional<std::string_view> text) {
    const auto path = NextPath();
    if (!path) return;
    for (std::size_t i = 0; i < places_.size(); ++i) {
      if (seen_[i] || places_[i].size() != path->size()) continue;
      if (!std::equal(path->begin(), path->end(), places_[i].begin())) {
        continue;
      }
      seen_[i] = true;
      if (text) found_[i] = std::string(*text);
    }
  }

  bool Walk(yaml_parser_t& parser) {
    for (;;) {
      yaml_event_t event;
      if (!yaml_parser_parse(&parser, &event)) return false;
      bool done = false, ok = true;
      switch (event.type) {
        case YAML_STREAM_END_EVENT:
        case YAML_DOCUMENT_END_EVENT:
          done = true;
          break;
        case YAML_SCALAR_EVENT:
          Scalar(event);
          break;
        case YAML_ALIAS_EVENT:
          if (!stack_.empty() && stack_.back().mapping &&
              stack_.back().expecting_key) {
            stack_.back().key.reset();
          } else {
            Value(std::nullopt);
          }
          Completed();
          break;
        case YAML_SEQUENCE_START_EVENT:
        case YAML_MAPPING_START_EVENT: {
          if (stack_.size() >= static_cast<std::size_t>(kMaxConfigNesting)) {
            ok = false;
            break;
          }
          const bool key = !stack_.empty() && stack_.back().mapping &&
                           stack_.back().expecting_key;
          if (key) {
            stack_.back().key.reset();
          } else {
            Value(std::nullopt);
          }
          Frame frame;
          frame.mapping = event.type == YAML_MAPPING_START_EVENT;
          if (!key) frame.path = NextPath();
          stack_.push_back(std::move(frame));
          break;
        }
        case YAML_SEQUENCE_END_EVENT:
        case YAML_MAPPING_END_EVENT:
          stack_.pop_back();
          Completed();
          break;
        default:
          break;
      }
      yaml_event_delete(&event);
      if (!ok) return false;
      if (done) return true;
    }
  }

  std::span<const Place> places_;
  std::vector<std::optional<std::string>> found_;
  std::vector<bool> seen_;
  std::vector<Frame> stack_;
};

// The members of the top-level object of a JSON text whose values are
// objects, each with the value of its member `field`: read through
// nlohmann-json's SAX interface, which builds no document and stops at the
// nesting bound.
class JsonObjectFields : public nlohmann::json_sax<nlohmann::json> {
 public:
  struct Member {
    std::string name;
    bool has_field = false;           // present, and not null
    std::optional<std::string> text;  // when a string
  };

  explicit JsonObjectFields(std::string_view field) : field_(field) {}

  // False when `text` is no JSON object or nests too deeply.
  bool Read(std::string_view text) {
    members_.clear();
    const bool read = nlohmann::json::sax_parse(text.begin(), text.end(), this);
    return read && top_is_object_;
  }
  const std::vector<Member>& members() const { return members_; }

  bool null() override { return Scalar(std::nullopt, false); }
  bool boolean(bool) override { return Scalar(std::nullopt, true); }
  bool number_integer(number_integer_t) override {
    return Scalar(std::nullopt, true);
  }
  bool number_unsigned(number_unsigned_t) override {
    return Scalar(std::nullopt, true);
  }
  bool number_float(number_float_t, const string_t&) override {
    return Scalar(std::nullopt, true);
  }
  bool string(string_t& value) override { return Scalar(value, true); }
  bool binary(binary_t&) override { return Scalar(std::nullopt, true); }
  bool start_object(std::size_t) override {
    if (depth_ == 0) top_is_object_ = true;
    if (depth_ == 1) members_.push_back(Member{key_, false, std::nullopt});
    return Open(/*member_object=*/depth_ == 1);
  }
  bool end_object() override {
    --depth_;
    return true;
  }
  bool start_array(std::size_t) override { return Open(false); }
  bool end_array() override {
    --depth_;
    return true;
  }
  bool key(string_t& value) override {
    if (depth_ == 1) key_ = value;
    in_field_ = depth_ == 2 && member_open_ && value == field_;
    return true;
  }
  bool parse_error(std::size_t, const std::string&,
                   const nlohmann::detail::exception&) override {
    return false;
  }

 private:
  // Enters a collection; `member_object` when it is the value of a member
  // of the top-level object.
  bool Open(bool member_object) {
    // A field whose value is a collection is there, but names nothing.
    if (in_field_ && depth_ == 2) members_.back().has_field = true;
    if (depth_ == 1) member_open_ = member_object;
    in_field_ = false;
    return ++depth_ <= kMaxConfigNesting;
  }
  bool Scalar(std::optional<std::string_view> text, bool present) {
    if (in_field_ && depth_ == 2) {
      Member& member = members_.back();
      if (!member.has_field && !member.text) {
        member.has_field = present;
        if (text) member.text = std::string(*text);
      }
    }
    in_field_ = false;
    return true;
  }

  std::string field_;
  std::vector<Member> members_;
  std::string key_;
  int depth_ = 0;
  bool top_is_object_ = false;
  bool member_open_ = false;
  bool in_field_ = false;
};

// The scalar at `place` of a YAML text, with "~" expanded; empty when there
// is none.
std::string YamlPath(std::string_view yaml_text,
                     std::initializer_list<std::string_view> place,
                     std::string_view home) {
  YamlScalars scalars;
  const YamlScalars::Place places[] = {
      YamlScalars::Place(place.begin(), place.size())};
  if (!scalars.Read(yaml_text, places) || !scalars.found(0)) return {};
  return ExpandHome(*scalars.found(0), home);
}

// The prefix in which a game's executable lies: the folder above its
// nearest drive_c.
std::string PrefixOfExecutable(std::string_view exe) {
  constexpr std::string_view kDrive = "/drive_c/";
  const std::size_t at = exe.rfind(kDrive);
  if (at == std::string_view::npos || at == 0) return {};
  return std::string(exe.substr(0, at));
}

}  // namespace

std::optional<std::string> LutrisGamePrefix(std::string_view yaml_text,
                                            std::string_view home) {
  static constexpr std::string_view kPrefix[] = {"game", "prefix"};
  static constexpr std::string_view kExe[] = {"game", "exe"};
  const YamlScalars::Place places[] = {kPrefix, kExe};
  YamlScalars scalars;
  if (!scalars.Read(yaml_text, places)) return std::nullopt;
  std::string path;
  if (scalars.found(0)) {
    path = ExpandHome(*scalars.found(0), home);
  } else if (scalars.found(1)) {
    path = PrefixOfExecutable(ExpandHome(*scalars.found(1), home));
  }
  if (path.empty()) return std::nullopt;
  return path;
}

std::vector<std::string> HeroicGamePrefixes(std::string_view json_text,
                                            std::string_view home,
                                            std::string_view default_prefix) {
  std::vector<std::string> prefixes;
  JsonObjectFields fields("winePrefix");
  if (!fields.Read(json_text)) return prefixes;
  for (const JsonObjectFields::Member& game : fields.members()) {
    std::string path;
    if (game.text) {
      path = ExpandHome(*game.text, home);
    } else if (!game.has_field && !default_prefix.empty()) {
      path = ExpandHome(default_prefix, home);
    }
    if (!path.empty()) prefixes.push_back(std::move(path));
  }
  return prefixes;
}

std::string HeroicDefaultPrefix(std::string_view json_text,
                                std::string_view home) {
  JsonObjectFields fields("winePrefix");
  if (!fields.Read(json_text)) return {};
  for (const JsonObjectFields::Member& member : fields.members()) {
    if (member.name == "defaultSettings") {
      return member.text ? ExpandHome(*member.text, home) : std::string();
    }
  }
  return {};
}

std::string BottlesCustomPath(std::string_view yaml_text,
                              std::string_view home) {
  return YamlPath(yaml_text, {"custom_bottles_path"}, home);
}

std::string BottlesPlaceholderPath(std::string_view yaml_text,
                                   std::string_view home) {
  return YamlPath(yaml_text, {"Path"}, home);
}

}  // namespace qlm
