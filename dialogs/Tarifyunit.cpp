/*
 * Builds the tariff editor on the shared schedule-editor base and keeps its grid in step with
 * Bands, the table of the record being edited. The constructor creates and places the controls,
 * writes the column headers and reads the tariff history. RefreshGrid rewrites every cell from
 * Bands and TariffNames for the day type DnyRadio shows, so switching the day type only redraws. A
 * double click or Enter reaches EditBandCell. In the name column it asks for a name and an
 * abbreviation; on a band cell it remembers the column, row and day type and opens CasEdit, and
 * CasEditExit checks the typed band, writes it into Bands, closes the edit and sets Changed.
 */
#include "dialogs/Tarifyunit.h"

#include "controls/ToolEdit.h"
#include "core/ProgramGlobals.h"
#include "core/Schedules.h"
#include "core/TextHelpers.h"
#include "dialogs/Svatkyformunit.h"
#include "platform/ProgramDir.h"
#include "platform/UserDialogs.h"
#include "platform/qt/Grids.h"
#include "platform/qt/QtText.h"
#include "platform/qt/RadioGroup.h"
#include "platform/qt/TimePicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace zeko {

namespace {

// Column 0 holds the tariff names and columns 1 to 4 the bands; row 0 carries the headers, and
// rows 1 to 3 are the tariffs, whose row number is also the index into TariffNames and
// TariffAbbrevs.
constexpr int NameColumn = 0;
constexpr int BandColumns = 4;
constexpr int TariffRows = 3;
constexpr int ColumnWidth = 67;
// The title of the input boxes of the names.
constexpr const char* InputTitle = "Tarify";
constexpr const char* TariffText = "Tarif";
// MarkBandUnused writes this text into the cell at once, but a later RefreshGrid shows the same
// state as NotInUseText.
constexpr const char* MarkedUnusedText = " Nepoužito ";

} // namespace

// The base gets the size of a tariff table's record body and the two questions it asks: whether to
// save the changes, and whether to delete the validity date with its tariffs.
TTarifyForm::TTarifyForm(QWidget* parent)
    : TScheduleEditorForm(parent, "TarifyForm", TTariffTable::BodySize,
                          {"Byly provedeny změny v nastavení tarifu, přejete si je uložit?",
                           "Opravdu si přejete smazat datum platnosti a nastavení tarifů?"}) {
    setFixedSize(ClientWidth, ClientHeight);

    DnyRadio = new TRadioGroup("DnyRadio", QString(), {U("Pondělí-Pátek"), U("Sobota+Neděle")}, 2, this);
    DnyRadio->Caption()->hide();
    DnyRadio->SetItemIndex(0);
    // Both day types live in Bands, so a switch stores nothing and only redraws.
    DnyRadio->OnClick = [this](TRadioGroup*) { RefreshGrid(); };

    // A name column and four band columns, with one row per tariff.
    TabTarify = MakeBandGrid("TabTarify", 1 + BandColumns, TariffRows, 0, ColumnWidth);

    Label1->setText(U("Zadej tarif:"));
    CasEdit->setToolTip(U(BandEditHint("tarif")));
    SetBandKeyFocus(nullptr, TabTarify);

    Chk_Svatky = new QCheckBox(U("O svátcích použít víkendové tarify"), this);
    Chk_Svatky->setObjectName("Chk_Svatky");
    Btn_Svatky = new QPushButton(U("Svátky..."), this);
    Btn_Svatky->setObjectName("Btn_Svatky");
    connect(Btn_Svatky, &QPushButton::clicked, this, [this] { Btn_SvatkyClick(); });
    Button1 = new QPushButton(U("Nastavit poč."), this);
    Button1->setObjectName("Button1");
    Button1->setEnabled(false);
    Button1->hide();

    // The history above the grid, the band editor, the holiday switch and the
    // buttons below it.
    constexpr int left = 8, right = ClientWidth - 8;
    constexpr int buttonWidth = 72, buttonHeight = 24, editHeight = 22;
    Label2->setGeometry(left, 6, 120, 16);
    Dedt_Datum->setGeometry(left, 52, 100, editHeight);
    Dtp_Cas->setGeometry(left + 102, 52, 76, editHeight);
    // The list of dates as wide as the date and the time under it (the time as wide
    // as it needs).
    Cmb_Datumy->setGeometry(left, 24, Dtp_Cas->geometry().right() + 1 - left, editHeight);
    // Two 72-wide buttons per row sit against the right margin, 6 px apart, at x = 200 and x =
    // 278.
    Btn_Pridat->setGeometry(right - 2 * buttonWidth - 6, 23, buttonWidth, buttonHeight);
    Btn_Zmenit->setGeometry(right - buttonWidth, 23, buttonWidth, buttonHeight);
    Btn_Smazat->setGeometry(right - 2 * buttonWidth - 6, 51, buttonWidth, buttonHeight);
    Btn_Svatky->setGeometry(right - buttonWidth, 51, buttonWidth, buttonHeight);
    DnyRadio->setGeometry(left, 80, right - left, 30);
    // The grid is sized to its cells plus 2 px of frame on each side. With a grid line of 1 it is
    // 5 × 68 + 4 = 344 wide and is centred at x = (358 − 344) / 2 = 7.
    const int gridWidth = (1 + BandColumns) * (ColumnWidth + TabTarify->GridLineWidth()) + 2 * 2;
    const int gridHeight = (1 + TariffRows) * (BandRowHeight + TabTarify->GridLineWidth()) + 2 * 2;
    TabTarify->setGeometry((ClientWidth - gridWidth) / 2, 116, gridWidth, gridHeight);
    // The band editor and the holiday switch are placed from the grid's bottom, so a change of
    // BandRowHeight moves them with it.
    const int below = TabTarify->geometry().bottom() + 6;
    Label1->setGeometry(left, below + 3, 80, 16);
    CasEdit->setGeometry(left + 84, below, 130, editHeight);
    Chk_Svatky->setGeometry(left, below + 28, right - left, 20);
    // Two 95-wide buttons sit 6 px on either side of the middle, at x = 179 − 101 = 78 and x =
    // 185, 34 px above the bottom.
    BitBtn1->setGeometry(ClientWidth / 2 - 95 - 6, ClientHeight - 34, 95, 28);
    BitBtn2->setGeometry(ClientWidth / 2 + 6, ClientHeight - 34, 95, 28);
    Button1->setGeometry(left, ClientHeight - 34, 80, 28);

    // FormCreate
    for (int c = 1; c <= BandColumns; ++c)
        TabTarify->SetCells(c, 0, std::to_string(c) + ". Od   Do");
    // The history is read only once every control is built.
    LoadHistoryFile(ProgramFile(TariffHistoryFile));
}

// Index 1 is the weekend; any other index, including none selected, means working days.
int TTarifyForm::DayType() const { return DnyRadio->ItemIndex() == 1 ? 1 : 0; }

// Both the valid-from and the bands come from what the dialog shows now.
THistoryRecord TTarifyForm::NewRecord() const { return THistoryRecord::Of(ShownValidFrom(), Bands); }

void TTarifyForm::StoreRecord(int N) { RecordAt(N) = NewRecord(); }

void TTarifyForm::LoadRecord() { LoadShownBands(Bands); }

void TTarifyForm::RefreshGrid() {
    const int dayType = DayType();
    for (int r = 1; r <= TariffRows; ++r) {
        for (int c = 1; c <= BandColumns; ++c) {
            const TTariffZone& zone = Bands.Zone(dayType, r, c);
            // Only the chosen day type is written. A zone not in use shows NotInUseText instead of
            // its times.
            TabTarify->SetCells(c, r, zone.State == ZoneNotInUse ? NotInUseText : BandText(zone.Start, zone.End));
        }
        // The row's caption until the tariff has a name.
        const std::string& name = TariffNames[static_cast<size_t>(r)];
        // An empty name gives a caption such as "    2. Tarif" for row 2; index 0 of the name
        // arrays is never read here.
        TabTarify->SetCells(NameColumn, r, name.empty() ? "    " + std::to_string(r) + ". " + TariffText : name);
    }
}

// The table is always changed. The cell is changed only when its day type is the one shown,
// because the grid may show the other day type by now.
void TTarifyForm::MarkBandUnused(int col, int row, int dayType) {
    if (dayType == DayType())
        TabTarify->SetCells(col, row, MarkedUnusedText);
    Bands.Zone(dayType, row, col).State = ZoneNotInUse;
}

void TTarifyForm::MarkBandUnused() { MarkBandUnused(TabTarify->Col(), TabTarify->Row(), DayType()); }

// True only for band cells in rows 1 to 3; neither the name column nor the header row counts.
bool TTarifyForm::OnBandCell() const { return TabTarify->Col() != NameColumn && TabTarify->Row() >= 1; }

void TTarifyForm::EditBandCell() {
    const int col = TabTarify->Col(), row = TabTarify->Row();
    // The header row has nothing to edit.
    if (row < 1)
        return;
    if (col == NameColumn) {
        // These are references, so the answers go straight into the arrays. The two questions are
        // independent: cancelling the first keeps the old name and still asks for the
        // abbreviation.
        std::string& name = TariffNames[static_cast<size_t>(row)];
        std::string& abbrev = TariffAbbrevs[static_cast<size_t>(row)];
        std::string text = name;
        if (CurrentDialogs().InputQuery(InputTitle, "Název tarifu: (max. 20 znaků)", text))
            name = LimitLength(text, ScheduleNameLength);
        text = abbrev;
        if (CurrentDialogs().InputQuery(InputTitle, "Zkratka tarifu: (max. 2 znaky - do tisku měsíční a roční tabulky)",
                                        text))
            abbrev = LimitLength(text, ScheduleAbbrevLength);
        RefreshGrid();
        return;
    }
    // These are remembered because DnyRadio can be switched while the edit is open. CasEditExit
    // writes into the zone these three name, not into whatever is shown by then.
    editedCol_ = col;
    editedRow_ = row;
    editedDayType_ = DayType();
    // Without this reset, a stale Escape would close the new edit without storing it.
    EscapePressed = false;
    const TTariffZone& zone = Bands.Zone(editedDayType_, row, col);
    // For a band not in use, the edit keeps whatever text it last held, e.g. UnusedBandEditText
    // after the previous exit marked a band unused.
    if (zone.State != ZoneNotInUse)
        CasEdit->SetText(TabTarify->Cells(col, row));
    SetBandEditorOpen(true);
    Label1->show();
    CasEdit->show();
    CasEdit->setFocus(Qt::OtherFocusReason);
    // Typing replaces the whole band, also when the focus came without the entering
    // that selects it.
    CasEdit->SelectAll();
}

void TTarifyForm::CloseBandEditor() {
    SetBandEditorOpen(false);
    Label1->hide();
    CasEdit->hide();
}

// Returns an empty string when the edit was closed. A non-empty result is the check's error, and
// the edit then stays open with its text.
std::string TTarifyForm::CasEditExit() {
    if (EscapePressed) {
        // Escape stores nothing and leaves Changed as it was.
        CasEdit->SetText(EmptyBandText);
        CloseBandEditor();
        EscapePressed = false;
        return {};
    }
    const TBandCheck band = CheckBandText(CasEdit->Text());
    // The remembered cell is marked even when the other day type is shown.
    if (band.NotInUse) {
        MarkBandUnused(editedCol_, editedRow_, editedDayType_);
        CasEdit->SetText(UnusedBandEditText);
        CloseBandEditor();
        Changed = true;
        return {};
    }
    if (!band.Passed())
        return band.Error;
    TTariffZone& zone = Bands.Zone(editedDayType_, editedRow_, editedCol_);
    zone.Start = band.Start;
    zone.End = band.End;
    zone.State = ZoneInUse;
    // If the other day type is shown now, the grid is left alone; RefreshGrid draws the band when
    // that day type is chosen again.
    if (editedDayType_ == DayType())
        TabTarify->SetCells(editedCol_, editedRow_, BandText(band.Start, band.End));
    CloseBandEditor();
    // The focus moves to BitBtn1 and not back into the grid.
    BitBtn1->setFocus(Qt::OtherFocusReason);
    Changed = true;
    return {};
}

// The holiday dialog stores its rows itself, only on OK and only when something was edited; this
// dialog's Changed and Bands stay untouched.
void TTarifyForm::Btn_SvatkyClick() {
    TSvatkyForm holidays(this);
    if (holidays.ShowModal() == ModalResults::Ok && holidays.Edited())
        holidays.StoreRows();
}

} // namespace zeko
