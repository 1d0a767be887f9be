#include "platform/wine_prefixes/vdf_reader.h"

#include "settings/ini_text.h"

namespace qlm {
namespace {

// Deeper than any file Steam writes, and shallow enough that hostile input
// cannot exhaust the stack.
constexpr int kMaxDepth = 32;

enum class TokenKind { kString, kOpen, kClose, kEnd };

struct Token {
  TokenKind kind;
  std::string text;
  int line;
};

class Lexer {
 public:
  explicit Lexer(std::string_view text) : text_(text) {
    // An editor may have put a byte-order mark in front; it means nothing.
    text_.remove_prefix(BomLength(text_));
  }

  Token Next() {
    SkipBlanksAndComments();
    if (pos_ == text_.size()) return {TokenKind::kEnd, {}, line_};
    const char c = text_[pos_];
    if (c == '{' || c == '}') {
      ++pos_;
      return {c == '{' ? TokenKind::kOpen : TokenKind::kClose, {}, line_};
    }
    if (c == '"') return String();
    Fail(c == '\0' ? "NUL byte" : "text outside quotes");
  }

  [[noreturn]] void Fail(std::string_view what) const { Fail(what, line_); }
  [[noreturn]] static void Fail(std::string_view what, int line) {
    throw VdfError("line " + std::to_string(line) + ": " + std::string(what));
  }

 private:
  void SkipBlanksAndComments() {
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (c == '\n') {
        ++line_;
        ++pos_;
      } else if (c == ' ' || c == '\t' || c == '\r') {
        ++pos_;
      } else if (c == '/') {
        if (pos_ + 1 >= text_.size() || text_[pos_ + 1] != '/') {
          Fail("a lone '/' that starts no comment");
        }
        const std::size_t end = text_.find('\n', pos_);
        pos_ = end == std::string_view::npos ? text_.size() : end;
      } else {
        return;
      }
    }
  }

  Token String() {
    const int start_line = line_;
    std::string value;
    ++pos_;  // the opening quote
    while (pos_ < text_.size()) {
      const char c = text_[pos_++];
      if (c == '"') return {TokenKind::kString, std::move(value), start_line};
      if (c == '\0') Fail("NUL byte");
      if (c == '\n') ++line_;
      if (c != '\\') {
        value += c;
        continue;
      }
      if (pos_ == text_.size()) break;
      switch (text_[pos_++]) {
        case '\\':
          value += '\\';
          break;
        case '"':
          value += '"';
          break;
        case 'n':
          value += '\n';
          break;
        case 't':
          value += '\t';
          break;
        default:
          Fail("unknown escape");
      }
    }
    Fail("string not terminated", start_line);
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  int line_ = 1;
};

class Parser {
 public:
  explicit Parser(std::string_view text) : lexer_(text) {}

  // Reads the whole text into `root`, an object holding the top-level
  // entries; throws VdfError at the first fault, leaving in `root` what was
  // read before it.
  void Document(VdfNode& root) {
    root.is_object = true;
    root.complete = false;
    Entries(root, 0, TokenKind::kEnd);
    root.complete = true;
  }

 private:
  // Reads entries into `object` up to the token that closes it: the end of
  // the text at the top, a closing brace inside. Each entry joins `object`
  // before its value is read, so that a fault inside leaves it there, not
  // complete.
  void Entries(VdfNode& object, int depth, TokenKind closer) {
    for (;;) {
      Token key = lexer_.Next();
      if (key.kind == closer) return;
      if (key.kind == TokenKind::kEnd) Lexer::Fail("'{' not closed", key.line);
      if (key.kind != TokenKind::kString) {
        Lexer::Fail(key.kind == TokenKind::kClose ? "'}' without '{'"
                                                  : "'{' where a key belongs",
                    key.line);
      }
      Token value = lexer_.Next();
      if (value.kind == TokenKind::kString) {
        object.entries.push_back(VdfEntry{std::move(key.text), {}});
        object.entries.back().value.text = std::move(value.text);
      } else if (value.kind == TokenKind::kOpen) {
        if (depth + 1 > kMaxDepth) Lexer::Fail("nested too deeply", value.line);
        object.entries.push_back(VdfEntry{std::move(key.text), {}});
        VdfNode& child = object.entries.back().value;
        child.is_object = true;
        child.complete = false;
        Entries(child, depth + 1, TokenKind::kClose);
        child.complete = true;
      } else {
        Lexer::Fail("key \"" + key.text + "\" has no value", value.line);
      }
    }
  }

  Lexer lexer_;
};

}  // namespace

const VdfNode* VdfNode::Find(std::string_view key) const {
  for (const VdfEntry& entry : entries) {
    if (EqualsIgnoreCase(entry.key, key)) return &entry.value;
  }
  return nullptr;
}

VdfNode ParseVdf(std::string_view text) {
  VdfNode root;
  Parser(text).Document(root);
  return root;
}

VdfNode ParseVdfUntilError(std::string_view text) {
  VdfNode root;
  try {
    Parser(text).Document(root);
  } catch (const VdfError&) {
    // What was read before the fault stays, marked.
  }
  return root;
}

}  // namespace qlm
