#include "app/file_open_report.h"

#include <FL/Fl.H>

#include <memory>
#include <utility>

#include "app/message_box.h"
#include "platform/file_opener.h"

namespace qlm {
namespace {

// What the GUI thread needs to deal with one outcome.
struct Report {
  OpenOutcome outcome;
  std::string path;
  std::string caption;
  std::function<void()> settled;
};

void DealWithOutcome(void* data) {
  const std::unique_ptr<Report> report(static_cast<Report*>(data));
  if (report->outcome != OpenOutcome::kOpened) {
    // The box blocks nothing: the player may keep it open, path in sight,
    // while opening the file another way.
    ShowModelessMessage(report->caption, NothingOpenedText(report->path));
  }
  if (report->settled) report->settled();
}

}  // namespace

std::string NothingOpenedText(std::string_view path) {
  return "No program could open the settings file:\n" + std::string(path) +
         "\n\nOpen it with a text editor of your choice.";
}

void OpenAndReport(const std::string& opener, const std::string& path,
                   const std::string& caption, std::function<void()> settled) {
  // The toolkit passes work from other threads to the GUI thread only once
  // its thread support is on, which this first call in the GUI thread does.
  static const bool threads_on = [] {
    Fl::lock();
    return true;
  }();
  (void)threads_on;
  FileOpener(opener).Open(
      path, [path, caption, settled = std::move(settled)](OpenOutcome outcome) {
        auto* report = new Report{outcome, path, caption, settled};
        // Called on the opener's thread, or on the GUI thread before Open
        // returns; either way the box comes from the GUI thread's loop.
        if (Fl::awake(DealWithOutcome, report) != 0) delete report;
      });
}

}  // namespace qlm
