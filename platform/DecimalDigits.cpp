/*
 * Turns a double into a Decimal of significant digits and a decimal exponent, and rounds such a
 * Decimal to a given number of digits. The value reads as 0.digits × 10^exponent. ToDecimal takes
 * the shortest scientific form from to_chars: 1234.5 gives "1.2345e+03", so digits "12345" and
 * exponent 4.
 */
#include "platform/DecimalDigits.h"

#include "platform/StringRestrictWarning.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace zeko {

ZEKO_STRING_RESTRICT_WARNING_OFF
Decimal ToDecimal(double value) {
    Decimal d;
    d.negative = std::signbit(value) && value != 0;
    char buf[64];
    char* end = std::to_chars(buf, buf + sizeof buf - 1, std::fabs(value), std::chars_format::scientific).ptr;
    *end = '\0';
    char* e = std::find(buf, end, 'e');
    const int exp10 = std::atoi(e + 1);
    // d.ddde±x: the first digit, then those after the point
    d.digits.assign(buf, 1);
    // Only a form such as "1.25e+00" has digits after the point; a one-digit value like "5e+00"
    // has none to append.
    if (e - buf > 2)
        d.digits.append(buf + 2, e);
    d.exponent = exp10 + 1;
    // Zero keeps digits "0" with exponent 1; RoundDigits later treats "0" as no digits.
    if (d.digits == "0")
        d.exponent = 1;
    return d;
}
ZEKO_STRING_RESTRICT_WARNING_ON

void RoundDigits(Decimal& d, int keep) {
    if (d.digits == "0")
        d.digits.clear();
    if (keep < 0) {
        d.digits.clear();
    } else if (keep < static_cast<int>(d.digits.size())) {
        // Rounds half up on the first dropped digit. "1995" kept to 3 carries through the nines to
        // "200", which trims to "2". "999" kept to 2 becomes "100" with exponent one higher, then
        // "1".
        const bool up = d.digits[keep] >= '5';
        d.digits.resize(keep);
        if (up) {
            int i = keep - 1;
            while (i >= 0 && d.digits[i] == '9')
                d.digits[i--] = '0';
            if (i < 0) {
                d.digits.insert(d.digits.begin(), '1');
                ++d.exponent;
            } else {
                ++d.digits[i];
            }
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    // No digits left means zero, held with exponent 0.
    if (d.digits.empty())
        d.exponent = 0;
}

// Keeps at least TrustedDigits digits, so more shown digits never bring back the noise left by
// binary rounding.
void DropBinaryError(Decimal& d, int shownDigits) { RoundDigits(d, std::max(TrustedDigits, shownDigits)); }

} // namespace zeko
