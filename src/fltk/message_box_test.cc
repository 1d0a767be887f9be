// Message boxes on an X server: whatever their text, they lie on the screen
// with their OK button, and show every character of the text.
#include "fltk/message_box.h"

// GoogleTest before the toolkit's and X11's headers, whose macros (None,
// Bool) would break it.
// clang-format off
#include <gtest/gtest.h>
// clang-format on

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Scrollbar.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <string>
#include <string_view>
#include <vector>

#include "fltk/message_text.h"
#include "fltk/window_test_support.h"
#include "launcher/player_texts_test_support.h"

namespace qlm {
namespace {

using MessageBoxTest = LauncherFixture;

constexpr char kWineError[] =
    "Cannot create file QLM.ini: neither the folder "
    "/root/.wine/drive_c/ProgramData/Steam/RLD!/604829/storage nor the folder "
    "/root/.wine/drive_c/users/root/AppData/Local/QLM exists.";

std::string LongPath() {
  std::string path;
  while (path.size() < 300) path += "/Folder_" + std::to_string(path.size());
  return path.substr(0, 300);
}

std::string ManyLines() {
  std::string text;
  for (int i = 1; i <= 400; ++i) {
    text += "Line " + std::to_string(i) + " of a long report\n";
  }
  return text + "The end.";
}

// 1 MiB of words.
std::string MebibyteOfWords() {
  std::string text;
  for (int i = 0; text.size() < (1 << 20); ++i) {
    text += "word" + std::to_string(i % 1000) + (i % 97 == 96 ? "\n" : " ");
  }
  text.resize(1 << 20);
  return text;
}

struct Parts {
  Fl_Return_Button* ok = nullptr;
  MessageText* message = nullptr;
};

Parts PartsOf(Fl_Window* box) {
  Parts parts;
  for (int i = 0; i < box->children(); ++i) {
    if (auto* ok = dynamic_cast<Fl_Return_Button*>(box->child(i))) {
      parts.ok = ok;
    } else if (auto* text = dynamic_cast<MessageText*>(box->child(i))) {
      parts.message = text;
    }
  }
  return parts;
}

// Whether a widget's area lies within (x, y, w, h).
bool Within(int wx, int wy, int ww, int wh, int x, int y, int w, int h) {
  return wx >= x && wy >= y && wx + ww <= x + w && wy + wh <= y + h;
}

// Draws whatever is pending and waits for the X server to have done it, so
// that a request it refuses shows up now.
void DrawNow() {
  Fl::flush();
  XSync(fl_display, False);
  Fl::wait(0);
}

// Checks a shown box against the screen and the text it was given.
void CheckBox(Fl_Window* box, const std::string& text) {
  ASSERT_TRUE(PumpUntil([&] { return box->visible(); }));
  DrawNow();
  int sx = 0, sy = 0, sw = 0, sh = 0;
  Fl::screen_work_area(sx, sy, sw, sh, 0);
  EXPECT_TRUE(Within(box->x(), box->y(), box->w(), box->h(), sx, sy, sw, sh))
      << box->x() << "," << box->y() << " " << box->w() << "x" << box->h();
  EXPECT_LE(box->w(), sw * 60 / 100);

  const Parts parts = PartsOf(box);
  ASSERT_NE(parts.ok, nullptr);
  ASSERT_NE(parts.message, nullptr);
  const Fl_Widget& ok = *parts.ok;
  EXPECT_TRUE(Within(ok.x(), ok.y(), ok.w(), ok.h(), 0, 0, box->w(), box->h()));
  const MessageText& message = *parts.message;
  EXPECT_TRUE(Within(message.x(), message.y(), message.w(), message.h(), 0, 0,
                     box->w(), ok.y()));

  // The whole text, in lines that follow one another through it: between
  // two lines at most the "\n" or space at which they broke is left out.
  EXPECT_EQ(message.text(), text);
  EXPECT_EQ(Text(&message), text);
  const std::vector<std::string_view>& lines = message.lines();
  ASSERT_FALSE(lines.empty());
  const char* next = message.text().data();
  const char* end = next + message.text().size();
  fl_font(FL_HELVETICA, 12);
  for (std::string_view line : lines) {
    if (line.data() == next + 1 && (*next == ' ' || *next == '\n')) ++next;
    ASSERT_EQ(line.data(), next) << "a character is missing before " << line;
    next += line.size();
    if (line.size() > 1) {
      EXPECT_LE(fl_width(line.data(), static_cast<int>(line.size())),
                message.line_width())
          << line;
    }
  }
  if (next + 1 == end && *next == ' ') ++next;
  EXPECT_EQ(next, end) << "the text goes on after its last line";

  // The lines in sight fit the widget; the others are reached by scrolling.
  EXPECT_LE(message.visible_lines() * message.line_height(), message.h());
  if (const Fl_Scrollbar* bar = message.scrollbar()) {
    EXPECT_TRUE(bar->visible());
    EXPECT_TRUE(Within(bar->x(), bar->y(), bar->w(), bar->h(), message.x(),
                       message.y(), message.w(), message.h()));
    EXPECT_GE(bar->x(), message.x() + message.line_width());
    EXPECT_EQ(bar->h(), message.h());
  } else {
    EXPECT_EQ(message.visible_lines(), static_cast<int>(lines.size()));
  }
}

TEST_F(MessageBoxTest, BoxesLieOnTheScreenAndShowTheirWholeText) {
  const std::string texts[] = {
      player_texts::kSaved,
      kWineError,
      LongPath(),
      "Unable to open " + LongPath() + ": it is not there.",
      ManyLines(),
      "Symbols as they are: @-> @@ @C @1 &amp; %s \\n",
      "",
      MebibyteOfWords(),
      std::string(1 << 20, '7'),
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text.substr(0, 60));
    Fl_Window* box = ShowModelessMessage(player_texts::kCaption, text);
    CheckBox(box, text);
    // The last lines of a long text can be brought into view and drawn.
    if (MessageText* message = PartsOf(box).message; message->scrolls()) {
      message->ScrollTo(static_cast<int>(message->lines().size()));
      EXPECT_EQ(message->top_line() + message->visible_lines(),
                static_cast<int>(message->lines().size()));
      DrawNow();
    }
    PartsOf(box).ok->do_callback();
    WaitUntilClosed(box);
  }
}

// Checks the modal box once it shows, from the event loop the box runs,
// and closes it.
struct ModalCheck {
  std::string text;
  bool checked = false;
};

void CheckModalBox(void* data) {
  auto* check = static_cast<ModalCheck*>(data);
  Fl_Window* box = Fl::first_window();
  if (box == nullptr || !box->visible()) {
    Fl::repeat_timeout(0.01, CheckModalBox, data);
    return;
  }
  CheckBox(box, check->text);
  check->checked = true;
  PartsOf(box).ok->do_callback();
}

TEST_F(MessageBoxTest, ErrorBoxesWithTheirSignFitTheScreenToo) {
  for (const std::string& text :
       {std::string(kWineError), ManyLines(), std::string(1 << 20, 'x')}) {
    SCOPED_TRACE(text.substr(0, 60));
    ModalCheck check{text};
    Fl::add_timeout(0.01, CheckModalBox, &check);
    // Returns once the box is closed.
    ShowModalMessage("quillmoor-launcher", text, MessageIcon::kError);
    EXPECT_TRUE(check.checked);
  }
}

// Lines that fit stay as the text has them, however the box could wrap.
TEST_F(MessageBoxTest, LinesThatFitAreKeptWhole) {
  const std::string texts[] = {
      player_texts::kMissingFileWarning,
      player_texts::kAbout,
      player_texts::kNoSettingsFileYet,
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    Fl_Window* box = ShowModelessMessage(player_texts::kCaption, text);
    CheckBox(box, text);
    std::vector<std::string_view> expected;
    for (std::string_view rest = text;;) {
      const size_t end = rest.find('\n');
      expected.push_back(rest.substr(0, end));
      if (end == std::string_view::npos) break;
      rest.remove_prefix(end + 1);
    }
    EXPECT_EQ(PartsOf(box).message->lines(), expected);
    PartsOf(box).ok->do_callback();
    WaitUntilClosed(box);
  }
}

// A key pressed in the box, which reaches the text as the toolkit passes
// keys on: first to the focused OK button.
void PressKey(Fl_Window* box, int key, int state = 0) {
  Fl::e_keysym = key;
  Fl::e_state = state;
  Fl::e_length = 0;
  Fl::handle(FL_KEYBOARD, box);
}

TEST_F(MessageBoxTest, KeysScrollALongTextToItsEndAndBack) {
  const std::string text = ManyLines();
  Fl_Window* box = ShowModelessMessage(player_texts::kCaption, text);
  ASSERT_TRUE(PumpUntil([&] { return box->visible(); }));
  MessageText* message = PartsOf(box).message;
  ASSERT_TRUE(message->scrolls());
  const int last_top =
      static_cast<int>(message->lines().size()) - message->visible_lines();
  struct Step {
    int key;
    int top;
  };
  const Step steps[] = {
      {FL_Down, 1},
      {FL_Page_Down, 1 + message->visible_lines()},
      {FL_Up, message->visible_lines()},
      {FL_End, last_top},
      {FL_Down, last_top},
      {FL_Page_Up, last_top - message->visible_lines()},
      {FL_Home, 0},
      {FL_Up, 0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.key);
    PressKey(box, step.key);
    EXPECT_EQ(message->top_line(), step.top);
  }
  // The mouse wheel over the text scrolls it three lines a step.
  Fl::e_dy = 2;
  EXPECT_EQ(message->handle(FL_MOUSEWHEEL), 1);
  EXPECT_EQ(message->top_line(), 6);
  Fl::e_dy = -1;
  EXPECT_EQ(message->handle(FL_MOUSEWHEEL), 1);
  EXPECT_EQ(message->top_line(), 3);
  // Enter still presses OK.
  PressKey(box, FL_Enter);
  EXPECT_FALSE(box->shown());
  WaitUntilClosed(box);
}

TEST_F(MessageBoxTest, CtrlCCopiesTheWholeText) {
  const std::string text = "No program could open\n/home/a b/@x/QLM.ini";
  Fl_Window* box = ShowModelessMessage(player_texts::kCaption, text);
  ASSERT_TRUE(PumpUntil([&] { return box->visible(); }));
  PressKey(box, 'c', FL_CTRL);
  EXPECT_TRUE(box->shown());

  Fl_Window receiver_window(100, 30);
  Fl_Input receiver(0, 0, 100, 30);
  receiver_window.end();
  Fl::paste(receiver, 1);
  EXPECT_EQ(std::string(receiver.value()), text);
  PartsOf(box).ok->do_callback();
  WaitUntilClosed(box);
}

}  // namespace
}  // namespace qlm
