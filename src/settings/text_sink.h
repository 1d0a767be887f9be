// Where a text that is made piece by piece goes: a string in memory, or a
// file written through a small buffer.
#ifndef QLM_SETTINGS_TEXT_SINK_H_
#define QLM_SETTINGS_TEXT_SINK_H_

#include <string>
#include <string_view>

namespace qlm {

class TextSink {
 public:
  virtual ~TextSink() = default;
  // Adds `bytes` to the end of the text; may throw FileError.
  virtual void Append(std::string_view bytes) = 0;
};

class StringSink : public TextSink {
 public:
  explicit StringSink(std::string& text) : text_(text) {}
  void Append(std::string_view bytes) override { text_.append(bytes); }

 private:
  std::string& text_;
};

}  // namespace qlm

#endif  // QLM_SETTINGS_TEXT_SINK_H_
