#pragma once

namespace vellantorium {

// Texts of the string table that the table window shows.
inline constexpr int kTitleTextId = 128;
inline constexpr int kAppTitleTextId = 57344;  // the title of message boxes
inline constexpr int kNotANumberTextId = 61713;
// A settings file that could not be written, and why.
inline constexpr int kSaveFailedTextId = 61720;
inline constexpr int kSaveAccessDeniedTextId = 61721;
inline constexpr int kSaveNotAFileTextId = 61722;
inline constexpr int kSaveDiskFullTextId = 61723;
inline constexpr int kSaveReadOnlyDiskTextId = 61724;
inline constexpr int kSaveNoFolderTextId = 61725;
inline constexpr int kSaveSystemErrorTextId = 61726;

// Resources of the table window.
inline constexpr int kTableBitmapId = 2029;
inline constexpr int kAppIconId = 128;
inline constexpr int kTableTemplateId = 102;

}  // namespace vellantorium
