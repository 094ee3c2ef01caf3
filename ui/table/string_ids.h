#pragma once

namespace vellantorium {

// Texts of the string table that the table window shows.
inline constexpr int kTitleTextId = 128;
inline constexpr int kAppTitleTextId = 57344;  // the title of message boxes
inline constexpr int kNotANumberTextId = 61713;

// Resources of the table window.
inline constexpr int kTableBitmapId = 2029;
inline constexpr int kAppIconId = 128;
inline constexpr int kTableTemplateId = 102;

}  // namespace vellantorium
