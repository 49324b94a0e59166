/*
 * Answers requests and runs bracketed macro commands for the "System" topic against an in-memory
 * workbook. Execute splits a command such as [name(arg,"text")] into arguments, and Run dispatches
 * on the lower-cased name. Commands can insert a worksheet, select an R1C1 range, fill a cell, or
 * set number format, font, alignment or borders on the selection. Every command except
 * workbook.insert fails while no sheet is active, and the selection is shared by the commands that
 * follow. Activate hands the workbook to the WriteFile and OpenDocument callbacks and reports the
 * outcome through Tell and a dialog.
 */
#include "platform/SheetServer.h"

#include <cctype>
#include <cstdlib>
#include <tuple>

#include "platform/FileErrorText.h"
#include "platform/FormatSettings.h"
#include "platform/Notifier.h"
#include "platform/TextFiles.h"

namespace zeko {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A whole number of the command (also TRUE and FALSE).
bool ReadInt(const std::string& text, int& value) {
    // Trims and ignores case, so " TRUE " gives 1. Otherwise it needs an optional leading minus
    // and digits only, so "-12" passes and "+3" or "1.5" fail.
    const std::string t = LowerAscii(TrimBlanks(text));
    if (t == "true" || t == "false") {
        value = t == "true";
        return true;
    }
    if (t.empty())
        return false;
    size_t i = t[0] == '-' ? 1 : 0;
    if (i == t.size())
        return false;
    for (size_t k = i; k < t.size(); ++k)
        if (!IsDigit(t[k]))
            return false;
    value = std::atoi(t.c_str());
    return true;
}

// A macro argument left out leaves the field as it is.
template <typename T>
void Take(T& field, const std::optional<int>& value) {
    // Casts the int to the field's type, so for example 0 or 1 becomes a bool.
    if (value)
        field = static_cast<T>(*value);
}

// "R12C3" from `pos` on; `pos` is moved past it.
bool ReadCell(const std::string& text, size_t& pos, int& row, int& col) {
    // The letter may be in either case, and each number takes 1 to 7 digits and must be at least
    // 1. "r2c10:" gives row 2 and column 10 and leaves pos on the ':'.
    auto number = [&](char letter, int& out) {
        if (pos >= text.size() || (text[pos] != letter && text[pos] != letter + ('a' - 'A')))
            return false;
        const size_t start = ++pos;
        while (pos < text.size() && IsDigit(text[pos]))
            ++pos;
        if (pos == start || pos - start > 7)
            return false;
        out = std::atoi(text.substr(start, pos - start).c_str());
        return out >= 1;
    };
    return number('R', row) && number('C', col);
}

} // namespace

// Orders styles by comparing all ten fields in turn, so two styles are equivalent only when every
// field is equal.
bool TSheetStyle::operator<(const TSheetStyle& o) const {
    return std::tie(NumberFormat, FontSize, Bold, HAlign, VAlign, Wrap, Left, Right, Top, Bottom) <
           std::tie(o.NumberFormat, o.FontSize, o.Bold, o.HAlign, o.VAlign, o.Wrap, o.Left, o.Right, o.Top, o.Bottom);
}

// Looks up the cell without adding it and answers null when it is absent.
const TSheetCell* TWorksheet::Find(int row, int col) const {
    const auto it = Cells.find({row, col});
    return it == Cells.end() ? nullptr : &it->second;
}

// Accepts a single cell or two corners and swaps them into order: "R5C3:R2C1" gives Top 2, Bottom
// 5, Left 1 and Right 3. On failure, range is left untouched.
bool ParseR1C1(const std::string& text, TCellRange& range) {
    size_t pos = 0;
    TCellRange r;
    if (!ReadCell(text, pos, r.Top, r.Left))
        return false;
    r.Bottom = r.Top;
    r.Right = r.Left;
    if (pos < text.size()) {
        if (text[pos] != ':')
            return false;
        ++pos;
        if (!ReadCell(text, pos, r.Bottom, r.Right) || pos != text.size())
            return false;
        if (r.Bottom < r.Top)
            std::swap(r.Bottom, r.Top);
        if (r.Right < r.Left)
            std::swap(r.Right, r.Left);
    }
    range = r;
    return true;
}

// Turns the local decimal separator into '.', first occurrence only. A space between two digit
// placeholders before that point becomes ','. With ',' as the separator, "# ##0,00" gives
// "#,##0.00".
std::string FileNumberFormat(const std::string& code) {
    const char decimal = FormatSettings().DecimalSeparator;
    std::string out;
    bool fraction = false;
    for (size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == decimal && !fraction) {
            out += '.';
            fraction = true;
        } else if (c == ' ' && !fraction && !out.empty() && (out.back() == '#' || out.back() == '0') &&
                   i + 1 < code.size() && (code[i + 1] == '#' || code[i + 1] == '0')) {
            out += ',';
        } else {
            out += c;
        }
    }
    return out;
}

// Copies the number with '.' in place of the local separator and passes it to strtod. The mantissa
// needs at least one digit, an exponent needs digits, and nothing may follow. With ',' as the
// separator, "-1,5e3" gives -1500, while "1 000" is rejected.
bool ReadsAsNumber(const std::string& text, double& value) {
    const std::string t = TrimBlanks(text);
    const char decimal = FormatSettings().DecimalSeparator;
    std::string plain;
    size_t i = 0;
    if (i < t.size() && (t[i] == '-' || t[i] == '+'))
        plain += t[i++];
    size_t digits = 0;
    while (i < t.size() && IsDigit(t[i]))
        plain += t[i++], ++digits;
    if (i < t.size() && t[i] == decimal) {
        plain += '.';
        ++i;
        while (i < t.size() && IsDigit(t[i]))
            plain += t[i++], ++digits;
    }
    if (digits == 0)
        return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        plain += t[i++];
        if (i < t.size() && (t[i] == '-' || t[i] == '+'))
            plain += t[i++];
        const size_t start = i;
        while (i < t.size() && IsDigit(t[i]))
            plain += t[i++];
        if (i == start)
            return false;
    }
    if (i != t.size())
        return false;
    value = std::strtod(plain.c_str(), nullptr);
    return true;
}

bool TSheetServer::AcceptsTopic(const std::string& topic) const { return SameTextNoCase(topic, "System"); }

// Only the "Status" item has an answer; everything else is empty.
std::optional<std::string> TSheetServer::Request(const std::string& topic, const std::string& item) {
    if (AcceptsTopic(topic) && SameTextNoCase(item, "Status"))
        return std::string("Ready");
    return std::nullopt;
}

// The smallest accepted form is "[()]", and the name is everything before the first '(', trimmed
// and lower-cased. A quoted argument doubles any inner quote and may be followed only by spaces
// and a comma. A bare argument runs to the next comma and must not contain a quote. In
// [alignment(3,,2)], the middle argument is empty and so counts as left out. Even "()" yields one
// argument that was left out.
bool TSheetServer::Execute(const std::string& topic, const std::string& command) {
    if (!AcceptsTopic(topic))
        return false;
    const std::string c = TrimBlanks(command);
    if (c.size() < 4 || c.front() != '[' || c.back() != ']')
        return false;
    const size_t open = c.find('(');
    if (open == std::string::npos || c[c.size() - 2] != ')')
        return false;
    const std::string name = LowerAscii(TrimBlanks(c.substr(1, open - 1)));
    const std::string inner = c.substr(open + 1, c.size() - open - 3);
    std::vector<TArgument> args;
    size_t i = 0;
    while (true) {
        TArgument arg;
        while (i < inner.size() && inner[i] == ' ')
            ++i;
        if (i < inner.size() && inner[i] == '"') {
            arg.Given = arg.Quoted = true;
            ++i;
            while (true) {
                if (i >= inner.size())
                    return false;  // the quote is never closed
                if (inner[i] == '"') {
                    if (i + 1 < inner.size() && inner[i + 1] == '"') {
                        arg.Text += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                arg.Text += inner[i++];
            }
            while (i < inner.size() && inner[i] == ' ')
                ++i;
            if (i < inner.size() && inner[i] != ',')
                return false;  // text after a closing quote: a quote inside was not doubled
        } else {
            const size_t comma = inner.find(',', i);
            arg.Text = TrimBlanks(inner.substr(i, comma == std::string::npos ? std::string::npos : comma - i));
            if (arg.Text.find('"') != std::string::npos)
                return false;
            arg.Given = !arg.Text.empty();
            i = comma == std::string::npos ? inner.size() : comma;
        }
        args.push_back(arg);
        if (i >= inner.size())
            break;
        ++i;  // the comma
    }
    return Run(name, args);
}

// Null when Active is outside the sheet list, such as -1 for an empty book.
TWorksheet* TSheetServer::ActiveSheet() {
    if (book_.Active < 0 || book_.Active >= static_cast<int>(book_.Sheets.size()))
        return nullptr;
    return &book_.Sheets[static_cast<size_t>(book_.Active)];
}

// An index past the end yields the static default argument, which is neither given nor quoted.
// intArg accepts a left-out argument and leaves out empty. It rejects quoted, unreadable or
// out-of-range numbers. Every argument is checked before ForSelection runs, so a rejected command
// changes no cell.
bool TSheetServer::Run(const std::string& name, const std::vector<TArgument>& args) {
    auto arg = [&](size_t i) -> const TArgument& {
        static const TArgument none;
        return i < args.size() ? args[i] : none;
    };
    auto intArg = [&](size_t i, int low, int high, std::optional<int>& out) {
        if (!arg(i).Given)
            return true;
        int v;
        if (arg(i).Quoted || !ReadInt(arg(i).Text, v) || v < low || v > high)
            return false;
        out = v;
        return true;
    };
    if (name == "workbook.insert")
        return InsertSheet(args);
    if (!ActiveSheet())
        return false;
    if (name == "select") {
        TCellRange range;
        if (!arg(0).Quoted || !ParseR1C1(arg(0).Text, range))
            return false;
        selection_ = range;
        return true;
    }
    if (name == "formula")
        return Formula(args);
    if (name == "format.number") {
        if (!arg(0).Quoted)
            return false;
        const std::string format = FileNumberFormat(arg(0).Text);
        return ForSelection([&](TSheetCell& cell, int, int) { cell.Style.NumberFormat = format; });
    }
    if (name == "format.font") {
        // Argument 0 is not read; size is argument 1 (1 to 409) and bold is argument 2 (0 or 1).
        std::optional<int> size, bold;
        if (!intArg(1, 1, 409, size) || !intArg(2, 0, 1, bold))
            return false;
        return ForSelection([&](TSheetCell& cell, int, int) {
            Take(cell.Style.FontSize, size);
            Take(cell.Style.Bold, bold);
        });
    }
    if (name == "alignment") {
        std::optional<int> h, wrap, v;
        if (!intArg(0, 1, 7, h) || !intArg(1, 0, 1, wrap) || !intArg(2, 1, 4, v))
            return false;
        return ForSelection([&](TSheetCell& cell, int, int) {
            Take(cell.Style.HAlign, h);
            Take(cell.Style.Wrap, wrap);
            Take(cell.Style.VAlign, v);
        });
    }
    if (name == "border") {
        std::optional<int> lines[5];
        for (size_t i = 0; i < 5; ++i)
            if (!intArg(i, 0, 7, lines[i]))
                return false;
        // The outline is applied after the single sides, so it wins on the edges of the selection.
        // With R1C1:R2C2 selected and outline 1, cell (1,1) gets Left and Top 1, and cell (2,2)
        // gets Right and Bottom 1. An outline of 0 or a left-out outline draws nothing.
        const TCellRange s = selection_;
        return ForSelection([&](TSheetCell& cell, int row, int col) {
            TSheetStyle& st = cell.Style;
            int* sides[] = {&st.Left, &st.Right, &st.Top, &st.Bottom};
            for (size_t i = 0; i < 4; ++i)
                Take(*sides[i], lines[i + 1]);
            if (const int outline = lines[0].value_or(0); outline != 0) {
                if (col == s.Left)
                    st.Left = outline;
                if (col == s.Right)
                    st.Right = outline;
                if (row == s.Top)
                    st.Top = outline;
                if (row == s.Bottom)
                    st.Bottom = outline;
            }
        });
    }
    return false;
}

// Type 1 is assumed when the argument is left out. The counter grows only on success, so names go
// "List1", "List2" and so on. The sheet goes in at the active index, or at 0 when none is active,
// then becomes active and resets the selection.
bool TSheetServer::InsertSheet(const std::vector<TArgument>& args) {
    int type = 1;
    if (!args.empty() && args[0].Given && (args[0].Quoted || !ReadInt(args[0].Text, type)))
        return false;
    if (type != 1)
        return false;  // worksheets only
    TWorksheet sheet;
    sheet.Name = "List" + std::to_string(++sheetsMade_);
    const int at = std::max(book_.Active, 0);
    book_.Sheets.insert(book_.Sheets.begin() + at, std::move(sheet));
    book_.Active = at;
    selection_ = TCellRange{};
    return true;
}

// Only the top-left cell of the target is set, and the target is the selection unless a second
// quoted R1C1 argument names one. Empty text empties the cell. A number format of "@" keeps
// numeric text as text. A number also keeps its typed text.
bool TSheetServer::Formula(const std::vector<TArgument>& args) {
    if (args.empty() || !args[0].Quoted || args.size() > 2)
        return false;
    TCellRange at = selection_;
    if (args.size() == 2 && (!args[1].Quoted || !ParseR1C1(args[1].Text, at)))
        return false;
    TSheetCell& cell = ActiveSheet()->At(at.Top, at.Left);
    const std::string& text = args[0].Text;
    double value;
    if (text.empty()) {
        cell.Kind = TSheetCell::ckEmpty;
        cell.Text.clear();
    } else if (cell.Style.NumberFormat != "@" && ReadsAsNumber(text, value)) {
        cell.Kind = TSheetCell::ckNumber;
        cell.Value = value;
        cell.Text = text;
    } else {
        cell.Kind = TSheetCell::ckText;
        cell.Text = text;
    }
    return true;
}

// Visits the selection row by row. It relies on Run having checked that a sheet is active, and it
// always answers true.
bool TSheetServer::ForSelection(const std::function<void(TSheetCell&, int row, int col)>& change) {
    TWorksheet* sheet = ActiveSheet();
    for (int r = selection_.Top; r <= selection_.Bottom; ++r)
        for (int c = selection_.Left; c <= selection_.Right; ++c)
            change(sheet->At(r, c), r, c);
    return true;
}

// A missing WriteFile counts as a failure with the reason "no file". On success, the path is kept
// in lastFile_ before the spreadsheet program is asked to open it.
std::optional<std::string> TSheetServer::Activate(const std::string& title) {
    const std::string file = NewFileName ? NewFileName(title) : std::string();
    std::optional<std::string> failure = WriteFile ? WriteFile(book_, file) : std::optional<std::string>("no file");
    if (failure) {
        if (Tell)
            Tell("Sešit se nepodařilo uložit do souboru " + file + ": " + *failure);
        return ExportWriteFailure(file + ": " + *failure);
    }
    lastFile_ = file;
    if (Tell)
        Tell("Tabulka uložena do sešitu " + file);
    // Told when the file did not open, which may be long after this export (and
    // this server) have ended. The status line may be too narrow for the whole
    // name: the user must learn where the workbook went to open it by hand.
    TOpenFailed failed = [tell = Tell, file](const std::string& reason) {
        if (tell)
            tell("Tabulka uložena do sešitu " + file + "; program pro tabulky se nepodařilo otevřít.");
        MessageDlg("Tabulka byla uložena do sešitu:\n" + file + "\nProgram pro tabulky se ale nepodařilo spustit" +
                       (reason.empty() ? "." : " (" + reason + ")."),
                   TMsgDlgType::mtWarning);
    };
    // With no OpenDocument, the failure message runs at once with an empty reason, so the dialog
    // ends in a plain full stop.
    if (OpenDocument)
        OpenDocument(file, std::move(failed));
    else
        failed("");
    return std::nullopt;
}

} // namespace zeko
