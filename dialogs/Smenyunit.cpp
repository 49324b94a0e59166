/*
 * Editor of the three shifts, shown as rows of a two-column grid and edited through the band
 * editor and the name and abbreviation edits beside the grid. Bands holds the shifts of the record
 * shown, and the grid's band cells are redrawn from it by CellText. EditBandCell opens the editors
 * for one row and remembers it in editedRow_. CasEditExit writes each checked band into Bands
 * whenever the editor is left, and ConfirmEditing, run by "&Potvrď", copies the row back into the
 * grid and the name tables and closes the editors while the dialog stays open.
 */
#include "dialogs/Smenyunit.h"

#include "controls/ToolEdit.h"
#include "core/ProgramGlobals.h"
#include "core/Schedules.h"
#include "core/TextHelpers.h"
#include "platform/ProgramDir.h"
#include "platform/qt/Grids.h"
#include "platform/qt/QtText.h"
#include "platform/qt/TimePicker.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace zeko {

namespace {

constexpr int BandColumn = 1;
constexpr int ShiftRows = 3;
constexpr int ColumnWidth = 65;
constexpr int NameLength = 7;
constexpr const char* ShiftText = "Směna";
constexpr const char* DefaultShiftsText = "výchozí, neuloženo";
constexpr const char* NextFieldHint = "Stiskem klávesy ENTER se přesunete na další pole";

// Grid rows 1 to 3 map to Shifts[0] to Shifts[2]; row 0 is the heading, and at() throws for any
// row outside that range.
TShiftBand& BandOf(TShiftTable& table, int row) { return table.Shifts.at(static_cast<size_t>(row - 1)); }

} // namespace

TSmenyForm::TSmenyForm(QWidget* parent)
    : TScheduleEditorForm(parent, "SmenyForm", TShiftTable::BodySize,
                          {"Byly provedeny změny v nastavení směny, přejete si je uložit?",
                           "Opravdu si přejete smazat datum platnosti a nastavení směn?"}) {
    setFixedSize(ClientWidth, ClientHeight);

    // Two columns: fixed column 0 holds the shift labels and column 1 (BandColumn) the bands, over
    // ShiftRows rows plus the heading.
    TabSmeny = MakeBandGrid("TabSmeny", 2, ShiftRows, 1, ColumnWidth);
    // Stands in the empty list of valid-from dates, over the default shifts.
    Cmb_Datumy->setPlaceholderText(U(DefaultShiftsText));

    Label1->setText(U("Směna:"));
    CasEdit->setToolTip(U(BandEditHint("směna")));
    // Both Enter and Escape in the band editor send the focus to "&Potvrď".
    SetBandKeyFocus(BitBtn1, BitBtn1);
    NazevLabel = new QLabel(U("Název:"), this);
    NazevLabel->setObjectName("NazevLabel");
    NazevEdit = new TCustomEdit(this);
    NazevEdit->setObjectName("NazevEdit");
    NazevEdit->setMaxLength(NameLength);
    ZkratkaLabel = new QLabel(U("Zkratka:"), this);
    ZkratkaLabel->setObjectName("ZkratkaLabel");
    ZkratkaEdit = new TCustomEdit(this);
    ZkratkaEdit->setObjectName("ZkratkaEdit");
    ZkratkaEdit->setMaxLength(static_cast<int>(ScheduleAbbrevLength));
    for (TCustomEdit* edit : {NazevEdit, ZkratkaEdit}) {
        edit->setToolTip(U(NextFieldHint));
        edit->OnKeyPress = [this](TCustomEdit*, char32_t& key) {
            if (key == CH_RETURN) {
                key = 0;
                // Enter is consumed so it reaches neither the edit nor the dialog, and the focus
                // moves on to the next control.
                focusNextChild();
            }
        };
    }
    // The shift's edits stay hidden until EditBandCell shows them.
    ShowEditors(false);

    // The history at the top, the grid below it on the left and the shift's edits
    // on its right; the buttons at the bottom.
    constexpr int left = 8, right = ClientWidth - 8;
    constexpr int buttonWidth = 76, buttonHeight = 24, editHeight = 22;
    Label2->setGeometry(left, 6, 120, 16);
    Dedt_Datum->setGeometry(left, 52, 100, editHeight);
    Dtp_Cas->setGeometry(left + 102, 52, 78, editHeight);
    // The list of dates as wide as the date and the time under it (the time as wide
    // as it needs).
    Cmb_Datumy->setGeometry(left, 24, Dtp_Cas->geometry().right() + 1 - left, editHeight);
    Btn_Pridat->setGeometry(right - buttonWidth, 23, buttonWidth, buttonHeight);
    Btn_Zmenit->setGeometry(right - buttonWidth, 51, buttonWidth, buttonHeight);
    Btn_Smazat->setGeometry(right - buttonWidth, 79, buttonWidth, buttonHeight);
    // Two columns and four rows, each with its grid line, plus 2 pixels of frame on each side;
    // with 1-pixel lines that gives 2 * 66 + 4 = 136 wide and 4 * 21 + 4 = 88 high.
    const int gridWidth = 2 * (ColumnWidth + TabSmeny->GridLineWidth()) + 2 * 2;
    const int gridHeight = (1 + ShiftRows) * (BandRowHeight + TabSmeny->GridLineWidth()) + 2 * 2;
    TabSmeny->setGeometry(left, 84, gridWidth, gridHeight);
    const int editsLeft = left + gridWidth + 8;
    const QFontMetrics metrics(ZkratkaLabel->font());
    const int labelWidth =
        std::max(metrics.horizontalAdvance(NazevLabel->text()), metrics.horizontalAdvance(ZkratkaLabel->text())) + 6;
    // The shift's edits between "Smazat" above and the buttons below: lines of 20
    // pixels, 4 apart, end 6 pixels above the buttons.
    constexpr int buttonTop = ClientHeight - 32, lineHeight = 20, lineStep = lineHeight + 4;
    // Three 20-pixel lines with two 4-pixel gaps take 68 pixels; starting 74 pixels above the
    // buttons, they end 6 pixels above them.
    constexpr int casTop = buttonTop - 6 - 3 * lineHeight - 2 * 4;
    Label1->setGeometry(editsLeft, casTop - 16, right - editsLeft, 15);
    CasEdit->setGeometry(editsLeft, casTop, right - editsLeft, lineHeight);
    NazevLabel->setGeometry(editsLeft, casTop + lineStep + 2, labelWidth, 16);
    NazevEdit->setGeometry(editsLeft + labelWidth, casTop + lineStep, right - editsLeft - labelWidth, lineHeight);
    ZkratkaLabel->setGeometry(editsLeft, casTop + 2 * lineStep + 2, labelWidth, 16);
    ZkratkaEdit->setGeometry(editsLeft + labelWidth, casTop + 2 * lineStep, 36, lineHeight);
    // Two 95-pixel buttons centred on the dialog, 12 pixels apart.
    BitBtn1->setGeometry(ClientWidth / 2 - 95 - 6, buttonTop, 95, 28);
    BitBtn2->setGeometry(ClientWidth / 2 + 6, buttonTop, 95, 28);
    // The focus order: the shift's name, its abbreviation, its band, "&Potvrď".
    setTabOrder(NazevEdit, ZkratkaEdit);
    setTabOrder(ZkratkaEdit, CasEdit);
    setTabOrder(CasEdit, BitBtn1);

    // FormCreate
    for (int r = 1; r <= ShiftRows; ++r)
        TabSmeny->SetCells(0, r, "  " + std::to_string(r) + ". " + ShiftText);
    TabSmeny->SetCells(BandColumn, 0, " Od       Do");
    // Comes last: it calls LoadRecord and RefreshGrid, which use TabSmeny and Bands made above.
    LoadHistoryFile(ProgramFile(ShiftHistoryFile));
}

// The valid-from is the current time; when StoreShownRecord makes the first record, it replaces it
// with the shown date.
THistoryRecord TSmenyForm::NewRecord() const { return THistoryRecord::Of(Now(), Bands); }

void TSmenyForm::StoreRecord(int N) { RecordAt(N).Body = Bands.Body(); }

// Without a record the evaluations and the reports take the default shifts, so
// the editor shows those, as not stored yet.
void TSmenyForm::LoadRecord() { LoadShownBands(Bands, DefaultShiftTable); }

std::string TSmenyForm::CellText(int row) const {
    const TShiftBand& band = Bands.Shifts.at(static_cast<size_t>(row - 1));
    // Only a band with both ends equal to ShiftNotInUse shows as "Nepoužito".
    return band.Start == ShiftNotInUse && band.End == ShiftNotInUse ? NotInUseText : BandText(band.Start, band.End);
}

void TSmenyForm::RefreshGrid() {
    for (int r = 1; r <= ShiftRows; ++r)
        TabSmeny->SetCells(BandColumn, r, CellText(r));
}

void TSmenyForm::MarkBandUnused() {
    const int row = TabSmeny->Row();
    // The grid cell is written at once, because RefreshGrid is not run here.
    BandOf(Bands, row) = TShiftBand{ShiftNotInUse, ShiftNotInUse};
    TabSmeny->SetCells(BandColumn, row, NotInUseText);
}

void TSmenyForm::ShowEditors(bool show) {
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, CasEdit, NazevLabel, NazevEdit, ZkratkaLabel, ZkratkaEdit})
        w->setVisible(show);
}

bool TSmenyForm::OnBandCell() const { return TabSmeny->Row() >= 1; }

void TSmenyForm::EditBandCell() {
    const int row = TabSmeny->Row();
    // Nothing opens from the heading row, or while a shift is already being edited.
    if (row < 1 || Editing())
        return;
    editedRow_ = row;
    ShowEditors(true);
    EscapePressed = false;
    // The name tables are indexed by the grid row itself, not by row - 1 as in BandOf.
    NazevEdit->SetText(ShiftNamesEdit[static_cast<size_t>(row)]);
    ZkratkaEdit->SetText(ShiftAbbrevsEdit[static_cast<size_t>(row)]);
    const std::string cell = TabSmeny->Cells(BandColumn, row);
    // A shift shown as "Nepoužito" opens as an empty mask, so its times must be typed again.
    CasEdit->SetText(cell == NotInUseText ? EmptyBandText : cell);
    SetBandEditorOpen(true);
    NazevEdit->setFocus(Qt::OtherFocusReason);
    // Disabling the grid and "&Zruš" keeps another cell from being opened and lets Escape leave
    // only the band editor.
    TabSmeny->setEnabled(false);
    BitBtn2->setEnabled(false);
}

std::string TSmenyForm::CasEditExit() {
    // Escape puts the cell's text back into the editor and leaves Bands as it was.
    if (EscapePressed) {
        const std::string cell = TabSmeny->Cells(BandColumn, editedRow_);
        CasEdit->SetText(cell == NotInUseText ? EmptyBandText : cell);
        EscapePressed = false;
        return {};
    }
    const TBandCheck band = CheckBandText(CasEdit->Text());
    // N takes effect even with blank times: the band is marked unused and the editor shows the
    // zero times with N.
    if (band.NotInUse) {
        BandOf(Bands, editedRow_) = TShiftBand{ShiftNotInUse, ShiftNotInUse};
        CasEdit->SetText(UnusedBandEditText);
        Changed = true;
        return {};
    }
    // A refused text leaves Bands unchanged; its message goes back to RunBandCheck.
    if (!band.Passed())
        return band.Error;
    BandOf(Bands, editedRow_) = TShiftBand{band.Start, band.End};
    Changed = true;
    return {};
}

bool TSmenyForm::ConfirmEditing() {
    // With no shift open, "&Potvrď" goes on to close the dialog.
    if (!Editing())
        return false;
    // The cell shows what the shift now holds: the band that passed the check, or
    // the one it had when the band was left as it was.
    TabSmeny->SetCells(BandColumn, editedRow_, CellText(editedRow_));
    // The edits are cut to the schedule lengths before they are stored.
    ShiftNamesEdit[static_cast<size_t>(editedRow_)] = LimitLength(NazevEdit->Text(), ScheduleNameLength);
    ShiftAbbrevsEdit[static_cast<size_t>(editedRow_)] = LimitLength(ZkratkaEdit->Text(), ScheduleAbbrevLength);
    SetBandEditorOpen(false);
    ShowEditors(false);
    TabSmeny->setEnabled(true);
    BitBtn2->setEnabled(true);
    TabSmeny->setFocus(Qt::OtherFocusReason);
    return true;
}

} // namespace zeko
