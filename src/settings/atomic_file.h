// Replacing a file's whole content so that a crash or power loss at any
// moment leaves either the old content or the new one, never a mix.
#ifndef QLM_SETTINGS_ATOMIC_FILE_H_
#define QLM_SETTINGS_ATOMIC_FILE_H_

#include <functional>
#include <string>
#include <string_view>

#include "settings/text_sink.h"

namespace qlm {

// The path that `path` leads to through symbolic links: the first path in
// the chain that is no link, whether it exists or not. A relative link is
// taken from its own folder. Throws FileError "Unable to write to <path>: ..."
// for a loop of links.
std::string FollowLinks(const std::string& path);

// True when `name` is a temporary file that ReplaceFileContent makes for a
// file named `file_name` in the same folder.
bool IsTemporaryFileName(std::string_view name, std::string_view file_name);

// Gives the file at `path` (no link) the text that `produce` sends to its
// sink, creating the file when it does not exist. The text goes to a new
// temporary file in the same folder through a small buffer; that file is
// flushed to disk and renamed over `path`, then the folder is flushed. The
// old file's permission bits are kept, and its owner and group where the
// process may set them; a new file gets the usual mode (0666 less the
// umask). When anything fails, `produce` included, the temporary file is
// removed and the old file is as it was. Temporary files that an interrupted
// earlier replacement left in the folder are removed first. Throws FileError
// naming the path and the cause; whatever `produce` throws passes through.
void ReplaceFileContent(const std::string& path,
                        const std::function<void(TextSink&)>& produce);

// The same for a text that is at hand whole.
void ReplaceFileContent(const std::string& path, std::string_view bytes);

}  // namespace qlm

#endif  // QLM_SETTINGS_ATOMIC_FILE_H_
