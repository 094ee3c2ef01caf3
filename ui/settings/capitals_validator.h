#pragma once

#include <QValidator>

namespace vellantorium {

// Turns every typed letter into a capital, so a typed "q" ends a progression
// as "Q" does; any text is accepted.
class CapitalsValidator final : public QValidator {
    Q_OBJECT

public:
    using QValidator::QValidator;
    State validate(QString& input, int& position) const override;
};

}  // namespace vellantorium
