/*
 * Shared machinery of the two schedule dialogs: it checks a band text "HH:MM-HH:MM  L" into
 * minutes of day, makes the band editor whose leaving runs the descendant's check, and keeps the
 * valid-from history with its list, date edits and the add, change and delete buttons. Records are
 * reached through History by RecordIndex. Cmb_DatumyChange first offers to store edited bands into
 * the record still shown, and only then takes the list's index. The descendant fills and reads the
 * grid through StoreRecord, LoadRecord, RefreshGrid and CasEditExit, and RunBandCheck reaches
 * CasEditExit only while SetBandEditorOpen(true) holds.
 */
#include "dialogs/ScheduleEditor.h"

#include "controls/ToolEdit.h"
#include "core/Schedules.h"
#include "dialogs/Svatkyformunit.h"
#include "platform/ConversionTexts.h"
#include "platform/Exceptions.h"
#include "platform/Keys.h"
#include "platform/Notifier.h"
#include "platform/Utf8.h"
#include "platform/qt/FocusReturn.h"
#include "platform/qt/Grids.h"
#include "platform/qt/QtText.h"
#include "platform/qt/TimePicker.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <cstdio>

namespace zeko {

namespace {

constexpr int LastHour = 23;
constexpr int LastMinute = 59;
// Places of the band text: the digits of the two times and the letter.
constexpr size_t StartHour = 0, StartMinute = 3, EndHour = 6, EndMinute = 9, LetterPlace = 13;
// Eleven characters reach the last minute digit at place 10; a shorter text cannot hold both
// times.
constexpr size_t TimesLength = 11;

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

// The only characters the band editor lets through; every other key is swallowed in
// CasEditKeyPress.
bool IsBandKey(char32_t key) { return IsDigit(key) || key == U'N' || key == U'n'; }

int TwoDigitsAt(const std::u32string& text, size_t place) {
    // Both places must already be tested as digits; "07" at place 0 gives 0 * 10 + 7 = 7.
    return static_cast<int>(text[place] - U'0') * 10 + static_cast<int>(text[place + 1] - U'0');
}

std::string RangeMessage(const char* format, int limit) {
    // snprintf cuts a longer message to fit the buffer and always ends it with a terminator.
    char text[96];
    std::snprintf(text, sizeof text, format, limit);
    return text;
}

} // namespace

std::string BandEditHint(const std::string& what) {
    return "Formát zápisu: nejprve časový interval Od-Do (např. 12:20 - 15:20), potvrzení klávesou ENTER.\n"
           "Písmeno N na konci zápisu: " + what + " se nepoužije.\n"
           "Klávesa ESC: zadání se zruší a ponechá se původní hodnota.";
}

// Worked case: "12:20-15:20  _" passes with Start 12 * 60 + 20 = 740 and End 15 * 60 + 20 = 920.
TBandCheck CheckBandText(const std::string& text) {
    const std::u32string t = Utf8ToUtf32(text);
    TBandCheck check;
    // The letter is tested before the times, so "__:__-__:__  N" counts as not in use even with no
    // digits.
    if (t.size() > LetterPlace && UpperChar(t[LetterPlace]) == U'N') {
        check.NotInUse = true;
        return check;
    }
    for (size_t place : {StartHour, StartMinute, EndHour, EndMinute})
        if (t.size() < TimesLength || !IsDigit(t[place]) || !IsDigit(t[place + 1])) {
            check.Error = "Neúplně zadaný čas !";
            return check;
        }
    const int startHours = TwoDigitsAt(t, StartHour), startMinutes = TwoDigitsAt(t, StartMinute);
    const int endHours = TwoDigitsAt(t, EndHour), endMinutes = TwoDigitsAt(t, EndMinute);
    // The tests do not stop at the first failure: "25:70-10:00" sets the hours message, and the
    // minutes message then replaces it.
    if (startHours > LastHour)
        check.Error = RangeMessage("Hodiny prvního čas. údaje větší než %d !", LastHour);
    if (startMinutes > LastMinute)
        check.Error = RangeMessage("Minuty prvního čas. údaje větší než %d !", LastMinute);
    if (endHours > LastHour)
        check.Error = RangeMessage("Hodiny druhého čas. údaje větší než %d !", LastHour);
    if (endMinutes > LastMinute)
        check.Error = RangeMessage("Minuty druhého čas. údaje větší než %d !", LastMinute);
    // Start and End are filled even when Error is set, so callers must test Passed first; a range
    // error can give values up to 99 * 60 + 99 = 6039, which still fits uint16_t.
    check.Start = static_cast<uint16_t>(startHours * 60 + startMinutes);
    check.End = static_cast<uint16_t>(endHours * 60 + endMinutes);
    return check;
}

// ---------------------------------------------------------------- band editor

TBandEdit::TBandEdit(QWidget* parent) : TCustomMaskEdit(parent) {
    SetEditMask(BandEditMask);
    SetText(EmptyBandText);
}

void TBandEdit::DoExit() {
    // Without OnBandCheck every text counts as passed.
    const std::string error = OnBandCheck ? OnBandCheck() : std::string();
    // The base exit runs only for a passed text; a refused one goes through
    // ReturnFocusAfterRefusal instead.
    if (error.empty()) {
        TCustomEdit::DoExit();
        return;
    }
    // Not when the editor was closed meanwhile.
    ReturnFocusAfterRefusal(this, [this, error] {
        if (isVisible())
            MessageDlg(error, TMsgDlgType::mtError, TMsgDlgButtons::mbOK);
    });
}

// ---------------------------------------------------------------- the form

TScheduleEditorForm::TScheduleEditorForm(QWidget* parent, const char* name, size_t bodySize, TTexts texts)
    : TDialogForm(parent), bodySize_(bodySize), texts_(texts) {
    setObjectName(name);
    // A dialog border without border icons; only the buttons close it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The window close request is swallowed, so the dialog ends only through SetModalResult from
    // the two buttons or Escape.
    SetUserCloseSwallowed(true);

    Label2 = new QLabel(U("Platnost od:"), this);
    Label2->setObjectName("Label2");
    Cmb_Datumy = new QComboBox(this);
    Cmb_Datumy->setObjectName("Cmb_Datumy");
    Cmb_Datumy->setEditable(false);
    Dedt_Datum = new TDateEdit(this);
    Dedt_Datum->setObjectName("Dedt_Datum");
    Dedt_Datum->SetCheckOnExit(true);
    Dtp_Cas = new TTimePicker(this);
    Dtp_Cas->setObjectName("Dtp_Cas");
    Btn_Pridat = new QPushButton(U("Přidat"), this);
    Btn_Pridat->setObjectName("Btn_Pridat");
    Btn_Zmenit = new QPushButton(U("Změnit"), this);
    Btn_Zmenit->setObjectName("Btn_Zmenit");
    Btn_Smazat = new QPushButton(U("Smazat"), this);
    Btn_Smazat->setObjectName("Btn_Smazat");

    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    // Label1 and CasEdit stay hidden until the descendant opens the band editor.
    Label1->hide();
    CasEdit = new TBandEdit(this);
    CasEdit->setObjectName("CasEdit");
    CasEdit->hide();
    // The check goes through RunBandCheck, so leaving the editor while it is closed checks nothing
    // and refuses nothing.
    CasEdit->OnBandCheck = [this] { return RunBandCheck(); };
    CasEdit->OnKeyPress = [this](TCustomEdit*, char32_t& key) { CasEditKeyPress(key); };

    BitBtn1 = new QPushButton(U("&Potvrď"), this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn2 = new QPushButton(U("&Zruš"), this);
    BitBtn2->setObjectName("BitBtn2");

    // The user's choice of another record only: the list is refilled by the program
    // without it, and choosing the record shown again keeps its edited bands.
    connect(Cmb_Datumy, &QComboBox::activated, this, [this](int index) {
        if (index != RecordIndex)
            Cmb_DatumyChange();
    });
    connect(Btn_Pridat, &QPushButton::clicked, this, [this] { Btn_PridatClick(); });
    connect(Btn_Zmenit, &QPushButton::clicked, this, [this] { Btn_ZmenitClick(); });
    connect(Btn_Smazat, &QPushButton::clicked, this, [this] { Btn_SmazatClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { SetModalResult(ModalResults::Cancel); });
}

TStringGrid* TScheduleEditorForm::MakeBandGrid(const char* name, int cols, int rows, int fixedCols, int colWidth) {
    auto* grid = new TStringGrid(this);
    grid->setObjectName(name);
    grid->SetColCount(cols);
    // One row more than `rows` for the fixed heading row 0; band rows are numbered from 1.
    grid->SetRowCount(1 + rows);
    grid->SetFixedCols(fixedCols);
    grid->SetFixedRows(1);
    grid->SetDefaultColWidth(colWidth);
    grid->SetDefaultRowHeight(BandRowHeight);
    grid->SetScrollBars(ssNone);
    grid->setToolTip(U(BandGridHint));
    grid->OnDblClick = [this](TCustomGrid*) { EditBandCell(); };
    grid->OnKeyDown = [this](TCustomGrid*, uint16_t& key, TShiftState) { BandGridKeyDown(key); };
    grid->OnKeyPress = [this](TCustomGrid*, char32_t& key) {
        if (key == CH_RETURN) {
            // Zeroing the key keeps the grid from acting on Enter itself after the cell editing
            // starts.
            key = 0;
            EditBandCell();
        }
    };
    return grid;
}

void TScheduleEditorForm::BandGridKeyDown(uint16_t& key) {
    if (key != VK_DELETE || !OnBandCell())
        return;
    // The key is consumed before the question, so Delete does nothing more in the grid even when
    // the answer is No.
    key = 0;
    if (MessageDlg("Opravdu chcete hodnotu smazat?", TMsgDlgType::mtWarning, TMsgDlgButtons::mbYesNo) !=
        TModalResult::mrYes)
        return;
    // Changed is set only after a Yes; MarkBandUnused itself does not set it.
    Changed = true;
    MarkBandUnused();
}

void TScheduleEditorForm::SetBandKeyFocus(QWidget* afterEnter, QWidget* afterEscape) {
    focusAfterEnter_ = afterEnter;
    focusAfterEscape_ = afterEscape;
}

void TScheduleEditorForm::CasEditKeyPress(char32_t& key) {
    if (key == CH_RETURN) {
        key = 0;
        // With no afterEnter the focus stays in the editor even after the check passed.
        if (CheckOpenBand() && focusAfterEnter_)
            focusAfterEnter_->setFocus(Qt::OtherFocusReason);
    } else if (key == CH_ESCAPE) {
        key = 0;
        EscapePressed = true;
        if (focusAfterEscape_)
            focusAfterEscape_->setFocus(Qt::OtherFocusReason);
        // Leaving the editor ran the check, which clears EscapePressed; without a
        // focus change it runs here.
        if (EscapePressed)
            RunBandCheck();
    } else if (!IsBandKey(key)) {
        key = 0;
    }
}

THistoryRecord& TScheduleEditorForm::RecordAt(int N) {
    if (N < 0 || N >= static_cast<int>(History.size()))
        throw EListError("List index out of bounds (" + std::to_string(N) + ")");
    return History[static_cast<size_t>(N)];
}

const THistoryRecord* TScheduleEditorForm::ShownRecord() const {
    if (RecordIndex < 0 || RecordIndex >= static_cast<int>(History.size()))
        return nullptr;
    return &History[static_cast<size_t>(RecordIndex)];
}

void TScheduleEditorForm::LoadHistoryFile(const std::string& fileName) {
    loaded_ = ReadHistoryFile(History, fileName, bodySize_);
    // A partial load is reported, but the records that were read are still sorted and shown below.
    if (!loaded_.Whole())
        MessageDlg(HistoryLoadMessage({loaded_}) +
                       (HistoryReadable() ? "\nEditor ukazuje jen nepoškozené záznamy; než soubor přepíše, zeptá se."
                                          : "\nEditor se neotevře, aby soubor nepřepsal."),
                   TMsgDlgType::mtError, TMsgDlgButtons::mbOK);
    SortHistory(History);
    // The last record after sorting by valid-from is shown first; an empty history gives -1.
    RecordIndex = static_cast<int>(History.size()) - 1;
    RefillDateList();
    // Cleared before Cmb_DatumyChange, so its AskSaveChanges does not ask about a record that was
    // never shown.
    Changed = false;
    Cmb_DatumyChange();
}

bool TScheduleEditorForm::MaySaveHistory() const {
    // With nothing read there is nothing to lose by writing, so no question is asked.
    if (loaded_.Whole() || History.empty())
        return true;
    return MessageDlg("Historie nebyla načtena celá:\n" + HistoryFaultText(loaded_) +
                          "\nUložením se soubor přepíše jen záznamy, které editor ukazuje, a vše ostatní, co "
                          "soubor obsahuje, se ztratí.\nPřejete si historii přesto uložit?",
                      TMsgDlgType::mtWarning, TMsgDlgButtons::mbYesNo) == TModalResult::mrYes;
}

void TScheduleEditorForm::RefillDateList() { FillDateList(*Cmb_Datumy, History, RecordIndex, {Btn_Zmenit, Btn_Smazat}); }

bool TScheduleEditorForm::ShownDateTaken() {
    if (!Dedt_Datum->ConfirmDate())
        return false;
    // A date edit left without a date gives NullDate; a date ConfirmDate refused has already
    // returned false above.
    if (Dedt_Datum->Date() != NullDate)
        return true;
    Dedt_Datum->setFocus(Qt::OtherFocusReason);
    MessageDlg(NotADateText(""), TMsgDlgType::mtError);
    return false;
}

TDateTime TScheduleEditorForm::ShownValidFrom() const {
    return DateOf(Dedt_Datum->Date()) + TimeOf(Dtp_Cas->Time());
}

void TScheduleEditorForm::StoreShownRecord() {
    // An empty history has no record for StoreRecord; one is made only when bands were edited,
    // taking its valid-from from the two edits.
    if (History.empty()) {
        if (!Changed)
            return;
        History.push_back(NewRecord());
        History.back().ValidFrom = ShownValidFrom();
        RecordIndex = 0;
    }
    StoreRecord(RecordIndex);
}

void TScheduleEditorForm::AskSaveChanges() {
    if (Changed && MessageDlg(texts_.SaveQuestion, TMsgDlgType::mtConfirmation, TMsgDlgButtons::mbYesNo) ==
                       TModalResult::mrYes)
        StoreShownRecord();
    // Cleared whatever the answer, so a No drops the edits without asking again.
    Changed = false;
}

void TScheduleEditorForm::ShowSelectedRecord() {
    LoadRecord();
    const THistoryRecord* record = ShownRecord();
    // Without a record the edits show the current date and time.
    const TDateTime validFrom = record ? record->ValidFrom : Now();
    Dedt_Datum->SetDate(DateOf(validFrom));
    Dtp_Cas->SetTime(validFrom);
}

void TScheduleEditorForm::Cmb_DatumyChange() {
    // Must come before RecordIndex changes, because the stored bands go into the record that was
    // shown until now.
    AskSaveChanges();
    RecordIndex = Cmb_Datumy->currentIndex();
    ShowSelectedRecord();
}

void TScheduleEditorForm::Btn_PridatClick() {
    // The date is checked only for descendants whose records take the shown date.
    if (StoresShownDate() && !ShownDateTaken())
        return;
    History.push_back(NewRecord());
    RecordIndex = static_cast<int>(History.size()) - 1;
    // The bands shown went into the new record.
    Changed = false;
    RefillDateList();
    Cmb_DatumyChange();
}

void TScheduleEditorForm::Btn_ZmenitClick() {
    if (!ShownRecord() || !ShownDateTaken())
        return;
    if (MessageDlg("Opravdu si přejete změnit datum platnosti?", TMsgDlgType::mtConfirmation,
                   TMsgDlgButtons::mbYesNo) != TModalResult::mrYes)
        return;
    // Only the valid-from changes; the record is not moved among the others.
    History[static_cast<size_t>(RecordIndex)].ValidFrom = ShownValidFrom();
    RefillDateList();
}

void TScheduleEditorForm::Btn_SmazatClick() {
    if (!ShownRecord())
        return;
    if (MessageDlg(texts_.DeleteQuestion, TMsgDlgType::mtConfirmation, TMsgDlgButtons::mbYesNo) !=
        TModalResult::mrYes)
        return;
    // RecordIndex is valid here because ShownRecord above returned a record.
    History.erase(History.begin() + RecordIndex);
    RefillDateList();
    // The bands edited were those of the deleted record; the edits show the
    // valid-from of the record now selected, which the tariff editor stores with
    // its bands.
    Changed = false;
    ShowSelectedRecord();
}

void TScheduleEditorForm::SetBandEditorOpen(bool open) {
    bandEditorOpen_ = open;
    // Opening or closing the editor clears any earlier refusal, so it cannot block a later
    // "&Potvrď".
    bandRefused_ = false;
}

std::string TScheduleEditorForm::RunBandCheck() {
    if (!bandEditorOpen_)
        return {};
    std::string error = CasEditExit();
    // Remembered for BitBtn1Click when the focus has already left the editor with a refused text.
    bandRefused_ = !error.empty();
    return error;
}

bool TScheduleEditorForm::CheckOpenBand() {
    const std::string error = RunBandCheck();
    if (error.empty())
        return true;
    MessageDlg(error, TMsgDlgType::mtError, TMsgDlgButtons::mbOK);
    CasEdit->setFocus(Qt::OtherFocusReason);
    return false;
}

void TScheduleEditorForm::BitBtn1Click() {
    if (bandEditorOpen_) {
        // A shortcut presses the button without leaving the band editor; a refused
        // band has been reported by the check of leaving it.
        if (CasEdit->hasFocus() ? !CheckOpenBand() : bandRefused_)
            return;
    }
    // A descendant that returns true has handled the press, and the dialog stays open.
    if (ConfirmEditing())
        return;
    // What the main window stores then may take the date shown.
    if ((StoresShownDate() || History.empty()) && !ShownDateTaken())
        return;
    SetModalResult(ModalResults::Ok);
}

void TScheduleEditorForm::keyPressEvent(QKeyEvent* event) {
    // Escape stands for "&Zruš" while that button may be used.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && BitBtn2->isEnabled()) {
        event->accept();
        BitBtn2->click();
        return;
    }
    TDialogForm::keyPressEvent(event);
}

} // namespace zeko
