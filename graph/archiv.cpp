/*
 * Shows one day of stored records as a graph in an MDI child window, with a tool bar along its
 * bottom edge. Setup configures the graph once and can show today. After that, ShowDay sets Day
 * and calls LoadDay, which reads the records, refills the series, maxima and power-factor band,
 * and fills the print header through FillGraphHeader. The tool bar's clicks, the WM_SHOW_ARCHIVE
 * message and the date dialog reached through the global KalendarForm all end either in ShowDay or
 * in direct settings on the graph. The global ArchiveOpen is set by the constructor and cleared by
 * the destructor.
 */
#include "graph/archiv.h"

#include "core/ChannelSamples.h"
#include "core/MojeDB.h"
#include "core/PowerFactor.h"
#include "core/PripojenaZarizeniUnit.h"
#include "core/ProgramGlobals.h"
#include "core/QuarterHours.h"
#include "core/Zeko.h"
#include "core/ZekoMessages.h"
#include "graph/ArchivGlyphs.h"
#include "graph/MujKalendar.h"
#include "graph/kalendar.h"
#include "platform/FormatPatterns.h"
#include "platform/Notifier.h"
#include "platform/ProgramDir.h"
#include "platform/qt/QtText.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>

#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>

namespace zeko {

// LoadDay reads this each time it sets the graph's user maximum and maximum choice; Setup reads
// only the maximum choice.
TGraphDefaults GraphDefaults;

using graph::TFullOkno;

namespace {

constexpr int ArchiveSeries = 4;  // series 1..4 show inputs 0..3

// Adds a flat 23 by 22 button to the row, so the order of calls is the left-to-right order on
// screen.
QToolButton* AddToolButton(QWidget* bar, QHBoxLayout* row, const char* name) {
    auto* button = new QToolButton(bar);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setFixedSize(23, 22);
    button->setIconSize(QSize(ArchivGlyphSize, ArchivGlyphSize));
    row->addWidget(button);
    return button;
}

// Same as AddToolButton, with the glyph's image as icon at ArchivGlyphSize.
QToolButton* AddGlyphButton(QWidget* bar, QHBoxLayout* row, const char* name, TArchivGlyph glyph) {
    QToolButton* button = AddToolButton(bar, row, name);
    button->setIcon(QIcon(QPixmap::fromImage(ArchivGlyphImage(glyph))));
    return button;
}

// The regulator's first two identification texts, its type and its serial number,
// as the status bar shows them; empty before they were read.
std::string RegulatorText() {
    if (CurrentState == nullptr)
        return "";
    return TypeAndSerialText(CurrentState->IdentTexts[0], CurrentState->IdentTexts[1]);
}

// Rounds to the nearest whole number and clamps it into 0..INT_MAX before the cast, so an
// out-of-range value cannot overflow the int: 1234.5 gives 1235 and -3.2 gives 0.
int RoundedMaximum(double value) {
    return static_cast<int>(std::clamp(std::round(value), 0.0, double(INT_MAX)));
}

} // namespace

// Each side falls back to the design size on its own when the given rect has zero or negative
// width or height; Setup later hands these stored sizes to the graph.
TArchivForm::TArchivForm(const TRect& mdiClientRect, QWidget* parent)
    : QWidget(parent), MessageTarget(ArchiveWindowClass),
      clientWidth_(mdiClientRect.Width() > 0 ? mdiClientRect.Width() : DesignWidth),
      clientHeight_(mdiClientRect.Height() > 0 ? mdiClientRect.Height() : DesignHeight) {
    setObjectName("ArchivForm");
    setWindowTitle("Archiv");
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    setPalette(palette);
    resize(clientWidth_, clientHeight_);
    ArchiveOpen = true;
    // The graph is only created here; Setup sizes and configures it, which is why resizeEvent
    // waits for SetUpDone.
    Graph = new TFullOkno(this);
    Graph->setObjectName("Graph");
    Graph->move(0, 0);
    CreateToolBar();
}

TArchivForm::~TArchivForm() { ArchiveOpen = false; }

void TArchivForm::CreateToolBar() {
    // The row has no spacing between buttons; separator inserts 8-pixel gaps between groups, and
    // the stretch at the end keeps the buttons packed to the left.
    ToolBar1 = new QWidget(this);
    ToolBar1->setObjectName("ToolBar1");
    auto* row = new QHBoxLayout(ToolBar1);
    row->setContentsMargins(0, 3, 0, 3);
    row->setSpacing(0);
    auto separator = [row] { row->addSpacing(8); };
    separator();
    SpeedLines = AddGlyphButton(ToolBar1, row, "SpeedLines", TArchivGlyph::Lines);
    SpeedStep = AddGlyphButton(ToolBar1, row, "SpeedStep", TArchivGlyph::Steps);
    SpeedBar = AddGlyphButton(ToolBar1, row, "SpeedBar", TArchivGlyph::Bars);
    // A QButtonGroup is exclusive by default, so checking one of the three style buttons unchecks
    // the other two.
    auto* styles = new QButtonGroup(ToolBar1);
    for (QToolButton* b : {SpeedLines, SpeedStep, SpeedBar}) {
        b->setCheckable(true);
        styles->addButton(b);
    }
    SpeedZoom = AddGlyphButton(ToolBar1, row, "SpeedZoom", TArchivGlyph::WholeDay);
    SpeedCosFi = AddToolButton(ToolBar1, row, "SpeedCosFi");
    SpeedCosFi->setText("cfi");
    QFont bold("Arial");
    bold.setPixelSize(11);
    bold.setBold(true);
    SpeedCosFi->setFont(bold);
    SpeedCosFi->setCheckable(true);
    separator();
    SpeedOpen = AddGlyphButton(ToolBar1, row, "SpeedOpen", TArchivGlyph::Calendar);
    SpeedLeft = AddGlyphButton(ToolBar1, row, "SpeedLeft", TArchivGlyph::Back);
    SpeedRight = AddGlyphButton(ToolBar1, row, "SpeedRight", TArchivGlyph::Forward);
    separator();
    PrintSetup = AddGlyphButton(ToolBar1, row, "PrintSetup", TArchivGlyph::PrintSetup);
    Print = AddGlyphButton(ToolBar1, row, "Print", TArchivGlyph::Print);
    separator();
    SpeedSave = AddGlyphButton(ToolBar1, row, "SpeedSave", TArchivGlyph::Save);
    SpeedSave->setToolTip(U("Ulož do souboru"));
    SpeedSend = AddGlyphButton(ToolBar1, row, "SpeedSend", TArchivGlyph::Send);
    SpeedSend->setToolTip(U("Odešli e-mailem"));
    separator();
    SpeedView = AddToolButton(ToolBar1, row, "SpeedView");
    SpeedView->setText("1/4h.");
    SpeedView->setToolTip(U("Čtvrthodinová/hodinová regulace"));
    SpeedView->hide();
    row->addStretch();
    for (QToolButton* off : {PrintSetup, Print, SpeedSave, SpeedSend})
        off->setEnabled(false);

    const std::pair<QToolButton*, void (TArchivForm::*)()> actions[] = {
        {SpeedLines, &TArchivForm::SpeedLinesClick}, {SpeedStep, &TArchivForm::SpeedStepClick},
        {SpeedBar, &TArchivForm::SpeedBarClick},     {SpeedZoom, &TArchivForm::SpeedZoomClick},
        {SpeedCosFi, &TArchivForm::SpeedCosFiClick}, {SpeedOpen, &TArchivForm::SpeedOpenClick},
        {SpeedLeft, &TArchivForm::SpeedLeftClick},   {SpeedRight, &TArchivForm::SpeedRightClick}};
    // A structured binding is not captured by name (not every compiler allows it).
    for (const auto& [button, action] : actions)
        connect(button, &QToolButton::clicked, this, [this, handler = action] { (this->*handler)(); });
    // The bar spans the whole client width along the bottom edge and is ToolBarHeight (28) pixels
    // tall.
    ToolBar1->setGeometry(0, clientHeight_ - ToolBarHeight, clientWidth_, ToolBarHeight);
}

// Moves the bar on every resize, but the graph is only resized after Setup has called Init. For a
// 696 by 480 window the graph gets 693 by 449 (696 - 3 and 480 - 28 - 3).
void TArchivForm::resizeEvent(QResizeEvent*) {
    ToolBar1->setGeometry(0, height() - ToolBarHeight, width(), ToolBarHeight);
    // The graph fills the window at any size, restored as well as maximised.
    if (SetUpDone)
        Graph->Resize(width() - GraphMargin, height() - ToolBarHeight - GraphMargin);
}

// The height is 28 + 200 = 228 pixels; the width is whatever the bar's row needs for its buttons
// and gaps.
QSize TArchivForm::minimumSizeHint() const {
    return {ToolBar1->sizeHint().width(), ToolBarHeight + MinimumGraphHeight};
}

// The save, send and view buttons got their tool tips in CreateToolBar and are not listed here.
void TArchivForm::SetHints() {
    const std::pair<QToolButton*, const char*> hints[] = {
        {SpeedLines, "Spojnicový graf"},
        {SpeedStep, "Stupňový graf"},
        {SpeedBar, "Sloupcový graf"},
        {SpeedZoom, "Nastav časovou osu na celý den"},
        {SpeedCosFi, "Vypni/Zapni zobraz. Účiníku"},
        {SpeedOpen, "Otevři soubor se záznamy"},
        {SpeedLeft, "Posun o den dozadu"},
        {SpeedRight, "Posun o den dopředu"},
        {PrintSetup, "Nastav tisk"},
        {Print, "Tiskni"}};
    for (const auto& [button, hint] : hints)
        button->setToolTip(U(hint));
}

// Init must come before SetUpDone is set, because resizeEvent starts resizing the graph from then
// on. Upper series 1..4 are shown; any higher ones are hidden and captioned "Nepřiřazeno"; every
// lower series is hidden; and the view maps series k to input k-1. With Load false, Day is today
// but nothing is read until a later ShowDay.
void TArchivForm::Setup(bool Load) {
    Graph->Init(clientWidth_ - GraphMargin, clientHeight_ - ToolBarHeight - GraphMargin);
    SetUpDone = true;
    Graph->SetNumSeries(3);
    Graph->SetNumSeries2(6);
    for (int i = 1; i <= graph::UpperSeriesCount; ++i)
        Graph->Series[i].Visible = i <= ArchiveSeries;
    for (graph::TSet& s : Graph->LowerSeries)
        s.Visible = false;
    Graph->SetSingleGraf(true);
    Graph->SetYMax(2000);
    Graph->SetYMinUcinikKl(OsaKL / 100.0f);
    Graph->SetYMinUcinikZap(OsaZAP / 100.0f);
    Graph->AddView("ZEKO");
    for (int i = ArchiveSeries + 1; i <= graph::UpperSeriesCount; ++i)
        Graph->Captions[i] = "Nepřiřazeno";
    Graph->GraphDate = Today();
    Graph->Redraw();
    Graph->Invalidate();
    SpeedLines->setChecked(true);
    Day = Today();
    Graph->ViewWindow = this;
    Graph->SetUzivatelskeMaximum(1000);
    Graph->SetUkazatelMaxima(GraphDefaults.MaxChoice);
    View = TGraphView{};
    View.Name = "ZEKO";
    for (int i = 0; i < ArchiveSeries; ++i)
        View.InputMap[static_cast<size_t>(i)] = static_cast<uint16_t>(i);
    // The cursor only moves when today's records were read successfully.
    if (Load && ShowDay(Day))
        Graph->CursorToLastPoint();
    // The power-factor band and its button start switched on whatever Load was.
    Graph->SetKresliUcinik(true);
    SpeedCosFi->setChecked(true);
    SetHints();
}

// ReadRecordRange fills the lists before any series is cleared, so a read that throws reaches
// ShowDay with the graph unchanged. The range runs from 00:07:31 on Day to 00:07:30 on the next
// day. Records are paired by position: record j of every list is placed at the minute computed
// from record j of list 0, and a list shorter than list 0 just misses those points.
void TArchivForm::LoadDay() {
    TSeriesLists lists;
    ReadRecordRange(View, lists, ProgramDir(), Day + EncodeTime(0, 7, 31), Day + 1 + EncodeTime(0, 7, 30));
    for (int k = 1; k <= ArchiveSeries; ++k)
        Graph->Series[k].Clear();
    for (graph::TSet& s : Graph->LowerSeries)
        s.Clear();
    Graph->CosPhiSeries.Clear();
    // Both start at 0, so a day with only positive values leaves LowestValue at 0, and a day with
    // only negative values leaves the maxima at 0.
    SeriesMax.fill(0);
    LowestValue = 0;
    for (size_t j = 0; j < lists[0].size(); ++j) {
        const TChannelSample& first = lists[0][j];
        const int m = QuarterWindowStartMinute(first.Hour, first.Minute, first.Second);
        // An entry stays 0 when its list is too short at j, and the power factor is then computed
        // with that 0.
        std::array<double, ArchiveSeries> values{};
        for (int k = 1; k <= ArchiveSeries; ++k) {
            const TSampleList& list = lists[static_cast<size_t>(k - 1)];
            if (j >= list.size())
                continue;
            const double v = list[j].Value;
            values[static_cast<size_t>(k - 1)] = v;
            Graph->PutPoint(Graph->Series[k], m, v, false, true);
            // Non-finite values are still put into the series, but they do not count toward the
            // maxima or the lowest value.
            if (std::isfinite(v)) {
                SeriesMax[static_cast<size_t>(k - 1)] = std::max(SeriesMax[static_cast<size_t>(k - 1)], v);
                LowestValue = std::min(LowestValue, v);
            }
        }
        // A band point needs ComputeCosPhi and a status above 1 on list 0's record, and it is
        // computed from inputs 0, 1 and 2.
        if (ComputeCosPhi && first.Status > 1)
            Graph->PutPoint(Graph->CosPhiSeries, m, SignedCosPhi(values[0], values[1], values[2]), false, true);
    }
    Graph->CosPhiSeries.GapLimit = 17;
    for (int k = 1; k <= ArchiveSeries; ++k) {
        // Series 1..4 store their maxima in Maxima[5..8]; entries 1..3 are written further down
        // from TechMaximum and DefaultTechMaximum.
        Graph->Maxima[4 + k] = RoundedMaximum(SeriesMax[static_cast<size_t>(k - 1)]);
        Graph->Series[k].Sort();
        TakeChannelInfo(k);
    }
    // Truncates toward zero and keeps the result in -INT_MAX..0: a lowest value of -12.7 gives
    // -12, and a day with nothing negative gives 0.
    Graph->SetYZapMax(static_cast<int>(std::clamp(std::trunc(LowestValue), double(-INT_MAX), 0.0)));
    for (graph::TSet& s : Graph->LowerSeries) {
        s.Sort();
        s.GapLimit = 17;
    }
    Graph->BuildMaxMenu();
    Graph->GraphDate = Day;
    Graph->KresliSjednaneOdbery = false;
    Graph->Maxima[1] = TechMaximum;
    Graph->Maxima[2] = Graph->Maxima[3] = DefaultTechMaximum;
    // The header, the user maximum and the maximum choice are set again for every loaded day, so
    // changes made to these two settings in the graph do not carry over to the next day.
    FillGraphHeader();
    Graph->SetUzivatelskeMaximum(GraphDefaults.UserMax);
    Graph->SetUkazatelMaxima(GraphDefaults.MaxChoice);
}

// Series k describes input k-1. When Devices is missing or has no such input, the unit, decimals
// and caption keep their previous values and GapLimit stays 17. A unit code below 2 raises
// GapLimit to 65, but only while the power factor is not being computed.
void TArchivForm::TakeChannelInfo(int k) {
    graph::TSet& series = Graph->Series[k];
    series.GapLimit = 17;
    TVstupyInfo channel;
    if (Devices == nullptr || !Devices->FindById(k - 1, channel))
        return;
    Graph->Units[k] = MojeDB != nullptr ? MojeDB->EnergyUnit(channel.UnitCode) : "";
    Graph->Decimals[k] = channel.Decimals;
    Graph->Captions[k] = channel.ValueName;
    if (channel.UnitCode < 2 && !ComputeCosPhi)
        series.GapLimit = 65;
}

// Day must be set before LoadDay, which reads it. On failure the previous Day is put back and the
// error text is shown, and OnDayLoaded runs only after a successful load.
bool TArchivForm::ShowDay(TDateTime day) {
    const TDateTime shown = Day;
    Day = DateOf(day);
    try {
        LoadDay();
    } catch (const std::exception& e) {
        Day = shown;
        MessageDlg(e.what(), TMsgDlgType::mtError);
        return false;
    }
    if (OnDayLoaded)
        OnDayLoaded();
    return true;
}

// The title names the device of the view's first input when that input is found and has a
// non-empty name; otherwise it is the bare title. TechMaximum is clamped into 0..65535 to fit the
// 16-bit PrintTechMax, so 70000 prints as 65535 and -5 as 0.
void TArchivForm::FillGraphHeader() {
    TVstupyInfo first;
    const bool named = Devices != nullptr && Devices->FindById(View.InputMap[0], first) && !first.DeviceName.empty();
    Graph->HeaderTitle = named ? "Denní průběh - " + first.DeviceName : "Denní průběh";
    Graph->HeaderSubtitle = FormatDateTime("dddd", Day) + "  " + DateToStr(Day);
    Graph->HeaderConsumer = Velkoodber;
    Graph->HeaderPlace = OdberneMisto;
    Graph->HeaderRegulator = RegulatorText();
    Graph->HeaderVersion = ProgramVersion;
    Graph->PrintTechMax = static_cast<uint16_t>(std::clamp(TechMaximum, 0, 65535));
}

bool TArchivForm::PrintGraph(int Mode, bool ToPicture, const std::string& FileName) {
    // The identification may have come after the day was loaded.
    FillGraphHeader();
    return Graph->Print(Mode, Graph->Units[1], true, ToPicture, FileName);
}

// Each id is written as decimal text, which the date dialog parses back with NumberIn; slots equal
// to NoInput add nothing.
std::vector<std::string> TArchivForm::DialogInputs() const {
    std::vector<std::string> inputs;
    for (uint16_t input : View.InputMap)
        if (input != NoInput)
            inputs.push_back(std::to_string(input));
    return inputs;
}

void TArchivForm::HandleMessage(const TMessage& message) {
    if (message.Msg == WM_SHOW_ARCHIVE)
        WMShowArchive(message);
}

// Only LParam values up to 2 lead to a day being shown; anything higher gets the information
// message and the shown day stays. ShowDay drops any time of day that WParam carries.
void TArchivForm::WMShowArchive(const TMessage& message) {
    if (message.LParam > 2) {
        MessageDlg("Tento vstup není obsažen v žádném pohledu!", TMsgDlgType::mtInformation);
        return;
    }
    ShowDay(static_cast<TDateTime>(message.WParam));
}

void TArchivForm::SpeedLinesClick() { Graph->SetGrafStyl(graph::Line); }
void TArchivForm::SpeedStepClick() { Graph->SetGrafStyl(graph::Step); }
void TArchivForm::SpeedBarClick() { Graph->SetGrafStyl(graph::Bar); }

// 1440 minutes is 24 × 60, so this puts the whole day on the time axis.
void TArchivForm::SpeedZoomClick() {
    Graph->ViewStart = 0;
    Graph->ViewEnd = 1440;
    Graph->Redraw();
    Graph->Invalidate();
}

// Both branches leave single-graph mode on and flip the band; only the order of the two calls
// differs. The button's check is then taken from the graph's flag rather than from the click.
void TArchivForm::SpeedCosFiClick() {
    if (Graph->KresliUcinik) {
        Graph->SetKresliUcinik(false);
        Graph->SetSingleGraf(true);
    } else {
        Graph->SetSingleGraf(true);
        Graph->SetKresliUcinik(true);
    }
    SpeedCosFi->setChecked(Graph->KresliUcinik);
}

// Without a date dialog the click does nothing. InputList is set before ShowModal so that the
// marks, refreshed when the dialog appears, use this view's inputs; any result other than Ok keeps
// the shown day.
void TArchivForm::SpeedOpenClick() {
    if (KalendarForm == nullptr)
        return;
    KalendarForm->InputList = DialogInputs();
    if (KalendarForm->ShowModal() != ModalResults::Ok)
        return;
    const TMujKalendar& calendar = *KalendarForm->Kalendar;
    ShowDay(EncodeDate(calendar.Year(), calendar.Month(), calendar.Day()));
}

// Day holds whole days, so each step moves by one day; a day that cannot be read leaves the shown
// one in place.
void TArchivForm::SpeedLeftClick() { ShowDay(Day - 1); }
void TArchivForm::SpeedRightClick() { ShowDay(Day + 1); }

// The image starts in the window's grey so that areas no child paints match the screen; render
// then paints the window with its children, the graph and the tool bar.
QImage TArchivForm::Picture() {
    QImage image(size(), QImage::Format_RGB32);
    image.fill(QColor(0x80, 0x80, 0x80));
    QPainter painter(&image);
    render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

} // namespace zeko
