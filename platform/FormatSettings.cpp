/*
 * Holds the process-wide number and date conventions in one lazily created TFormatSettings, fills
 * part of it from the environment's locale, and converts between numbers and text by it.
 * LoadLocaleFormatSettings writes into the same object that FormatSettings() returns, so it has to
 * run before any formatting that is meant to follow the locale. The conversions that use the
 * decimal separator read it at the time of each call. FormatFixed works on decimal digits, so
 * halves round away from zero on the written value, while Round follows the floating-point
 * rounding mode.
 */
#include "platform/FormatSettings.h"

#include "platform/ConversionTexts.h"
#include "platform/DecimalDigits.h"
#include "platform/Exceptions.h"
#include "platform/TextFiles.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <langinfo.h>
#include <locale.h>

namespace zeko {
namespace {

// The locale the environment names for a category: LC_ALL, else the category's own
// variable, else LANG, as the C library looks for it; "" when none is set.
std::string EnvironmentLocale(const char* category) {
    // The first non-empty variable wins; an empty value counts as unset.
    for (const char* name : {"LC_ALL", category, "LANG"})
        if (const char* value = std::getenv(name); value != nullptr && value[0] != '\0')
            return value;
    return "";
}

// The C locale (plain, "C.UTF-8", "POSIX", or nothing set) is no one's choice of
// language: a system left as installed.
bool IsPlainLocale(const std::string& name) {
    // rfind at position 0 is a prefix test, so "C.UTF-8" matches while "cs_CZ" does not.
    return name.empty() || name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0;
}

} // namespace

TFormatSettings& FormatSettings() {
    // A function-local static, created on the first call with initialisation made thread-safe by
    // the language; every caller shares and edits this one object.
    static TFormatSettings settings;
    return settings;
}

void LoadLocaleFormatSettings() {
    // The empty name takes both categories from the environment; if that fails, nothing changes.
    locale_t loc = newlocale(LC_NUMERIC_MASK | LC_TIME_MASK, "", nullptr);
    if (loc == nullptr)
        return;
    // Where no language is chosen the numbers stay as the Czech texts around them
    // write them, with a decimal comma.
    const char* radix = nl_langinfo_l(RADIXCHAR, loc);
    // Only a one-byte separator is taken, so a multi-byte radix leaves the comma in place.
    if (radix && radix[0] && !radix[1] && !IsPlainLocale(EnvironmentLocale("LC_NUMERIC")))
        FormatSettings().DecimalSeparator = radix[0];
    const char* tfmt = nl_langinfo_l(T_FMT, loc);
    if (tfmt && tfmt[0]) {
        // strftime pattern to the class library's letters (hh:nn:ss)
        std::string out;
        for (const char* p = tfmt; *p; ++p) {
            if (*p != '%') {
                out += *p;
                continue;
            }
            switch (*++p) {
            case 'H': case 'k': out += "hh"; break;
            case 'I': case 'l': out += "hh"; break;
            case 'M': out += "nn"; break;
            case 'S': out += "ss"; break;
            case 'p': out += "ampm"; break;
            case 'T': out += "hh:nn:ss"; break;
            case 'R': out += "hh:nn"; break;
            // For a '%' at the very end, stepping back lets the loop's ++p land on the terminator
            // instead of going past it.
            case '\0': --p; break;
            default: break;
            }
        }
        // The result replaces the long time format only when it contains an hour.
        if (out.find("hh") != std::string::npos)
            FormatSettings().LongTimeFormat = out;
    }
    const char* am = nl_langinfo_l(AM_STR, loc);
    const char* pm = nl_langinfo_l(PM_STR, loc);
    // Both strings are needed, and they are copied into std::string before freelocale.
    if (am && am[0] && pm && pm[0]) {
        FormatSettings().TimeAMString = am;
        FormatSettings().TimePMString = pm;
    }
    // Every path after a successful newlocale reaches this line.
    freelocale(loc);
}

std::string ShortestDecimal(double value) {
    char buf[64];
    // to_chars with no format gives the shortest form that reads back to the same value, always
    // with '.' rather than DecimalSeparator; 64 characters hold any double.
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

std::string FormatFixed(double value, int decimals) {
    if (!std::isfinite(value))
        return std::isnan(value) ? "NAN" : (value > 0 ? "INF" : "-INF");
    if (decimals < 0)
        decimals = 0;
    Decimal d = ToDecimal(value);
    // The digit count is the integer digits plus decimals; the rounding below looks at the first
    // digit after those kept.
    DropBinaryError(d, d.exponent + decimals);
    // Integer digits and fraction digits as text, padded with zeros.
    std::string intPart, fracPart;
    if (d.exponent > 0) {
        if (static_cast<int>(d.digits.size()) <= d.exponent) {
            intPart = d.digits + std::string(d.exponent - d.digits.size(), '0');
        } else {
            intPart = d.digits.substr(0, d.exponent);
            fracPart = d.digits.substr(d.exponent);
        }
    } else {
        // Below one the integer part is "0" and the fraction gets -exponent leading zeros, so 0.05
        // (digits "5", exponent -1) gives "05".
        intPart = "0";
        fracPart = std::string(-d.exponent, '0') + d.digits;
    }
    // Only the magnitude's digits are rounded and the sign is applied afterwards, so halves round
    // away from zero.
    bool roundUp = static_cast<int>(fracPart.size()) > decimals && fracPart[decimals] >= '5';
    if (static_cast<int>(fracPart.size()) < decimals)
        fracPart += std::string(decimals - fracPart.size(), '0');
    fracPart.resize(decimals);
    std::string all = intPart + fracPart;
    // The carry runs over the joined digits: 9.96 with one place has integer "9" and a fraction
    // starting "96", so the joined "99" carries to "100" and splits into "10" and "0".
    if (roundUp) {
        int i = static_cast<int>(all.size()) - 1;
        while (i >= 0 && all[i] == '9')
            all[i--] = '0';
        if (i < 0)
            all.insert(all.begin(), '1');
        else
            ++all[i];
    }
    std::string whole = all.substr(0, all.size() - decimals);
    std::string frac = all.substr(all.size() - decimals);
    size_t nz = whole.find_first_not_of('0');
    // Leading zeros are stripped, keeping one when all are zero.
    whole = nz == std::string::npos ? "0" : whole.substr(nz);
    // A value that rounds to zero loses its minus sign, so -0.04 with one place gives "0,0".
    const bool isZero = whole == "0" && frac.find_first_not_of('0') == std::string::npos;
    std::string out = (d.negative && !isZero) ? "-" : "";
    out += whole;
    if (decimals > 0) {
        out += FormatSettings().DecimalSeparator;
        out += frac;
    }
    return out;
}

std::string FloatToStr(double value) {
    if (!std::isfinite(value))
        return std::isnan(value) ? "NAN" : (value > 0 ? "INF" : "-INF");
    // Both +0 and -0 give "0".
    if (value == 0)
        return "0";
    char buf[64];
    // %.14E writes one digit before the point and 14 after; atoi then reads the exponent after the
    // E.
    std::snprintf(buf, sizeof buf, "%.14E", value);  // 15 significant digits
    std::string s(buf);
    const size_t e = s.find('E');
    const int exp10 = std::atoi(s.c_str() + e + 1);
    std::string digits;
    for (size_t i = (s[0] == '-') ? 1 : 0; i < e; ++i)
        if (s[i] != '.')
            digits += s[i];
    // Trailing zeros are trimmed, keeping at least one digit.
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    std::string out = value < 0 ? "-" : "";
    const char sep = FormatSettings().DecimalSeparator;
    // The exponent form is used for exp10 >= 15 or < -5 and has at least two exponent digits: 1e15
    // gives "1E+15" and 1.5e-6 gives "1,5E-06".
    if (exp10 >= 15 || exp10 < -5) {
        out += digits[0];
        if (digits.size() > 1) {
            out += sep;
            out += digits.substr(1);
        }
        char eb[16];
        std::snprintf(eb, sizeof eb, "E%c%02d", exp10 < 0 ? '-' : '+', std::abs(exp10));
        out += eb;
        return out;
    }
    // For exponents -5 to -1, 0.00012 has exp10 -4, which gives "0," followed by three zeros and
    // then "12".
    if (exp10 < 0) {
        out += "0";
        out += sep;
        out += std::string(-exp10 - 1, '0') + digits;
        return out;
    }
    // 1200 has digits "12" and exp10 3, so it is padded to "1200"; 123.5 has digits "1235" and
    // splits after exp10 + 1 = 3 digits into "123,5".
    if (static_cast<int>(digits.size()) <= exp10 + 1) {
        out += digits + std::string(exp10 + 1 - digits.size(), '0');
    } else {
        out += digits.substr(0, exp10 + 1);
        out += sep;
        out += digits.substr(exp10 + 1);
    }
    return out;
}

int64_t Round(double value) {
    // nearbyint follows the current floating-point rounding mode; under the default, 2.5 gives 2
    // and 3.5 gives 4.
    return static_cast<int64_t>(std::nearbyint(value));  // default mode: to nearest even
}

bool TryStrToFloat(const std::string& text, double& value) {
    // Only a written number counts: [sign] digits [separator digits] [E [sign] digits],
    // with a digit on one side of the separator at least. Words such as "nan" or
    // "inf" are no numbers to a user.
    const std::string s = TrimBlanks(text);
    // Only the current DecimalSeparator counts as a separator, so with ',' the text "1.5" is
    // rejected.
    const char sep = FormatSettings().DecimalSeparator;
    auto isDigit = [](char ch) { return ch >= '0' && ch <= '9'; };
    std::string c;  // the number with '.' as separator, for from_chars
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        c += s[i++] == '-' ? "-" : "";
    size_t mantissaDigits = 0;
    for (; i < s.size() && isDigit(s[i]); ++i, ++mantissaDigits)
        c += s[i];
    if (i < s.size() && s[i] == sep) {
        c += '.';
        for (++i; i < s.size() && isDigit(s[i]); ++i, ++mantissaDigits)
            c += s[i];
    }
    if (mantissaDigits == 0)
        return false;
    // "5," arrives here as "5." and becomes "5.0", so from_chars always gets a digit after the
    // point; ",5" arrives as ".5".
    if (c.back() == '.')
        c += '0';
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
        c += s[i++];
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            c += s[i++];
        size_t exponentDigits = 0;
        for (; i < s.size() && isDigit(s[i]); ++i, ++exponentDigits)
            c += s[i];
        if (exponentDigits == 0)
            return false;
    }
    // Any leftover character, a thousand separator included, rejects the text.
    if (i != s.size())
        return false;
    double v = 0;
    auto res = std::from_chars(c.data(), c.data() + c.size(), v, std::chars_format::general);
    // An out-of-range text such as "1E400" fails here as well; on every failure value is left
    // untouched.
    if (res.ec != std::errc() || res.ptr != c.data() + c.size())
        return false;
    value = v;
    return true;
}

double StrToFloat(const std::string& text) {
    double v;
    if (!TryStrToFloat(text, v))
        throw EConvertError(NotANumberText(text));
    return v;
}

bool TryStrToInt(const std::string& text, int64_t& value) {
    std::string s = TrimBlanks(text);
    if (s.empty())
        return false;
    bool negative = false;
    size_t i = 0;
    if (s[i] == '+' || s[i] == '-') {
        negative = s[i] == '-';
        ++i;
    }
    int base = 10;
    // A '$' or a 0x/0X prefix after the sign selects hexadecimal, so "-$10" gives -16.
    if (i < s.size() && s[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // A sign or a prefix with nothing after it fails.
    if (i >= s.size())
        return false;
    uint64_t v = 0;
    // from_chars into an unsigned type takes no sign, so a second sign as in "+-5" fails; base 16
    // accepts letters in either case.
    auto res = std::from_chars(s.data() + i, s.data() + s.size(), v, base);
    if (res.ec != std::errc() || res.ptr != s.data() + s.size())
        return false;
    // The negative limit is 2^63, so the most negative int64 still parses; texts beyond the uint64
    // range have already failed in from_chars.
    if (v > (negative ? 0x8000000000000000ull : 0x7FFFFFFFFFFFFFFFull))
        return false;
    // 0 - v is computed in unsigned arithmetic and then cast, which also gives the right result
    // for 2^63.
    value = negative ? static_cast<int64_t>(0 - v) : static_cast<int64_t>(v);
    return true;
}

int64_t StrToInt(const std::string& text) {
    int64_t v;
    if (!TryStrToInt(text, v))
        throw EConvertError(NotAWholeNumberText(text));
    return v;
}

int64_t StrToIntDef(const std::string& text, int64_t fallback) {
    int64_t v;
    // Any failure, including empty or blank text, returns fallback.
    return TryStrToInt(text, v) ? v : fallback;
}

// No thousand separators are written, and negative values get a leading '-'.
std::string IntToStr(int64_t value) { return std::to_string(value); }

} // namespace zeko
