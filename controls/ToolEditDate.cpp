// The date edit: its date, format and mask, its drop-down calendar or dialog, and
// the keys that change the date.
#include "controls/PickDate.h"
#include "controls/StrUtils.h"
#include "controls/ToolEdit.h"
#include "controls/ZcConst.h"
#include "platform/Exceptions.h"
#include "platform/FormatPatterns.h"
#include "platform/FormatSettings.h"
#include "platform/Notifier.h"

#include <QEvent>

#include <cmath>

namespace zeko {
namespace {

// Implements a masked date edit whose text is the date. Date() parses the text with dateFormat_
// and falls back to DefaultDate. SetDate writes the date back formatted, clamped to
// MinDate..MaxDate when dateLimits_ is set, and marks Modified only when the parsed date actually
// changes. A date is picked from a popup calendar the edit owns or, when it has none, from a modal
// dialog opened by ButtonClick; both paths ask OnAcceptDate first. UpdateMask re-derives the
// format and mask while keeping the date, and runs on construction of TDateEdit and on a locale
// change.
constexpr int DateGlyphCount = 2;  // the calendar leaf, normal and disabled
// SetCalendarHints cuts calendarHints_ down to this many entries.
constexpr size_t MostCalendarHints = 4;

} // namespace

TCustomDateEdit::TCustomDateEdit(QWidget* parent)
    : TCustomComboEdit(parent), dialogTitle_(SelectDateTitle) {
    SetDefaultNumGlyphs(DateGlyphCount);
    SetPopupButtonsEnabled(true);
    UpdateFormat();
    CreatePopup();
    SetGlyphKind(gkDefault);
}

// The popup's handlers capture this, so they are cleared before it is deleted; nothing the popup
// does while dying reaches the edit.
TCustomDateEdit::~TCustomDateEdit() {
    if (Popup()) {
        Popup()->OnCloseUp = nullptr;
        Popup()->OnPopupDateChange = nullptr;
        delete Popup();
    }
}

QImage TCustomDateEdit::GetDefaultBitmap() {
    // One picture for every date edit of the program.
    static const QImage leaf = LoadZcBitmap("DEDITBMP");
    return leaf;
}

void TCustomDateEdit::CreatePopup() {
    TPopupCalendar* popup = CreatePopupCalendar(this);
    // Both lambdas capture this; the destructor and SetCalendarStyle clear OnCloseUp before the
    // popup goes away.
    popup->OnCloseUp = [this](TPopupWindow* sender, bool accept) { PopupCloseUp(sender, accept); };
    popup->SetColor(popupColor_);
    popup->OnPopupDateChange = [this](TPopupWindow*, TDateTime date) {
        if (OnPopupDateChange)
            OnPopupDateChange(this, date);
    };
    SetPopup(popup);
}

// ---- date

TDateTime TCustomDateEdit::DefaultDate() const { return defaultToday_ ? Today() : NullDate; }

TDateTime TCustomDateEdit::Date() const { return StrToDateFmtDef(dateFormat_, Text(), DefaultDate()); }

void TCustomDateEdit::SetDate(TDateTime value) {
    // Invalid or null input becomes DefaultDate: today when defaultToday_ is set, otherwise
    // NullDate, which empties the text.
    if (!ValidDate(value) || value == NullDate)
        value = DefaultDate();
    // Read before the text changes so Modified reflects a real change; writing the date already
    // shown leaves Modified false.
    const TDateTime before = Date();
    // Limits skip NullDate, so an empty text stays allowed.
    if (dateLimits_ && value != NullDate) {
        if (value > MaxDate)
            value = MaxDate;
        else if (value < MinDate)
            value = MinDate;
    }
    SetText(value == NullDate ? std::string() : FormatDateTime(dateFormat_, value));
    SetModified(Date() != before);
}

void TCustomDateEdit::ApplyDate(TDateTime date) {
    SetDate(date);
    SelectAll();
}

std::string TCustomDateEdit::GetDateMask() const { return DefDateMask(blanksChar_, FourDigits()); }

void TCustomDateEdit::UpdateMask() {
    // Read with the old format before UpdateFormat and written back at the end in the new one;
    // otherwise text in the old layout would be misparsed.
    const TDateTime kept = Date();
    const std::string oldFormat = dateFormat_;
    UpdateFormat();
    const std::string mask = GetDateMask();
    // A changed date separator changes the mask's literals, not its text.
    if (mask != EditMask() || oldFormat != dateFormat_ || TEditMask(mask).BlankText() != Mask().BlankText()) {
        // Clearing first forces the mask to be applied again even when the mask string is
        // unchanged.
        SetEditMask("");
        SetEditMask(mask);
    }
    UpdatePopup();
    SetDate(kept);
}

void TCustomDateEdit::ValidateDateText() {
    // A text made only of blanks and separators counts as empty and is not validated.
    const TCharSet blanks{'\0', ' ', FormatSettings().DateSeparator, blanksChar_};
    if (AllCharsIn(Text(), blanks))
        return;
    // formatting_ keeps Change silent during SetDate; it is reset on both the normal and the
    // throwing path, and the conversion error still propagates.
    formatting_ = true;
    try {
        SetDate(StrToDateFmt(dateFormat_, Text()));
    } catch (...) {
        formatting_ = false;
        throw;
    }
    formatting_ = false;
}

void TCustomDateEdit::CheckValidDate() {
    try {
        ValidateDateText();
    } catch (const EConvertError&) {
        // Focus goes back to the edit before rethrowing so the user can correct the text.
        if (CanFocus())
            setFocus(Qt::OtherFocusReason);
        throw;
    }
}

bool TCustomDateEdit::ConfirmDate() {
    // A pending error answers false without checking; a conversion error is shown and also answers
    // false.
    if (ErrorPending())
        return false;
    try {
        CheckValidDate();
    } catch (const EConvertError& error) {
        ShowException(error);
        return false;
    }
    return true;
}

// ---- settings

void TCustomDateEdit::SetBlanksChar(char value) {
    if (value == blanksChar_)
        return;
    // Control characters are replaced by a space.
    blanksChar_ = value < ' ' ? ' ' : value;
    UpdateMask();
}

void TCustomDateEdit::SetYearDigits(TYearDigits value) {
    if (value == yearDigits_)
        return;
    yearDigits_ = value;
    UpdateMask();
}

void TCustomDateEdit::SetCalendarHints(const std::vector<std::string>& hints) {
    calendarHints_ = hints;
    if (calendarHints_.size() > MostCalendarHints)
        calendarHints_.resize(MostCalendarHints);
    UpdatePopup();
}

void TCustomDateEdit::UpdatePopup() {
    SetupPopupCalendar(Popup(), startOfWeek_, weekends_, calendarHints_, dataAvailableColor_, weekendColor_);
}

// Without a popup the stored colour is the answer; SetPopupColor keeps popupColor_ current so
// CreatePopup can pass it on.
TColor TCustomDateEdit::PopupColor() const { return Popup() ? Popup()->Color() : popupColor_; }

void TCustomDateEdit::SetPopupColor(TColor value) {
    if (value == PopupColor())
        return;
    if (Popup())
        Popup()->SetColor(value);
    popupColor_ = value;
}

// The style has no field of its own: it is whether a popup exists.
TCalendarStyle TCustomDateEdit::CalendarStyle() const { return Popup() ? csPopup : csDialog; }

void TCustomDateEdit::SetCalendarStyle(TCalendarStyle value) {
    if (value == CalendarStyle())
        return;
    if (value == csPopup) {
        CreatePopup();
        UpdatePopup();
        return;
    }
    TPopupWindow* popup = Popup();
    popup->OnCloseUp = nullptr;
    SetPopup(nullptr);
    delete popup;
}

// ---- drop-down and dialog

void TCustomDateEdit::SetPopupValue(const TPopupValue& value) {
    // An empty or unreadable text opens the calendar on today.
    TDateTime date = StrToDateFmtDef(dateFormat_, PopupValueText(value), Today());
    // An unreadable value also opens on today.
    if (date == NullDate)
        date = Today();
    TCustomComboEdit::SetPopupValue(date);
}

bool TCustomDateEdit::AcceptPopup(TPopupValue& value) {
    // Without a handler the value is accepted unchanged.
    if (!OnAcceptDate)
        return true;
    TDateTime date = NullDate;
    if (!IsNullOrEmpty(value)) {
        try {
            date = PopupValueDate(value);
        } catch (const EConvertError&) {
            // A value that fails to convert reaches the handler as DefaultDate.
            date = DefaultDate();
        }
    }
    bool accept = true;
    OnAcceptDate(this, date, accept);
    // The handler may change the date; the value is replaced only when it accepts.
    if (accept)
        value = date;
    return accept;
}

void TCustomDateEdit::AcceptValue(const TPopupValue& value) {
    SetDate(PopupValueDate(value));
    UpdatePopupVisible();
    // Change fires only when SetDate actually changed the date.
    if (Modified())
        Change();
}

void TCustomDateEdit::ButtonClick() {
    TCustomComboEdit::ButtonClick();
    // The base click runs first; the dialog opens only in csDialog style.
    if (CalendarStyle() != csDialog)
        return;
    TDateTime date = Date();
    // SelectDate edits date in place and answers false on cancel; the handler can still veto the
    // choice.
    const bool chosen = SelectDate(date, dialogTitle_, startOfWeek_, calendarHints_, weekendColor_, weekends_);
    if (CanFocus())
        setFocus(Qt::OtherFocusReason);
    if (!chosen)
        return;
    bool accept = true;
    if (OnAcceptDate)
        OnAcceptDate(this, date, accept);
    if (!accept)
        return;
    SetDate(date);
    if (hasFocus())
        SelectAll();
}

// ---- events

void TCustomDateEdit::Change() {
    if (!formatting_)
        TCustomComboEdit::Change();
}

void TCustomDateEdit::KeyDown(uint16_t& key, TShiftState shift) {
    // Navigation keys that go to the open calendar instead of the text.
    const bool toPopup = key == VK_PRIOR || key == VK_NEXT || key == VK_LEFT || key == VK_UP || key == VK_RIGHT ||
                         key == VK_DOWN || key == VK_ADD || key == VK_SUBTRACT;
    const bool noShiftKeys = !shift.Contains(ssShift) && !shift.Contains(ssCtrl) && !shift.Contains(ssAlt);
    if (PopupVisible() && toPopup) {
        Popup()->KeyDown(key, shift);
        // Zeroed so the base class sees no key; it is still called afterwards.
        key = 0;
    } else if (noShiftKeys && DirectInput() && (key == VK_ADD || key == VK_SUBTRACT)) {
        // Empty text steps from Now(); otherwise + gives the day after the shown date and - the
        // day before.
        const TDateTime from = Date() == NullDate ? Now() : Date();
        ApplyDate(from + (key == VK_ADD ? 1 : -1));
        key = 0;
    }
    TCustomComboEdit::KeyDown(key, shift);
}

void TCustomDateEdit::KeyPress(char32_t& key) {
    const bool dateKey = key == U'+' || key == U'-' || key == U'T' || key == U't';
    if (dateKey && PopupVisible()) {
        Popup()->KeyPress(key);
        key = 0;
    } else if (dateKey && DirectInput() && !TypingText()) {
        // Commands when typed; pasted or dropped, characters the mask refuses.
        if (key == U'T' || key == U't')
            ApplyDate(Today());
        // All four keys are swallowed here; stepping by a day happens in KeyDown.
        key = 0;
    }
    TCustomComboEdit::KeyPress(key);
}

void TCustomDateEdit::DoExit() {
    // With checkOnExit_ off the text is not checked; otherwise the base DoExit runs only when
    // validation passes.
    if (!checkOnExit_ || PassesExitCheck([this] { ValidateDateText(); }))
        TCustomComboEdit::DoExit();
}

void TCustomDateEdit::changeEvent(QEvent* event) {
    TCustomComboEdit::changeEvent(event);
    // The date formats may follow a changed locale.
    if (event->type() == QEvent::LocaleChange)
        UpdateMask();
}

// ---------------------------------------------------------------- TDateEdit

TDateEdit::TDateEdit(QWidget* parent) : TCustomDateEdit(parent) { UpdateMask(); }

} // namespace zeko
