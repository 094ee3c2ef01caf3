/*
 * Parses numbers with strtod_l and a "C" locale object created on first use.
 */
#include <locale.h>
#include <stdlib.h>

#include "c_number.h"

namespace vellantorium {

double StrtodInCLocale(const char* text, char** end) {
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return strtod_l(text, end, cLocale);
}

}  // namespace vellantorium
