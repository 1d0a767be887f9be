// Timing one save of the settings file against copying the same file with
// `cp`, the floor the disk sets, on a file of a chosen size.
#ifndef QLM_BENCH_SAVE_TIMING_H_
#define QLM_BENCH_SAVE_TIMING_H_

#include <cstddef>
#include <string>

#include "settings/settings_location.h"
#include "settings/settings_saver.h"

namespace qlm::bench {

// The values of the window after a start with the default bindings.
SettingsValues TypicalValues();

// A settings file of exactly `size` bytes (at least 1024) as a save of
// TypicalValues() leaves it: the launcher's sections with a few foreign keys
// among them, then foreign sections, keys and comments up to the size, and
// the language section last, so that a save walks the whole file.
std::string MakeSettingsText(std::size_t size);

class SaveTiming {
 public:
  // Writes the settings file "QLM.ini" of `size` bytes into `folder`, which
  // must exist.
  SaveTiming(const std::string& folder, std::size_t size);
  ~SaveTiming();  // removes the files it made
  SaveTiming(const SaveTiming&) = delete;
  SaveTiming& operator=(const SaveTiming&) = delete;

  // Each timing starts after sync(), so that no run pays for the writeback
  // of an earlier one; all return seconds.

  // One save of TypicalValues() into the file, fsyncs included.
  double TimeSave();
  // `cp` of the settings file over the copy that the previous call made
  // beside it (a new file on the first call), process start included, as a
  // user would run it. Like a save, it then replaces a file of the same
  // size, and the file system frees the old content's blocks.
  double TimeCopy();
  // Flushing what the last TimeCopy wrote to the disk (fsync of the copy and
  // of its folder): with TimeCopy, the cost of a copy as durable as a save.
  double TimeFlushCopy();

  // True when the file has the bytes it was made with, as it must after a
  // save of the same values.
  bool Unchanged() const;

 private:
  std::string folder_;
  std::string text_;
  std::string copy_;
  SettingsLocation location_;
  SettingsValues values_;
};

}  // namespace qlm::bench

#endif  // QLM_BENCH_SAVE_TIMING_H_
