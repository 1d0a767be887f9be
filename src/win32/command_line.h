// The program's arguments, split from its command line by the same rules as
// the system's CommandLineToArgvW, so that a path in quotes, with spaces or
// with backslashes reaches the launcher as the player typed it. Splitting it
// here spares the program the shell's DLLs (and those they pull in) at
// start-up, when nothing else of the shell is needed.
#ifndef QLM_WIN32_COMMAND_LINE_H_
#define QLM_WIN32_COMMAND_LINE_H_

#include <string>
#include <string_view>
#include <vector>

namespace qlm {

// The arguments of `command_line`, the program's name first:
// - the name ends at the next quote when it starts with one, else at the
//   first space or tab; it is taken as it stands;
// - the other arguments are separated by spaces and tabs outside quotes;
// - a quote, unless escaped, starts or ends a quoted part and is dropped;
//   a quote right after a quoted part's closing quote is kept, and leaves
//   the argument unquoted;
// - 2n backslashes before a quote stand for n backslashes, 2n + 1 for n and
//   a quote kept; backslashes before anything else stand for themselves.
// An empty command line has no arguments at all.
std::vector<std::wstring> SplitCommandLine(std::wstring_view command_line);

// The file that --settings-file FILE or --settings-file=FILE names among
// `arguments` (the program's name first, which is never an option), the
// first one given before any "--", which ends the options (the FILE of
// "--settings-file --" is "--"); empty without the option.
std::wstring SettingsFileOption(const std::vector<std::wstring>& arguments);

}  // namespace qlm

#endif  // QLM_WIN32_COMMAND_LINE_H_
