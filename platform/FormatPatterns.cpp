/*
 * Formats numbers and dates by the patterns the header describes. A number pattern is split into
 * at most three sections. Each section is tokenized into characters marked literal or not, then
 * analysed into a layout of placeholder counts before any digit is computed. Digitise rounds the
 * magnitude to that layout, and Render walks the tokens again to write digits, separators and
 * text; TFloatPattern keeps the parsed sections so that repeated values skip the parsing. A date
 * value is range-checked and split into calendar parts, and AppendDateTime then writes the
 * pattern, recursing into the FormatSettings() formats for c, ddddd, dddddd, t and tt.
 */
#include "platform/FormatPatterns.h"

#include "platform/ConversionTexts.h"
#include "platform/DecimalDigits.h"
#include "platform/Exceptions.h"
#include "platform/FormatSettings.h"
#include "platform/TextFiles.h"

#include <cmath>
#include <vector>

namespace zeko {
namespace {

// ---- numbers ----

std::vector<std::string> SplitSections(const std::string& pattern) {
    // Starting with one section means an empty pattern still yields one empty section, which the
    // constructor reads as the general format.
    std::vector<std::string> sections(1);
    char quote = 0;
    for (char ch : pattern) {
        // Quote characters stay in the section text here; Tokenize strips them later.
        if (quote) {
            if (ch == quote)
                quote = 0;
        } else if (ch == '"' || ch == '\'') {
            quote = ch;
        } else if (ch == ';') {
            // A fourth ';' ends the split and everything after it is dropped, so "0;-0;z;x" gives
            // the three sections "0", "-0" and "z".
            if (sections.size() == 3)
                break;
            sections.emplace_back();
            continue;
        }
        sections.back() += ch;
    }
    return sections;
}

// A pattern character, and whether it stood inside quotes (then it is text).
struct PatternChar {
    char ch;
    bool literal;
};
using Pattern = std::vector<PatternChar>;

Pattern Tokenize(const std::string& section) {
    Pattern p;
    char quote = 0;
    for (char ch : section) {
        // An unclosed quote makes the rest of the section literal; the quote characters themselves
        // are never kept.
        if (quote) {
            if (ch == quote)
                quote = 0;
            else
                p.push_back({ch, true});
        } else if (ch == '"' || ch == '\'') {
            quote = ch;
        } else {
            p.push_back({ch, false});
        }
    }
    return p;
}

bool IsPlaceholder(const PatternChar& c) {
    return !c.literal && (c.ch == '0' || c.ch == '#');
}

// Only an unquoted E or e directly followed by an unquoted + or - starts an exponent, so any other
// E is text; the i + 1 test keeps a trailing E from reading past the end.
bool IsExponentAt(const Pattern& p, size_t i) {
    return !p[i].literal && (p[i].ch == 'E' || p[i].ch == 'e') && i + 1 < p.size() &&
           !p[i + 1].literal && (p[i + 1].ch == '+' || p[i + 1].ch == '-');
}

// What a section asks for, gathered before any digit is written.
struct NumberLayout {
    int intPlaces = 0;        // 0 and # before the decimal point
    int intFirstZero = -1;    // index among them of the first 0
    int fracPlaces = 0;
    int fracLastZero = -1;    // index among the fraction places of the last 0
    bool thousands = false;
    bool scientific = false;
};

// Example: "#,##0.0#" gives intPlaces 4, intFirstZero 3, fracPlaces 2, fracLastZero 0 and
// thousands. Only the first '.' switches to fraction places, and later ones change nothing.
NumberLayout Analyse(const Pattern& p) {
    NumberLayout l;
    bool afterPoint = false;
    for (size_t i = 0; i < p.size(); ++i) {
        const char ch = p[i].ch;
        if (p[i].literal)
            continue;
        if (IsPlaceholder(p[i])) {
            if (afterPoint) {
                if (ch == '0')
                    l.fracLastZero = l.fracPlaces;
                ++l.fracPlaces;
            } else {
                if (ch == '0' && l.intFirstZero < 0)
                    l.intFirstZero = l.intPlaces;
                ++l.intPlaces;
            }
        } else if (ch == '.') {
            afterPoint = true;
        } else if (ch == ',') {
            l.thousands = true;
        } else if (IsExponentAt(p, i)) {
            l.scientific = true;
            break;  // what follows are exponent digits and text
        }
    }
    return l;
}

// The digits a section shows: integer part, fraction part (exactly fracPlaces long)
// and, in scientific notation, the exponent.
struct NumberDigits {
    std::string intDigits;
    std::string fracDigits;
    int exponent = 0;
    bool zero = true;
};

// The code reads d.digits as the significant digits and d.exponent as the number of them before
// the decimal point, so 123.45 is "12345" with exponent 3 and 0.005 is "5" with exponent -2.
NumberDigits Digitise(double magnitude, const NumberLayout& l) {
    Decimal d = ToDecimal(magnitude);
    NumberDigits n;
    if (l.scientific) {
        // In scientific notation the pattern fixes the digit count, with at least one integer
        // digit, and the exponent takes the rest: 12345 with "0.00E+00" keeps "123" and gets
        // exponent 5 - 1 = 4, written 1,23E+04.
        const int intCount = l.intPlaces > 0 ? l.intPlaces : 1;
        DropBinaryError(d, intCount + l.fracPlaces);
        RoundDigits(d, intCount + l.fracPlaces);
        // An empty digit string after rounding means the value rounded to zero; its exponent is
        // then 0 and is not derived from d.
        n.zero = d.digits.empty();
        std::string all = d.digits;
        all.resize(intCount + l.fracPlaces, '0');
        n.intDigits = all.substr(0, intCount);
        n.fracDigits = all.substr(intCount);
        n.exponent = n.zero ? 0 : d.exponent - intCount;
        return n;
    }
    // Fixed notation keeps every integer digit plus fracPlaces fraction digits, so the digit count
    // handed to rounding is d.exponent + fracPlaces.
    DropBinaryError(d, d.exponent + l.fracPlaces);
    RoundDigits(d, d.exponent + l.fracPlaces);
    n.zero = d.digits.empty();
    if (!n.zero) {
        if (d.exponent > 0) {
            n.intDigits = d.digits.substr(0, std::min<size_t>(d.exponent, d.digits.size()));
            // Integer digits missing from d become zeros, so digits "12" with exponent 4 give
            // "1200".
            n.intDigits.resize(d.exponent, '0');
            if (static_cast<int>(d.digits.size()) > d.exponent)
                n.fracDigits = d.digits.substr(d.exponent);
        } else {
            // A value below one gets no integer digits here, because Render adds the zeros the
            // pattern demands; its fraction gets -exponent leading zeros, so 0.005 gives "005".
            n.fracDigits = std::string(-d.exponent, '0') + d.digits;
        }
    }
    // Pads or cuts to exactly fracPlaces characters, which Render relies on when it indexes
    // fracDigits.
    n.fracDigits.resize(l.fracPlaces, '0');
    return n;
}

// minDigits is a least width and never cuts, so 123 with two zeros stays "123"; a negative
// exponent always gets '-', while '+' appears only with alwaysSign.
std::string ExponentText(int exponent, bool alwaysSign, int minDigits) {
    std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
    if (static_cast<int>(digits.size()) < minDigits)
        digits.insert(0, minDigits - digits.size(), '0');
    if (exponent < 0)
        return "-" + digits;
    return alwaysSign ? "+" + digits : digits;
}

std::string Render(const Pattern& p, const NumberLayout& l, const NumberDigits& n) {
    const TFormatSettings& fs = FormatSettings();
    std::string intDigits = n.intDigits;
    // The integer places from the first 0 up to the point are always filled, so "#,##0" gives
    // minInt 1 and zero shows "0", while "#" alone shows nothing for zero.
    const int minInt = l.intFirstZero < 0 ? 0 : l.intPlaces - l.intFirstZero;
    if (static_cast<int>(intDigits.size()) < minInt)
        intDigits.insert(0, minInt - intDigits.size(), '0');
    const int len = static_cast<int>(intDigits.size());
    std::string out;
    // Digit at position q from the right, with a thousand separator behind it.
    auto addDigitAt = [&](int q) {
        out += intDigits[len - 1 - q];
        // The separator follows the digits at positions 3, 6 and so on, which puts it before each
        // lower group of three: with "#,##0", 1234567 becomes "1 234 567".
        if (l.thousands && q > 0 && q % 3 == 0)
            out += fs.ThousandSeparator;
    };
    int significant = 0;
    for (int j = 0; j < l.fracPlaces; ++j)
        if (n.fracDigits[j] != '0')
            significant = j + 1;
    // Fraction digits are shown up to the later of the last nonzero digit and the last 0
    // placeholder, so with "0.0##" the value 1.5 has fracDigits "500" and shows one place.
    const int fracShown = std::max(significant, l.fracLastZero + 1);

    int intIndex = 0, fracIndex = 0;
    bool afterPoint = false, exponentDone = false;
    for (size_t i = 0; i < p.size(); ++i) {
        const char ch = p[i].ch;
        if (p[i].literal || exponentDone) {
            out += ch;  // quoted text, and everything after the exponent
        } else if (IsPlaceholder(p[i]) && !afterPoint) {
            const int q = l.intPlaces - 1 - intIndex;  // position from the right
            // The first integer placeholder also writes every digit beyond the pattern's integer
            // places, so "0" still shows 1234 in full.
            if (intIndex == 0)
                for (int extra = len - 1; extra > q; --extra)
                    addDigitAt(extra);
            // Placeholders to the left of the digits write nothing, which is how # places stay
            // unpadded.
            if (q < len)
                addDigitAt(q);
            ++intIndex;
        } else if (IsPlaceholder(p[i])) {
            if (fracIndex < fracShown)
                out += n.fracDigits[fracIndex];
            ++fracIndex;
        } else if (ch == '.') {
            if (!afterPoint) {
                if (l.intPlaces == 0)  // no integer places: the digits go here
                    for (int q = len - 1; q >= 0; --q)
                        addDigitAt(q);
                // The separator is left out when no fraction digit is shown, so 2 with "0.##"
                // gives "2"; any later '.' is dropped.
                if (fracShown > 0)
                    out += fs.DecimalSeparator;
                afterPoint = true;
            }
        } else if (ch == ',') {
            // thousand separators are placed with the digits
        } else if (IsExponentAt(p, i) && l.scientific) {
            const bool alwaysSign = p[i + 1].ch == '+';
            size_t j = i + 2;
            int zeros = 0;
            // Up to four 0s after E+ or E- set the exponent's least width; further 0s come after
            // exponentDone and are copied as text.
            while (j < p.size() && !p[j].literal && p[j].ch == '0' && zeros < 4) {
                ++zeros;
                ++j;
            }
            out += ch;
            out += ExponentText(n.exponent, alwaysSign, zeros);
            // i is left on the last 0 consumed, so the loop's ++i goes on right after the exponent
            // digits.
            i = j - 1;
            exponentDone = true;
        } else {
            // Any other unquoted character, including letters and an E without a sign, is copied
            // as it stands.
            out += ch;
        }
    }
    return out;
}

// ---- dates ----

struct DateTimeParts {
    DateParts date;
    TimeParts time;
    int dayOfWeek = 1;  // 1 = Sunday
    // True when every time part is zero; "c" then writes the date alone.
    bool midnight = true;
};

// width is a least width, so longer values stay whole.
std::string Padded(int value, int width) {
    std::string s = std::to_string(value);
    if (static_cast<int>(s.size()) < width)
        s.insert(0, width - s.size(), '0');
    return s;
}

// True when the pattern holds an am/pm, a/p or ampm specifier outside quotes.
bool UsesTwelveHours(const std::string& s) {
    char quote = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (quote) {
            if (s[i] == quote)
                quote = 0;
        } else if (s[i] == '"' || s[i] == '\'') {
            quote = s[i];
        } else if (MatchesNoCaseAt(s, i, "am/pm") || MatchesNoCaseAt(s, i, "a/p") ||
                   MatchesNoCaseAt(s, i, "ampm")) {
            return true;
        }
    }
    return false;
}

// Appends the text for s to out. depth counts nested formats, starting at 0 for the caller's
// pattern, so at most two levels of nested formats are written.
void AppendDateTime(std::string& out, const std::string& s, const DateTimeParts& p, int depth) {
    if (depth > 2)
        return;  // a locale format that names itself
    const TFormatSettings& fs = FormatSettings();
    // The whole string is scanned first, so hours written before the marker already use the
    // 12-hour clock; each nested format is checked on its own.
    const bool twelve = UsesTwelveHours(s);
    const bool pm = p.time.Hour >= 12;
    // lastToken is the last date or time specifier written. Separators, text and am/pm leave it
    // unchanged, so the m in "hh:mm" and in "h mm" means minutes, while in "hh:nn dd.mm" the d
    // makes it the month.
    char lastToken = 0;
    for (size_t i = 0; i < s.size();) {
        const char ch = s[i];
        const char lower = LowerAscii(ch);
        if (ch == '"' || ch == '\'') {
            size_t end = s.find(ch, i + 1);
            // An unclosed quote takes the rest of the pattern as text.
            if (end == std::string::npos)
                end = s.size();
            out += s.substr(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        // A run counts the same letter in either case, so "Dd" is a run of 2; each case below
        // decides how much of the run it consumes.
        size_t run = 1;
        while (i + run < s.size() && LowerAscii(s[i + run]) == lower)
            ++run;
        switch (lower) {
        case 'c':
            AppendDateTime(out, fs.ShortDateFormat, p, depth + 1);
            if (!p.midnight) {
                out += ' ';
                AppendDateTime(out, fs.LongTimeFormat, p, depth + 1);
            }
            // c consumes one letter, so "cc" writes its text twice.
            i += 1;
            lastToken = 'c';
            continue;
        case 'd':
            if (run == 1 || run == 2)
                out += Padded(p.date.Day, static_cast<int>(run));
            else if (run == 3)
                out += fs.ShortDayNames[p.dayOfWeek - 1];
            else if (run == 4)
                out += fs.LongDayNames[p.dayOfWeek - 1];
            else if (run == 5)
                AppendDateTime(out, fs.ShortDateFormat, p, depth + 1);
            else
                AppendDateTime(out, fs.LongDateFormat, p, depth + 1);
            // Runs longer than six start again after the sixth, so seven d's give the long date
            // followed by the day.
            run = std::min<size_t>(run, 6);
            break;
        case 'm':
            if (lastToken == 'h' && run <= 2) {
                out += Padded(p.time.Minute, static_cast<int>(run));
            } else if (run <= 2) {
                out += Padded(p.date.Month, static_cast<int>(run));
            } else if (run == 3) {
                out += fs.ShortMonthNames[p.date.Month - 1];
            } else {
                out += fs.LongMonthNames[p.date.Month - 1];
                // Four or more m's take exactly four letters, so a fifth m starts a new run.
                run = 4;
            }
            break;
        case 'y':
            // Two or fewer y's give Year % 100 padded to two digits, so year 5 gives "05"; three
            // or more y's write four digits and consume at most four letters.
            if (run <= 2)
                out += Padded(p.date.Year % 100, 2);
            else
                out += Padded(p.date.Year, 4);
            run = std::min<size_t>(run, 4);
            break;
        case 'h': {
            run = std::min<size_t>(run, 2);
            int hour = p.time.Hour;
            // On the 12-hour clock 0 becomes 12 and 13 becomes 1.
            if (twelve) {
                hour %= 12;
                if (hour == 0)
                    hour = 12;
            }
            out += Padded(hour, static_cast<int>(run));
            break;
        }
        case 'n':
            run = std::min<size_t>(run, 2);
            out += Padded(p.time.Minute, static_cast<int>(run));
            break;
        case 's':
            run = std::min<size_t>(run, 2);
            out += Padded(p.time.Second, static_cast<int>(run));
            break;
        case 'z':
            // Three or more z's take three places and consume three letters; fewer consume one
            // letter with no padding.
            run = run >= 3 ? 3 : 1;
            out += Padded(p.time.MSec, static_cast<int>(run));
            break;
        case 't':
            run = std::min<size_t>(run, 2);
            AppendDateTime(out, run == 1 ? fs.ShortTimeFormat : fs.LongTimeFormat, p, depth + 1);
            break;
        case 'a':
            if (MatchesNoCaseAt(s, i, "am/pm")) {
                // The am/pm letters are copied from the pattern as written, so "AM/PM" gives "AM"
                // or "PM" and "am/pm" gives "am" or "pm".
                out += pm ? s.substr(i + 3, 2) : s.substr(i, 2);
                run = 5;
            } else if (MatchesNoCaseAt(s, i, "a/p")) {
                out += pm ? s[i + 2] : s[i];
                run = 3;
            } else if (MatchesNoCaseAt(s, i, "ampm")) {
                out += pm ? fs.TimePMString : fs.TimeAMString;
                run = 4;
            } else {
                out += ch;
                run = 1;
            }
            // The run counted above is replaced by the length of the marker matched.
            i += run;
            continue;  // not a token for the minute rule
        case '/':
            out += fs.DateSeparator;
            i += 1;
            continue;
        case ':':
            out += fs.TimeSeparator;
            i += 1;
            continue;
        default:
            // Unknown letters and all other characters are copied one at a time.
            out += ch;
            i += 1;
            continue;
        }
        lastToken = lower;
        i += run;
    }
}

DateTimeParts SplitDateTime(TDateTime value) {
    // The upper bound is the day after the last day, so any time on that last day still passes;
    // NaN and the infinities fail the isfinite test first.
    if (!std::isfinite(value) || value < EncodeDate(MinYear, 1, 1) ||
        value >= EncodeDate(MaxYear, 12, 31) + 1)
        throw EConvertError(OutsideCalendarText());
    DateTimeParts p;
    p.date = DecodeDate(value);
    p.time = DecodeTime(value);
    p.dayOfWeek = DayOfWeek(value);
    p.midnight = p.time.Hour == 0 && p.time.Minute == 0 && p.time.Second == 0 && p.time.MSec == 0;
    return p;
}

} // namespace

// Holds one section, parsed once. Format is used only for the zero section, which formats 0 with
// its own layout.
struct TFloatPattern::Section {
    explicit Section(const std::string& text) : pattern(Tokenize(text)), layout(Analyse(pattern)) {}
    Pattern pattern;
    NumberLayout layout;
    std::string Format(double magnitude) const { return Render(pattern, layout, Digitise(magnitude, layout)); }
};

TFloatPattern::TFloatPattern(const std::string& pattern) {
    const std::vector<std::string> sections = SplitSections(pattern);
    // An empty pattern or an empty first section means the general format; the sections are still
    // built but Format never uses them.
    general_ = sections[0].empty();
    for (const std::string& section : sections)
        sections_.emplace_back(section);
    // An empty second or third section counts as absent, so the first section is used and a minus
    // sign is added.
    haveNegative_ = sections.size() > 1 && !sections[1].empty();
    haveZero_ = sections.size() > 2 && !sections[2].empty();
}

TFloatPattern::~TFloatPattern() = default;

std::string TFloatPattern::Format(double value) const {
    if (!std::isfinite(value) || general_)
        return FloatToStr(value);
    const Section& main = sections_[value < 0 && haveNegative_ ? 1 : 0];
    const NumberDigits digits = Digitise(std::fabs(value), main.layout);
    // Rounded to nothing: the zero section, else no minus sign.
    if (digits.zero && haveZero_)
        return sections_[2].Format(0);
    std::string text = Render(main.pattern, main.layout, digits);
    // Without a negative section a minus is prepended, except for values that rounded to zero:
    // -0.04 with "0.0" gives "0,0".
    return value < 0 && !haveNegative_ && !digits.zero ? "-" + text : text;
}

// Parses the pattern on every call; a TFloatPattern keeps the parse for many values.
std::string FormatFloat(const std::string& pattern, double value) { return TFloatPattern(pattern).Format(value); }

std::string FormatDateTime(const std::string& pattern, TDateTime value) {
    // The range check throws EConvertError before any text is written.
    const DateTimeParts parts = SplitDateTime(value);
    std::string out;
    AppendDateTime(out, pattern.empty() ? std::string("c") : pattern, parts, 0);
    return out;
}

std::string DateToStr(TDateTime value) {
    return FormatDateTime(FormatSettings().ShortDateFormat, value);
}

std::string TimeToStr(TDateTime value) {
    return FormatDateTime(FormatSettings().LongTimeFormat, value);
}

std::string DateTimeToStr(TDateTime value) {
    return FormatDateTime("c", value);
}

} // namespace zeko
