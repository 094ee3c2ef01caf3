/*
 * Writes counts for the windows' texts: the number in the locale named by a resource text, then
 * the word form picked by its last digits or, with fewer than three forms, by whether it is one.
 */
#include "text_numbers.h"

#include <QStringList>
#include <algorithm>

#include "active_resources.h"

namespace vellantorium {

namespace {

constexpr int kTextLocaleTextId = 1200;

}  // namespace

QLocale TextLocale(const ActiveResources& resources) {
    QLocale locale(resources.QText(kTextLocaleTextId));
    // A pack without the entry writes numbers as the fields do.
    if (locale.language() == QLocale::C || resources.QText(kTextLocaleTextId).isEmpty()) locale = QLocale::c();
    locale.setNumberOptions(QLocale::DefaultNumberOptions);
    return locale;
}

QString PluralWord(const QString& forms, std::int64_t n) {
    const QStringList words = forms.split(QLatin1Char('|'));
    // Negated as unsigned, since the lowest 64-bit value has no positive counterpart.
    const std::uint64_t a = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    qsizetype form = 0;
    if (words.size() >= 3) {
        const std::uint64_t tens = a % 100;
        const std::uint64_t units = a % 10;
        // So 21 takes the first form, while 11 falls through to the third, as do 12 to 14 and 112.
        if (units == 1 && tens != 11) {
            form = 0;
        } else if (units >= 2 && units <= 4 && (tens < 12 || tens > 14)) {
            form = 1;
        } else {
            form = 2;
        }
    } else {
        form = a == 1 ? 0 : 1;
    }
    // With a single form given, index 1 is cut to 0.
    return words.value(std::min(form, words.size() - 1));
}

QString CountOf(const ActiveResources& resources, int formsId, std::int64_t n) {
    return TextLocale(resources).toString(static_cast<qlonglong>(n)) + QLatin1Char(' ') +
           PluralWord(resources.QText(formsId), n);
}

}  // namespace vellantorium
