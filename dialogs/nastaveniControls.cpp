// Filling the settings dialog from the settings being edited and storing it back,
// the output-type and fault-output rules, and the buttons that confirm the dialog
// and save and load settings files.
#include "dialogs/nastaveni.h"
#include "dialogs/nastaveniFile.h"

#include "core/Zeko.h"
#include "grids/Aligrid.h"
#include "grids/HgGrid.h"
#include "platform/Exceptions.h"
#include "platform/FormatSettings.h"
#include "platform/Notifier.h"
#include "platform/ProgramDir.h"
#include "platform/UserDialogs.h"
#include "platform/qt/RadioGroup.h"

#include <QApplication>
#include <QComboBox>

namespace zeko {

namespace {

// Hg_Typ's cells hold exactly these texts; when storing, any other text counts as capacitive.
constexpr const char* Inductive = "L";
constexpr const char* Capacitive = "C";
constexpr uint8_t UnderBit = 0x01, OverBit = 0x10;  // of SpeedType: exponential
constexpr int FaultOutputYes = 0;  // "ANO"

// The item of `value`, or none when the list has no item for it.
int ItemOf(int value, int count) { return value >= 0 && value < count ? value : -1; }
// For example, an input function of 7 in a six-item list gives -1. QComboBox::setCurrentIndex(-1)
// then leaves no item chosen.
int ItemOf(int value, const QComboBox* list) { return ItemOf(value, list->count()); }

// The chosen item's value; the value as it was when no item is chosen.
template <typename T>
void TakeItem(int item, T& field, int offset = 0) {
    // The offset adds back what LoadControls took off: UnderWait 3 shows as item 2, and item 2
    // stores 3.
    if (item >= 0)
        field = static_cast<T>(item + offset);
}

// Saving and loading share this filter (pairs of description and pattern), the .set extension and
// the program's folder as the starting point.
TFileDialogRequest SettingsFileRequest() {
    TFileDialogRequest request;
    request.Filter = std::string("Záložní soubory nastavení") + " (*.set)|*.SET|" + "Všechny soubory" + " (*.*)|*.*";
    request.DefaultExt = "set";
    request.InitialDir = ProgramDir();
    return request;
}

} // namespace

void TNastaveniForm::LoadControls() {
    const TZEKO& e = edited_;
    // BandsLoaded() is false while the six band texts are being set, and it stays false if one of
    // those calls throws.
    bandsLoaded_ = false;
    Edt_Dolni->SetText(BandText(e.BandLow));
    Edt_Stred->SetText(BandText(e.BandCentre));
    Edt_Horni->SetText(BandText(e.BandHigh));
    Edt_Dolni2->SetText(BandText(e.Band2Low));
    Edt_Stred2->SetText(BandText(e.Band2Centre));
    Edt_Horni2->SetText(BandText(e.Band2High));
    bandsLoaded_ = true;

    Edt_CasNedokompenzovano->SetText(IntToStr(e.SpeedUnder));
    // A set bit shows as item 1; the bits of SpeedType that no list shows are not displayed.
    Cmb_TypNedokompenzovano->setCurrentIndex((e.SpeedType & UnderBit) ? 1 : 0);
    Edt_CasPrekompenzovano->SetText(IntToStr(e.SpeedOver));
    Cmb_TypPrekompenzovano->setCurrentIndex((e.SpeedType & OverBit) ? 1 : 0);
    Rgp_PouzijP2->SetItemIndex(ItemOf(e.UseBand2, 2));
    Edt_ZacatekP2->SetText(BandTimeText(e.Band2Start));
    Edt_KonecP2->SetText(BandTimeText(e.Band2End));
    Cmb_Citlivost->setCurrentIndex(ItemOf(e.SensitivityIndex, Cmb_Citlivost));
    // Item 0 stands for a wait of 1; a wait of 0 chooses no item.
    Cmb_Prodleva->setCurrentIndex(ItemOf(e.UnderWait - 1, Cmb_Prodleva));

    for (size_t i = 0; i < Cmb_Vstup.size(); ++i) {
        Cmb_Vstup[i]->setCurrentIndex(ItemOf(e.InputFunctions[i], Cmb_Vstup[i]));
        // Hundred-thousandths are shown with five decimals: 123456 shows as "1.23456".
        Edt_Konstanta[i]->SetText(FormatFixed(e.MeterConstants[i] / 100000.0, 5));
    }
    Cmb_Prumer->setCurrentIndex(ItemOf(e.AveragingIndex, Cmb_Prumer));
    // The byte is shown plus 10 (0 shows as 10, 255 as 265); StoreControlsInto takes the 10 off
    // again.
    Edt_Neprumerovatelnadelka->SetText(IntToStr(e.NonAveragedPulse + 10));
    Cmb_VystupniExpander->SetItemIndex(e.Switches & 1);

    Cmb_PocetVystupu->setCurrentIndex(ItemOf(e.OutputCount - 1, Cmb_PocetVystupu));
    for (int row = 0; row < MaxOutputs; ++row) {
        const size_t i = static_cast<size_t>(row);
        // Bit `row` of OutputTypes set means "L".
        Hg_Typ->SetCells(0, row, (e.OutputTypes >> row) & 1 ? Inductive : Capacitive);
        Grd_Hodnota->SetCells(0, row, FormatFixed(e.OutputValues[i] / 10.0, 1));
        // A discharge byte of 12 shows as "120".
        Grd_Cas->SetCells(0, row, IntToStr(e.DischargeTimes[i] * 10));
    }
    // Any fault-output byte above 0 shows as "ANO", and 0 shows as the other item.
    Rgp_VystupPoruchy->SetItemIndex(e.FaultOutput > 0 ? FaultOutputYes : 1);
    Edt_ZpozdeniPoruchy->SetText(IntToStr(e.FaultDelay));
    // This must follow SetItemIndex, so that the delay edit's enabled state matches the radio
    // group's choice.
    ApplyFaultOutputRule();
}

// All fields are converted into a copy, and edited_ is assigned only once every conversion has
// passed. An EConvertError therefore leaves edited_ untouched.
void TNastaveniForm::StoreControls() {
    TZEKO stored = edited_;
    StoreControlsInto(stored);
    edited_ = stored;
}

void TNastaveniForm::StoreControlsInto(TZEKO& s) const {
    s.BandLow = BandCode(Edt_Dolni->Text());
    s.BandCentre = BandCode(Edt_Stred->Text());
    s.BandHigh = BandCode(Edt_Horni->Text());
    s.Band2Low = BandCode(Edt_Dolni2->Text());
    s.Band2Centre = BandCode(Edt_Stred2->Text());
    s.Band2High = BandCode(Edt_Horni2->Text());

    s.SpeedUnder = static_cast<uint16_t>(WholeNumberOf(Edt_CasNedokompenzovano->Text(), 0, UINT16_MAX));
    s.SpeedOver = static_cast<uint16_t>(WholeNumberOf(Edt_CasPrekompenzovano->Text(), 0, UINT16_MAX));
    // The bits the lists do not show stay as the regulator has them.
    uint8_t speedType = s.SpeedType & ~(UnderBit | OverBit);
    if (Cmb_TypNedokompenzovano->currentIndex() == 1)
        speedType |= UnderBit;
    if (Cmb_TypPrekompenzovano->currentIndex() == 1)
        speedType |= OverBit;
    s.SpeedType = speedType;
    TakeItem(Rgp_PouzijP2->ItemIndex(), s.UseBand2);
    s.Band2Start = BandTimeOf(Edt_ZacatekP2->Text());
    s.Band2End = BandTimeOf(Edt_KonecP2->Text());
    TakeItem(Cmb_Citlivost->currentIndex(), s.SensitivityIndex);
    TakeItem(Cmb_Prodleva->currentIndex(), s.UnderWait, 1);

    for (size_t i = 0; i < Cmb_Vstup.size(); ++i) {
        TakeItem(Cmb_Vstup[i]->currentIndex(), s.InputFunctions[i]);
        s.MeterConstants[i] = MeterConstantOf(Edt_Konstanta[i]->Text());
    }
    TakeItem(Cmb_Prumer->currentIndex(), s.AveragingIndex);
    // The text is held to 10 through 265 and then lowered to the byte's 0 through 255.
    s.NonAveragedPulse = static_cast<uint8_t>(WholeNumberOf(Edt_Neprumerovatelnadelka->Text(), 10, 10 + 255) - 10);
    if (Cmb_VystupniExpander->ItemIndex() >= 0)
        s.Switches = static_cast<uint8_t>((current_.Switches & ~1) | Cmb_VystupniExpander->ItemIndex());

    TakeItem(Cmb_PocetVystupu->currentIndex(), s.OutputCount, 1);
    // The field is rebuilt from zero, so a row whose cell is not exactly "L" clears its bit.
    s.OutputTypes = 0;
    for (int row = 0; row < MaxOutputs; ++row) {
        const size_t i = static_cast<size_t>(row);
        if (Hg_Typ->Cells(0, row) == Inductive)
            s.OutputTypes = static_cast<uint16_t>(s.OutputTypes | 1u << row);
        s.OutputValues[i] = OutputValueOf(Grd_Hodnota->Cells(0, row));
        s.DischargeTimes[i] = DischargeTimeOf(Grd_Cas->Cells(0, row));
    }
    // "ANO" keeps a fault-output byte above 1 as the regulator has it.
    if (Rgp_VystupPoruchy->ItemIndex() == FaultOutputYes)
        s.FaultOutput = s.FaultOutput > 0 ? s.FaultOutput : 1;
    else if (Rgp_VystupPoruchy->ItemIndex() >= 0)
        s.FaultOutput = 0;
    s.FaultDelay = static_cast<uint8_t>(WholeNumberOf(Edt_ZpozdeniPoruchy->Text(), 0, UINT8_MAX));
}

void TNastaveniForm::MakeTypesContiguous(int row) {
    const auto inductive = [this](int r) { return Hg_Typ->Cells(0, r) == Inductive; };
    // The block runs from output 1 down to an "L" and the "L"s right below it, or
    // over the "L"s above a "C"; any other text (a type deleted) counts as "C".
    int block = 0;
    // An "L" makes every row above it inductive, and the "L"s directly below it stay with it. For
    // example, with rows L L C L C, setting row 3 to "L" stops the block at 4, giving L L L L C.
    // Setting row 1 to "C" in L L C ends the block at 1, giving L C C.
    if (inductive(row)) {
        block = row + 1;
        while (block < MaxOutputs && inductive(block))
            ++block;
    } else {
        while (block < row && inductive(block))
            ++block;
    }
    for (int r = 0; r < MaxOutputs; ++r) {
        const char* type = r < block ? Inductive : Capacitive;
        if (Hg_Typ->Cells(0, r) != type)
            Hg_Typ->SetCells(0, r, type);
    }
}

void TNastaveniForm::ApplyFaultOutputRule() {
    Edt_ZpozdeniPoruchy->setEnabled(Rgp_VystupPoruchy->ItemIndex() == FaultOutputYes);
}

// Edits already refused are checked before the focused one, so an error left behind in an edit
// that lost its focus is not passed over. Editing in the two grids is ended only when the focused
// control is not a checked edit.
bool TNastaveniForm::LeaveFocusedControl() {
    for (TCheckedEdit* edit : findChildren<TCheckedEdit*>()) {
        if (!edit->Refused())
            continue;
        // Refused as the click took the focus from it: its error is on its way.
        if (edit->ErrorPending())
            return false;
        // Refused before: it says why again, unless its text passes now.
        if (!edit->CheckNow())
            return false;
    }
    if (auto* edit = dynamic_cast<TCheckedEdit*>(QApplication::focusWidget()))
        return edit->CheckNow();
    for (TStringAlignGrid* grid : {Grd_Hodnota, Grd_Cas})
        if (grid->EditorMode())
            grid->EndEdit(false);
    return true;
}

// This is a trial run on a copy: edited_ is not changed either way. Only EConvertError is caught,
// so any other exception propagates to the caller.
bool TNastaveniForm::ControlsStore() const {
    try {
        TZEKO scratch = edited_;
        StoreControlsInto(scratch);
        return true;
    } catch (const EConvertError& error) {
        ShowException(error);
        return false;
    }
}

void TNastaveniForm::Btn_ZapisNastaveniClick() {
    // Both checks must pass, or the dialog stays open with the error shown.
    if (LeaveFocusedControl() && ControlsStore())
        SetModalResult(ModalResults::Ok);
}

void TNastaveniForm::Btn_UlozNastaveniClick() {
    // The checks come before the file dialog, so the user is not asked for a name for settings
    // that cannot be stored.
    if (!LeaveFocusedControl() || !ControlsStore())
        return;
    TFileDialogRequest request = SettingsFileRequest();
    request.OverwritePrompt = true;
    std::string fileName;
    if (!CurrentDialogs().SaveFileDialog(request, fileName))
        return;
    try {
        // Before writing the file, the controls are stored into edited_; a write error is shown
        // and the dialog stays open.
        StoreControls();
        edited_.SaveToIni(fileName);
    } catch (const std::runtime_error& error) {
        ShowException(error);
    }
}

void TNastaveniForm::Btn_NactiNastaveniClick() {
    std::string fileName;
    if (!CurrentDialogs().OpenFileDialog(SettingsFileRequest(), fileName))
        return;
    // A file refused leaves the dialog as it was.
    const TSettingsFileCheck check = LoadSettingsFile(fileName, edited_);
    if (check.Fault != TSettingsFileFault::None) {
        MessageDlg(SettingsFileRefusal(fileName, check), TMsgDlgType::mtError, TMsgDlgButtons::mbOK);
        return;
    }
    // Every control is refilled from edited_, which replaces any edits that had not been stored.
    LoadControls();
}

} // namespace zeko
