// Replacing a file's whole content so that a crash or power loss at any
// moment leaves either the old content or the new one, never a mix.
#ifndef QLM_SETTINGS_ATOMIC_FILE_H_
#define QLM_SETTINGS_ATOMIC_FILE_H_

#include <functional>
#include <string>
#include <string_view>

#include "settings/file_system.h"
#include "settings/text_sink.h"

namespace qlm {

// The second sentence of "Unable to write to <path>." when the file system
// that holds the file is mounted read-only.
inline constexpr std::string_view kReadOnlyFileSystem =
    "The file system that holds it is mounted read-only";

// The second sentence of "Unable to write to <path>." when something else
// than a regular file (`kind`) has the file's name.
std::string_view NotAFileSentence(files::FileKind kind);

// The path that `path` leads to through symbolic links: the first path in
// the chain that is no link, whether it exists or not. A relative link is
// taken from its own folder. Throws FileError "Unable to write to <path>: ..."
// for a loop of links.
std::string FollowLinks(const std::string& path);

// True when `name` is a temporary file that ReplaceFileContent makes for a
// file named `file_name` in the same folder.
bool IsTemporaryFileName(std::string_view name, std::string_view file_name);

// Removes the temporary files that interrupted replacements of the file at
// `path` left in its folder; a temporary file that a running replacement is
// still writing stays.
void RemoveStaleTemporaryFiles(const std::string& path);

// The name, beside the file at `path`, of the complete new text of a save
// that writes the file in place.
std::string InPlaceCopyPath(const std::string& path);

// Finishes a save of the file at `path` that was writing it in place when it
// was cut short (the process killed, the power lost): the new text, kept
// beside the file (InPlaceCopyPath), is written into it and removed. Does
// nothing when there is no such text, when a running save holds it, or when
// what stands under that name is a link or another user's file (no save of
// this user left it).
// Throws FileError when the file cannot be written.
void FinishInterruptedSave(const std::string& path);

// Gives the file at `path` (no link) the text that `produce` sends to its
// sink, creating the file when it does not exist. The text goes to a new
// temporary file in the same folder through a small buffer; that file is
// flushed to disk and renamed over `path`, then the folder is flushed. The
// old file's permission bits and extended attributes (access control lists
// among them) are kept, and its owner and group; permissions are never
// widened (an access control list that cannot be copied fails the save). A
// new file gets the usual mode (0666 less the umask). When anything fails,
// `produce` included, the temporary file is removed and the old file is as
// it was. Temporary files that an interrupted earlier replacement left in
// the folder are removed first. Right before the rename, `still_current`
// (when given) is asked whether the file is still the one the caller read;
// when it is not, the temporary file is removed, the file is left as it is
// and the result is false.
//
// A file with more than one name (hard links), and one whose owner or group
// this process may not give a new file, is not replaced but written in
// place, so that every name keeps leading to it and it keeps its owner and
// group: the new text is first kept whole beside it (InPlaceCopyPath) and
// flushed, then copied into the file, which is flushed, and then removed; a
// save cut short meanwhile is finished by FinishInterruptedSave.
//
// Throws FileError naming the path and the cause; whatever `produce` or
// `still_current` throws passes through.
bool ReplaceFileContent(const std::string& path,
                        const std::function<void(TextSink&)>& produce,
                        const std::function<bool()>& still_current = {});

// The same for a text that is at hand whole.
void ReplaceFileContent(const std::string& path, std::string_view bytes);

}  // namespace qlm

#endif  // QLM_SETTINGS_ATOMIC_FILE_H_
