// The texts a player reads in the launcher's window and boxes, spelled out
// once for every test that checks them to the letter: the behaviour's tests,
// both windows' and the message box's. They are the game's own, typos
// included ("Shirf", "Rigth"): a test that checks one holds the program's
// text against this copy, not against the program's own constant. Header
// only, so that the tests of either system include it without a library;
// plain character arrays, so that a test compares them with a std::string
// or builds on them as it would on a literal.
#ifndef QLM_LAUNCHER_PLAYER_TEXTS_TEST_SUPPORT_H_
#define QLM_LAUNCHER_PLAYER_TEXTS_TEST_SUPPORT_H_

namespace qlm::player_texts {

// The caption of the window and of the launcher's own boxes.
inline constexpr char kCaption[] = "Quillmoor launcher";

// The box after a save that succeeded.
inline constexpr char kSaved[] = "Save options successfully!";

// The start of the warning when no settings file was found (where the
// launcher looked and what to do next follow it).
inline constexpr char kMissingFileWarning[] =
    "Attention! File \"QLM.ini\" not found!\n\n"
    "Adjust the options and click \"Save options\".";

// Open's box while there is no settings file yet.
inline constexpr char kNoSettingsFileYet[] =
    "There is no settings file yet.\n\n"
    "Click \"Save options\" to create it, then open it here.";

// About's box; its line on help names what this system's players have.
inline constexpr char kAbout[] =
    "QLVR launcher ver.1.0\n\n"
    "Hold down the \"Alt/Shirf/Ctrl\" key to\n"
    "select Left or Rigth keyboard button!\n"
    "If you have just installed two versions\n"
    "of the game, you need to remove one\n"
    "of them!\n\n"
#ifdef _WIN32
    "Help: README.txt, in the launcher's folder\n"
#else
    "Help: quillmoor-launcher --help\n"
#endif
    "Copyright (C) 2026 The Quillmoor launcher authors";

// The captions of the window's buttons and check boxes, which screen
// readers read as their names too.
inline constexpr char kSaveOptions[] = "Save options";
inline constexpr char kResetKeyboard[] = "Reset keyboard to default";
inline constexpr char kResetController[] = "Reset controller to default";
inline constexpr char kOpenInNotepad[] = "Open INI in notepad";
inline constexpr char kHelpAbout[] = "Help / About";
inline constexpr char kFullscreen[] = "Fullscreen";
inline constexpr char kPauseInBackground[] = "Pause game in background";

// What screen readers read for the two lists, and for the headings, whose
// captions draw rules around these words.
inline constexpr char kVideoModeName[] = "Video mode";
inline constexpr char kLanguageName[] = "Language";
inline constexpr char kVideoName[] = "Video";
inline constexpr char kKeyboardName[] = "Keyboard";
inline constexpr char kControllerName[] = "Controller";

// A binding's button while its capture waits: in the keyboard column, in
// the controller column.
inline constexpr char kPressAnyButton[] = "Press any button";
inline constexpr char kHoldAnyButton[] = "Hold any button";

}  // namespace qlm::player_texts

#endif  // QLM_LAUNCHER_PLAYER_TEXTS_TEST_SUPPORT_H_
