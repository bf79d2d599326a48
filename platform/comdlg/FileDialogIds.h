// The control ids of the file-open dialog (the numbers the platform's own templates use), for
// the code that drives the dialog from outside: tests, and hooks should they come.
#pragma once

namespace comdlg {

inline constexpr int kTypeLabelId = 0x0441;      // "Files of type:"
inline constexpr int kFileNameLabelId = 0x0442;  // "File name:"
inline constexpr int kLookInLabelId = 0x0443;    // "Look in:"
inline constexpr int kListId = 0x0460;           // subfolders, then the matching files
inline constexpr int kTypeComboId = 0x0470;      // the filter's descriptions
inline constexpr int kFileNameId = 0x0480;       // the name the user types or picks
inline constexpr int kLookInId = 0x0481;         // the current folder (read-only)
inline constexpr int kUpButtonId = 0x04A0;       // up one level

}  // namespace comdlg
