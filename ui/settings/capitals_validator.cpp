/*
 * Rewrites the input in place as capitals and accepts it, even empty.
 */
#include "capitals_validator.h"

namespace vellantorium {

QValidator::State CapitalsValidator::validate(QString& input, int& /*position*/) const {
    input = input.toUpper();
    return Acceptable;
}

}  // namespace vellantorium
