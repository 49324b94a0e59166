#include "dialogs/zaznamyservis.h"

#include "core/ProgramGlobals.h"
#include "core/RecordFileReader.h"
#include "dialogs/info.h"
#include "grids/HgGrid.h"
#include "platform/Notifier.h"
#include "platform/ProgramDir.h"
#include "platform/UserDialogs.h"
#include "platform/qt/MdiChild.h"
#include "platform/qt/QtText.h"
#include "platform/qt/RadioGroup.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>
#include <filesystem>
#include <numeric>

namespace zeko {

namespace {

// Room beside the widest line in its column.
constexpr int LineMargin = 15;
constexpr int FixedFontHeight = 12;
// Where the controls lie; the grid's size and the tops of the two controls below
// it follow the window (LayOutInWindow).
constexpr int GridLeft = 15;
constexpr int GridTop = 5;
constexpr int SortWidth = 220;
constexpr int SortHeight = 50;
constexpr int OpenWidth = 120;
constexpr int OpenHeight = 25;
// The window's room beside and below the grid, and where the button and the
// sorting choice stand in the room below.
constexpr int BesideGrid = 30;
constexpr int BelowGrid = 80;
constexpr int OpenAboveBottom = 70;
constexpr int SortAboveOpen = 5;
// The selected line is highlighted and framed.
const ThgOptions SelectionShown{hgoptDrawFocusRectangle, hgoptHighlightSelection};
constexpr int RowHeight = 20;
// Rows the grid keeps in the smallest window.
constexpr int MinimumRows = 5;

// Characters of a UTF-8 text: the bytes that begin one.
size_t CharacterCount(const std::string& text) {
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// The progress box of the loading, when the program has one.
void StartProgress() {
    if (InfoForm != nullptr)
        InfoForm->Start(TZaznamyServisForm::LoadingText, 1, true);
}

void SetProgressSteps(int steps) {
    if (InfoForm != nullptr)
        InfoForm->ProgressBar->setMaximum(std::max(1, steps));
}

void FinishProgress() {
    if (InfoForm != nullptr)
        InfoForm->Finish();
}

// The bar of the progress box moved a step per record, shown in steps of a
// hundredth of the records: moving it, and running the event loop, for every one
// took longer than making its line. While the file loads the event loop runs at
// each of these steps, so that the windows stay responsive and "Přerušit" can end
// the loading; while the grid is filled it does not run.
class TProgressSteps {
public:
    TProgressSteps(size_t records, bool runEvents)
        : every_(std::max<size_t>(1, records / 100)), runEvents_(runEvents) {}
    // One record done; true when "Přerušit" has ended the loading.
    bool Step() {
        if (++pending_ < every_)
            return false;
        Show();
        if (!runEvents_)
            return false;
        QApplication::processEvents();
        return InfoForm != nullptr && InfoForm->Aborted();
    }
    // The records done since the last step shown as well.
    void Show() {
        if (InfoForm != nullptr) {
            QProgressBar* bar = InfoForm->ProgressBar;
            bar->setValue(static_cast<int>(std::min<size_t>(bar->maximum(), bar->value() + pending_)));
        }
        pending_ = 0;
    }

private:
    size_t every_;
    size_t pending_ = 0;
    bool runEvents_;
};

} // namespace

TZaznamyServisForm::TZaznamyServisForm(QWidget* parent) : QWidget(parent) {
    setObjectName("ZaznamyServisForm");
    // The form's design name is no caption for the user.
    setWindowTitle(U("Záznamy ze souboru"));
    setAutoFillBackground(true);

    HyperGrid1 = new THyperGrid(this);
    HyperGrid1->setObjectName("HyperGrid1");
    HyperGrid1->move(GridLeft, GridTop);
    HyperGrid1->SetColCount(1);
    HyperGrid1->SetFixedRows(0);
    HyperGrid1->SetFixedCols(0);
    HyperGrid1->SetGridLineWidth(0);
    HyperGrid1->SetDefaultRowHeight(RowHeight);
    HyperGrid1->SetOptions({goRowSelect});
    HyperGrid1->SetHyperOptions(SelectionShown);
    TFont font;
    font.SetName("Fixedsys");
    font.SetHeight(-FixedFontHeight);
    font.SetPitch(fpFixed);
    HyperGrid1->Font().Assign(font);
    HyperGrid1->Columns().Items(0)->SetColumnClipStyle(hgclpClip);
    HyperGrid1->Columns().Items(0)->SetColumnVAlignment(hgvaCenter);

    Rgp_Razeni = new TRadioGroup("Rgp_Razeni", U("Řazení:"), {U("Dle souboru"), U("Dle data")}, 2, this);
    Rgp_Razeni->setGeometry(GridLeft, 0, SortWidth, SortHeight);
    Rgp_Razeni->SetItemIndex(0);
    Rgp_Razeni->OnClick = [this](TRadioGroup*) { Rgp_RazeniClick(); };
    Otevri = new QPushButton(U("&Otevři soubor"), this);
    Otevri->setObjectName("Otevri");
    Otevri->setGeometry(GridLeft + SortWidth + 15, 0, OpenWidth, OpenHeight);
    connect(Otevri, &QPushButton::clicked, this, [this] { OtevriClick(); });

    // FormCreate
    ServiceViewerOpen = true;
    lastFolder_ = ProgramDir();
    // One row, as no line leaves it: empty and of no width, so that no selected
    // row shows before a file is opened.
    FillGrid();
}

TZaznamyServisForm::~TZaznamyServisForm() { ServiceViewerOpen = false; }

void TZaznamyServisForm::closeEvent(QCloseEvent* event) {
    if (loading_) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void TZaznamyServisForm::showEvent(QShowEvent* event) {
    if (QMdiSubWindow* child = MdiChildOf(this))
        child->installEventFilter(this);
    QWidget::showEvent(event);
}

bool TZaznamyServisForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Close && loading_) {
        event->ignore();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TZaznamyServisForm::OtevriClick() {
    if (loading_)
        return;
    TFileDialogRequest request;
    request.Filter = FileFilter;
    request.InitialDir = lastFolder_;
    std::string chosen;
    if (!CurrentDialogs().OpenFileDialog(request, chosen))
        return;
    fileName_ = chosen;
    lastFolder_ = std::filesystem::path(chosen).parent_path().string();
    loading_ = true;
    // The rows get their texts as the file loads: the grid stays as it was shown
    // until it is filled, and paints nothing meanwhile (the progress box taking the
    // focus would have it paint the rows made so far).
    HyperGrid1->setUpdatesEnabled(false);
    Otevri->setEnabled(false);
    Rgp_Razeni->setEnabled(false);
    std::string failure;
    StartProgress();
    try {
        LoadFile();
    } catch (const std::exception& e) {
        failure = e.what();
    }
    Rgp_Razeni->SetItemIndex(0);
    FillGrid();
    HyperGrid1->setUpdatesEnabled(true);
    HyperGrid1->repaint();
    FinishProgress();
    Otevri->setEnabled(true);
    Rgp_Razeni->setEnabled(true);
    loading_ = false;
    if (!failure.empty())
        MessageDlg(failure, TMsgDlgType::mtError);
}

void TZaznamyServisForm::ClearLines() {
    for (size_t row = 0; row < lines_.size(); ++row)
        HyperGrid1->SetCells(0, static_cast<int>(row), std::string());
    std::vector<TRadek>().swap(lines_);
}

void TZaznamyServisForm::LoadFile() {
    ClearLines();
    TRecordFileReader file(fileName_);
    const size_t count = file.Count();
    SetProgressSteps(2 * static_cast<int>(count));
    lines_.reserve(count);
    HyperGrid1->SetRowCount(std::max<int>(1, static_cast<int>(count)));
    TRecordLines writer(count);
    TProgressSteps progress(count, true);
    while (const uint8_t* bytes = file.Next()) {
        const TRegulatorRecord record = TRegulatorRecord::FromBytes(bytes);
        const int row = static_cast<int>(lines_.size());
        if (row == HyperGrid1->RowCount())  // the file has grown meanwhile
            HyperGrid1->SetRowCount(row + 1);
        lines_.push_back({RecordDate(record), row});
        HyperGrid1->SetCells(0, row, writer.Line(record));
        if (progress.Step())
            return;
    }
    progress.Show();
}

void TZaznamyServisForm::FillGrid() {
    TProgressSteps progress(lines_.size(), false);
    HyperGrid1->SetRowCount(std::max<int>(1, static_cast<int>(lines_.size())));
    // The lines' face is of fixed pitch: the line of the most characters is the
    // widest, and only it is measured. A line has no more characters than bytes.
    size_t mostCharacters = 0;
    int longestRow = 0;
    for (int row = 0; row < static_cast<int>(lines_.size()); ++row) {
        const std::string& text = HyperGrid1->Cells(0, row);
        if (text.size() > mostCharacters)
            if (const size_t characters = CharacterCount(text); characters > mostCharacters) {
                mostCharacters = characters;
                longestRow = row;
            }
        progress.Step();
    }
    progress.Show();
    if (lines_.empty()) {
        // No line leaves the one row the grid keeps empty, and shown as no row: not
        // selected, however wide the main window makes its column.
        HyperGrid1->SetCells(0, 0, "");
        HyperGrid1->SetColWidths(0, 0);
        HyperGrid1->SetHyperOptions({});
        return;
    }
    TCanvas canvas;
    canvas.SetFont(HyperGrid1->Font());
    HyperGrid1->SetColWidths(0, canvas.TextWidth(HyperGrid1->Cells(0, longestRow)) + LineMargin);
    HyperGrid1->SetHyperOptions(SelectionShown);
}

void TZaznamyServisForm::LayOutInWindow() {
    const int w = width(), h = height();
    HyperGrid1->resize(w - BesideGrid, h - BelowGrid);
    // Before a file is listed the one empty column spans the grid inside its frame,
    // without a scroll bar for nothing.
    if (fileName_.empty())
        HyperGrid1->SetColWidths(0, HyperGrid1->ClientWidth());
    Otevri->move(Otevri->x(), h - OpenAboveBottom);
    Rgp_Razeni->move(Rgp_Razeni->x(), Otevri->y() - SortAboveOpen);
}

void TZaznamyServisForm::resizeEvent(QResizeEvent* event) {
    LayOutInWindow();
    QWidget::resizeEvent(event);
}

QSize TZaznamyServisForm::minimumSizeHint() const {
    return {Otevri->x() + OpenWidth + GridLeft, BelowGrid + MinimumRows * RowHeight};
}

void TZaznamyServisForm::Rgp_RazeniClick() {
    if (lines_.empty())
        return;
    std::vector<size_t> order(lines_.size());
    std::iota(order.begin(), order.end(), size_t(0));
    if (Rgp_Razeni->ItemIndex() == 1)
        std::stable_sort(order.begin(), order.end(),
                         [this](size_t a, size_t b) { return lines_[a].Date < lines_[b].Date; });
    else
        std::stable_sort(order.begin(), order.end(),
                         [this](size_t a, size_t b) { return lines_[a].Index < lines_[b].Index; });
    HyperGrid1->setUpdatesEnabled(false);  // painted once when all have moved
    MoveLines(std::move(order));
    FillGrid();
    HyperGrid1->setUpdatesEnabled(true);
    HyperGrid1->repaint();
}

void TZaznamyServisForm::MoveLines(std::vector<size_t> order) {
    // Each cycle of the order walked once, a line and its text exchanged at each
    // step; a row that has its line is marked so in the order.
    for (size_t start = 0; start < order.size(); ++start) {
        size_t row = start;
        while (order[row] != start) {
            const size_t from = order[row];
            std::swap(lines_[row], lines_[from]);
            HyperGrid1->ExchangeCells(0, static_cast<int>(row), 0, static_cast<int>(from));
            order[row] = row;
            row = from;
        }
        order[row] = row;
    }
}

} // namespace zeko
