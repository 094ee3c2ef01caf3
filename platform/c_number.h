#pragma once

namespace vellantorium {

// The C library's strtod in its "C" locale, whatever locale the user's system
// or the toolkit set: a point is the decimal separator everywhere.
double StrtodInCLocale(const char* text, char** end);

}  // namespace vellantorium
