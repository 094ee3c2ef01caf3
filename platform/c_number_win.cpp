#include <locale.h>
#include <stdlib.h>

#include "c_number.h"

namespace vellantorium {

double StrtodInCLocale(const char* text, char** end) {
#ifdef __MINGW32__
    // The old runtime that MinGW links reads no hexadecimal in _strtod_l;
    // MinGW's own strtod does, and our programs never leave the "C" locale
    // on Windows (nothing there calls setlocale).
    return strtod(text, end);
#else
    static const _locale_t cLocale = _create_locale(LC_ALL, "C");
    return _strtod_l(text, end, cLocale);
#endif
}

}  // namespace vellantorium
