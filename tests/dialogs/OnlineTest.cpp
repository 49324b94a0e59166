#include "dialogs/online.h"

#include "dialogs/OnlineBackground.h"
#include "dialogs/OnlineLayout.h"

#include "core/ProgramGlobals.h"
#include "platform/FormatSettings.h"
#include "support/MessageRecorder.h"
#include "support/QtApp.h"

#include "platform/Notifier.h"

#include <QLabel>
#include <QPainter>

#include <filesystem>

#include <gtest/gtest.h>

#include <cmath>

using namespace zeko;

namespace {

std::string Text(const QLabel* label) { return label->text().toStdString(); }

TOnlineValues FourOutputs() {
    TOnlineValues v;
    v.CosPhi = 0.98765;
    v.ActivePower = 120.9;
    v.ReactivePower = -12.7;
    v.OutputCount = 4;
    v.OutputTypes = 0b1100;     // C, C, L, L
    v.OutputStates = 0b0101;    // on, off, on, off; fault bit (4) clear
    v.OutputValues = {255, 100, 378, 50};
    v.FaultOutput = 1;
    v.TimeToRegulation = 0xFFFF;
    v.BandWord = 1;
    v.RegulationState = 24;
    v.RecordTime = 754;  // 12:34
    v.RegulatorNow = EncodeDate(2024, 3, 5) + EncodeTime(14, 3, 9);
    v.PcNow = EncodeDate(2024, 3, 5) + EncodeTime(14, 3, 10);
    return v;
}

struct CommaLocale {
    char saved = FormatSettings().DecimalSeparator;
    CommaLocale() { FormatSettings().DecimalSeparator = ','; }
    ~CommaLocale() { FormatSettings().DecimalSeparator = saved; }
};

} // namespace

TEST(OnlineForm, ShowsTheValuesOfTheLiveWindowAsTheRegulatorGivesThem) {
    test::QtApp();
    CommaLocale comma;
    TOnlineForm form;
    EXPECT_TRUE(OnlineOpen);
    form.Refresh(FourOutputs());
    EXPECT_EQ(Text(form.Lbl_CosFi), "0.987");
    EXPECT_EQ(Text(form.Lbl_CinnyVykon), "120");
    EXPECT_EQ(Text(form.Lbl_IndukcniVykon), "0");
    EXPECT_EQ(Text(form.Lbl_KapacitniVykon), "12");
    EXPECT_EQ(Text(form.Lbl_Vystupy), "CcLlp");
    EXPECT_EQ(Text(form.Lbl_PripojenaKapacita), "25");   // output 1: 25.5
    EXPECT_EQ(Text(form.Lbl_PripojenaIndukcnost), "37");  // output 3: 37.8
    EXPECT_EQ(Text(form.Lbl_CasDoRegulace), "----");
    EXPECT_EQ(Text(form.Lbl_PasmoRegulace), "2");
    EXPECT_EQ(Text(form.Lbl_ZnakRegulace), " Kap");
    EXPECT_EQ(Text(form.Lbl_AktCasZaznamu), "12:34");
    EXPECT_EQ(Text(form.Lbl_AktDTRegulatoru), "05.03.2024 14:03:09");
}

TEST(OnlineForm, FaultLetterOnlyWhenTheFaultOutputIsInUseAndUnknownStateKeepsItsText) {
    test::QtApp();
    TOnlineForm form;
    TOnlineValues v = FourOutputs();
    v.OutputStates = 0b10000;  // only the fault bit
    form.Refresh(v);
    EXPECT_EQ(Text(form.Lbl_Vystupy), "ccllP");
    v.FaultOutput = 0;
    v.RegulationState = 7;
    v.TimeToRegulation = 42;
    v.BandWord = 0;
    v.ReactivePower = 3.9;
    form.Refresh(v);
    EXPECT_EQ(Text(form.Lbl_Vystupy), "ccll");
    EXPECT_EQ(Text(form.Lbl_ZnakRegulace), " Kap");
    EXPECT_EQ(Text(form.Lbl_CasDoRegulace), "42");
    EXPECT_EQ(Text(form.Lbl_PasmoRegulace), "1");
    EXPECT_EQ(Text(form.Lbl_IndukcniVykon), "3");
    EXPECT_EQ(Text(form.Lbl_KapacitniVykon), "0");
    for (const auto& [code, text] : std::vector<std::pair<uint8_t, std::string>>{
             {0, "    "}, {6, "XXXX"}, {12, " Reg"}, {18, " Ind"}, {30, "-Kap"}, {36, "! P-"}}) {
        v.RegulationState = code;
        form.Refresh(v);
        EXPECT_EQ(Text(form.Lbl_ZnakRegulace), text);
    }
}

TEST(OnlineForm, ABadReadingShowsItsBlocksMessageOnceAndTheOtherBlocksGoOn) {
    test::QtApp();
    ScopedLoggingNotifier notifier;
    TOnlineForm form;
    form.Refresh(FourOutputs());
    TOnlineValues bad = FourOutputs();
    bad.ActivePower = std::nan("");
    bad.OutputCount = 40;
    bad.RecordTime = 61;
    bad.RegulatorNow = 1e9;  // no date of the calendar
    form.Refresh(bad);
    form.Refresh(bad);
    ASSERT_EQ(notifier.Count(), 2u);
    EXPECT_EQ(notifier.Messages()[0].Text, "chyba pri vypoctu vykonu");
    EXPECT_EQ(notifier.Messages()[1].Text, "chyba pri vypoctu vystupu");
    EXPECT_EQ(Text(form.Lbl_CinnyVykon), "120");  // kept
    EXPECT_EQ(Text(form.Lbl_Vystupy), "CcLlp");
    // Without the outputs the connected powers keep what they showed.
    EXPECT_EQ(Text(form.Lbl_PripojenaKapacita), "25");
    EXPECT_EQ(Text(form.Lbl_PripojenaIndukcnost), "37");
    EXPECT_EQ(Text(form.Lbl_AktCasZaznamu), "01:01");
    EXPECT_EQ(Text(form.Lbl_AktDTRegulatoru), "");
    EXPECT_EQ(Text(form.Lbl_AktDTPC), "05.03.2024 14:03:10");
    form.Refresh(FourOutputs());
    form.Refresh(bad);  // failing again after a good reading: said again
    EXPECT_EQ(notifier.Count(), 4u);
}

TEST(OnlineForm, RedrawsOnItsMessageAndClearsTheOpenFlagWhenGone) {
    test::QtApp();
    {
        TOnlineForm form;
        int reads = 0;
        form.Source = [&] {
            ++reads;
            return FourOutputs();
        };
        ASSERT_EQ(FindWindowByClass("TOnlineForm"), &form);
        SendMessageTo(&form, 1424, 0, 0);
        EXPECT_EQ(reads, 1);
        EXPECT_EQ(Text(form.Lbl_CosFi), "0.987");
        EXPECT_EQ(form.Picture().width(), TOnlineForm::PictureWidth);
        EXPECT_EQ(form.Picture().height(), TOnlineForm::PictureHeight);
    }
    EXPECT_FALSE(OnlineOpen);
}

TEST(OnlineForm, CosPhiTextTruncatesToThreeDecimals) {
    EXPECT_EQ(CosPhiText(1.0), "1.000");
    EXPECT_EQ(CosPhiText(-0.96873), "-0.968");
    EXPECT_EQ(CosPhiText(0.9999), "0.999");
}

namespace {

// The longest and lowest texts each value can take: sixteen outputs and the fault
// output, negative powers of five digits, the regulation texts with a descender.
std::vector<TOnlineValues> ExtremeValues() {
    std::vector<TOnlineValues> all;
    TOnlineValues v = FourOutputs();
    v.CosPhi = -0.999;
    v.ActivePower = -99999;
    v.ReactivePower = -99999;
    v.OutputCount = 16;
    v.OutputTypes = 0xAAAA;
    v.OutputStates = 0x5555;
    v.OutputValues.fill(65535);
    v.TimeToRegulation = 65534;
    v.RegulationState = 12;  // " Reg"
    v.RecordTime = 3599;
    v.RegulatorNow = EncodeDate(2099, 12, 28) + EncodeTime(23, 58, 58);
    v.PcNow = v.RegulatorNow;
    all.push_back(v);
    v.ReactivePower = 99999;
    v.OutputStates = 0xFFFF;
    v.OutputTypes = 0;
    v.CosPhi = 1;
    for (uint8_t state : {6, 18, 24, 30, 36}) {
        v.RegulationState = state;
        all.push_back(v);
    }
    return all;
}

// The label's text drawn again without a clip where the label draws it: what
// lies outside the label's text room, and the box of the glyphs in the window.
struct LabelText {
    int PixelsOutsideRoom = 0;
    bool SameAsLabel = true;
    QRect Glyphs;
};
LabelText Measure(QLabel* label) {
    constexpr int pad = 40;
    QImage drawn(label->size(), QImage::Format_RGB32);
    drawn.fill(Qt::white);
    label->render(&drawn);
    QImage whole(label->width() + 2 * pad, label->height() + 2 * pad, QImage::Format_RGB32);
    whole.fill(Qt::white);
    const QRect room = LabelTextRoom(label).translated(pad, pad);
    {
        QPainter p(&whole);
        p.setFont(label->font());
        p.setPen(label->palette().color(QPalette::WindowText));
        p.drawText(room, static_cast<int>(label->alignment()) | Qt::TextDontClip, label->text());
    }
    LabelText t;
    for (int y = 0; y < whole.height(); ++y)
        for (int x = 0; x < whole.width(); ++x) {
            const bool ink = whole.pixel(x, y) != QColor(Qt::white).rgb();
            if (ink && !room.contains(x, y))
                ++t.PixelsOutsideRoom;
            if (ink)
                t.Glyphs |= QRect(x, y, 1, 1);
            const QPoint inLabel(x - pad, y - pad);
            if (drawn.rect().contains(inLabel) && drawn.pixel(inLabel) != whole.pixel(x, y))
                t.SameAsLabel = false;
        }
    t.Glyphs.translate(label->pos() - QPoint(pad, pad));
    return t;
}

} // namespace

// The box the picture draws under value label i, where the window shows it.
QRect BoxInWindow(const TOnlineForm& form, size_t i) {
    return online::ValueBox(i).translated(online::InWindow({0, 0}, form.size()));
}

// The lowest row of the label's ink, in the window.
int InkBottom(QLabel* label) { return Measure(label).Glyphs.bottom(); }

// Every label shows its text whole; every value stays inside the box the picture
// draws for it, clear of its frame line, with the longest texts the values can take;
// no caption runs into a value box.
TEST(OnlineForm, EveryTextShowsWholeAndEveryValueInsideItsBox) {
    test::QtApp();
    TOnlineForm form;
    constexpr int clear = 2;  // pixels of the box's colour around a value, at least
    for (QLabel* label : form.findChildren<QLabel*>()) {
        if (!label->objectName().startsWith("Lbl_")) {
            const LabelText t = Measure(label);
            EXPECT_EQ(t.PixelsOutsideRoom, 0) << label->text().toStdString();
            EXPECT_TRUE(t.SameAsLabel) << label->text().toStdString();
            for (size_t i = 0; i < online::ValueLabels.size(); ++i)
                EXPECT_FALSE(t.Glyphs.adjusted(-3, -3, 3, 3).intersects(BoxInWindow(form, i)))
                    << label->text().toStdString() << " at " << online::ValueLabels[i].Text;
        }
    }
    const std::string folder = ZEKO_ARTEFACT_DIR;
    std::filesystem::create_directories(folder);
    int picture = 0;
    for (const TOnlineValues& values : ExtremeValues()) {
        form.Refresh(values);
        if (picture < 2) {
            EXPECT_TRUE(form.grab().save(QString::fromStdString(folder + "/online-" + std::to_string(++picture) + ".png")));
        }
        for (size_t i = 0; i < online::ValueLabels.size(); ++i) {
            auto* label = form.findChild<QLabel*>(online::ValueLabels[i].Text);
            ASSERT_NE(label, nullptr) << online::ValueLabels[i].Text;
            const std::string what = label->objectName().toStdString() + " \"" + Text(label) + "\"";
            const LabelText t = Measure(label);
            EXPECT_EQ(t.PixelsOutsideRoom, 0) << what;
            EXPECT_TRUE(t.SameAsLabel) << what;
            const int in = 1 + clear;
            EXPECT_TRUE(BoxInWindow(form, i).adjusted(in, in, -in, -in).contains(t.Glyphs)) << what;
        }
        // The two clocks, one above the other, alike.
        EXPECT_EQ(form.Lbl_AktDTRegulatoru->font().pixelSize(), form.Lbl_AktDTPC->font().pixelSize());
    }
}

// The phi after "Cos" stands on the same line as the word.
TEST(OnlineForm, ThePhiStandsOnTheLineOfCos) {
    test::QtApp();
    TOnlineForm form;
    QLabel* cos = nullptr;
    for (QLabel* label : form.findChildren<QLabel*>())
        if (label->text() == "Cos")
            cos = label;
    ASSERT_NE(cos, nullptr);
    // Letters that end on the line: the line's place does not depend on the text.
    cos->setText("H");
    form.Label2->setText(":");
    EXPECT_EQ(InkBottom(form.Label2), InkBottom(cos));
}

// The two clocks' boxes stand apart, the panel between them, and "REG:" and "PC:"
// stand in the middle of the height of their boxes, at every size of the window.
TEST(OnlineForm, TheClocksBoxesStandApartWithTheirCaptionsInTheirMiddle) {
    test::QtApp();
    TOnlineForm form;
    form.Refresh(FourOutputs());
    for (const QSize size : {online::SmallestWindow(), QSize(958, 706)}) {
        SCOPED_TRACE(testing::PrintToString(size.width()));
        form.resize(size);
        const QImage shown = form.grab().toImage();
        const QRect reg = BoxInWindow(form, online::RegulatorClock), pc = BoxInWindow(form, online::PcClock);
        EXPECT_LT(reg.bottom() + 1, pc.top());
        // Down from inside the one box to inside the other: two frame lines, with
        // the panel between them.
        for (const int x : {reg.left() + 4, reg.center().x(), reg.right() - 4}) {
            int lines = 0;
            bool onLine = false;
            for (int y = reg.bottom() - 1; y <= pc.top() + 1; ++y) {
                const QColor c = shown.pixelColor(x, y);
                const bool dark = c.red() + c.green() + c.blue() < 450;
                lines += dark && !onLine;
                onLine = dark;
            }
            EXPECT_EQ(lines, 2) << x;
        }
        for (const QString& caption : {QString("REG:"), QString("PC:")}) {
            QLabel* label = nullptr;
            for (QLabel* l : form.findChildren<QLabel*>())
                if (l->text() == caption)
                    label = l;
            ASSERT_NE(label, nullptr);
            const QRect box = caption == "REG:" ? reg : pc;
            const QRect ink = Measure(label).Glyphs;
            EXPECT_LE(std::abs((ink.top() + ink.bottom()) - (box.top() + box.bottom())), 2)
                << caption.toStdString() << " ink " << ink.top() << ".." << ink.bottom() << " box " << box.top()
                << ".." << box.bottom();
        }
    }
}

// While the regulator does not answer the values stay, in grey, under a notice of
// when they were read (the PC clock alone stays current); the next reading shows
// them as current again. With nothing read yet, the notice alone shows.
TEST(OnlineForm, OldValuesAreGreyUnderANoticeOfWhenTheyWereRead) {
    test::QtApp();
    TOnlineForm form;
    const QColor black(Qt::black);
    const auto colour = [](const QLabel* label) { return label->palette().color(QPalette::WindowText); };
    form.Refresh(FourOutputs());
    EXPECT_TRUE(form.Lbl_StareHodnoty->isHidden());
    const std::string current = form.ValuesText();

    TOnlineValues old = FourOutputs();
    old.Old = true;
    old.ReadAt = EncodeDate(2024, 3, 5) + EncodeTime(14, 2, 58);
    old.PcNow = EncodeDate(2024, 3, 5) + EncodeTime(14, 3, 40);
    form.Refresh(old);
    EXPECT_FALSE(form.Lbl_StareHodnoty->isHidden());
    EXPECT_EQ(Text(form.Lbl_StareHodnoty), "Regulátor neodpovídá. Poslední hodnoty z 05.03.2024 14:02:58");
    EXPECT_EQ(form.ValuesText(), current + "|" + Text(form.Lbl_StareHodnoty));
    for (const QLabel* label : {form.Lbl_CosFi, form.Lbl_CinnyVykon, form.Lbl_Vystupy, form.Lbl_ZnakRegulace,
                                form.Lbl_AktCasZaznamu, form.Lbl_AktDTRegulatoru})
        EXPECT_NE(colour(label), black) << label->objectName().toStdString();
    EXPECT_EQ(colour(form.Lbl_AktDTPC), black);
    EXPECT_EQ(Text(form.Lbl_AktDTPC), "05.03.2024 14:03:40");
    const LabelText notice = Measure(form.Lbl_StareHodnoty);
    EXPECT_EQ(notice.PixelsOutsideRoom, 0);  // (it draws its own background and frame)
    // Under the panel of the values, clear of every label.
    for (const QLabel* label : form.findChildren<QLabel*>()) {
        if (label == form.Lbl_StareHodnoty)
            continue;
        EXPECT_FALSE(label->geometry().intersects(form.Lbl_StareHodnoty->geometry()))
            << label->objectName().toStdString();
    }
    const std::string folder = ZEKO_ARTEFACT_DIR;
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(form.grab().save(QString::fromStdString(folder + "/online-old.png")));
    // Old because the serial port went away (a USB adapter pulled out).
    old.PortLost = true;
    form.Refresh(old);
    EXPECT_EQ(Text(form.Lbl_StareHodnoty), "Sériový port je odpojen. Poslední hodnoty z 05.03.2024 14:02:58");
    EXPECT_EQ(Measure(form.Lbl_StareHodnoty).PixelsOutsideRoom, 0);
    EXPECT_TRUE(form.grab().save(QString::fromStdString(folder + "/online-port-lost.png")));

    form.Refresh(FourOutputs());
    EXPECT_TRUE(form.Lbl_StareHodnoty->isHidden());
    EXPECT_EQ(colour(form.Lbl_CosFi), black);
    EXPECT_EQ(form.ValuesText(), current);

    TOnlineForm fresh;
    TOnlineValues none;
    none.Old = true;
    fresh.Refresh(none);
    EXPECT_EQ(Text(fresh.Lbl_StareHodnoty), "Regulátor neodpovídá.");
    EXPECT_EQ(Text(fresh.Lbl_CosFi), "");
    EXPECT_EQ(Text(fresh.Lbl_Vystupy), "");
}

// The picture fills the window at any size: the panel as it is, centred, with
// every value label over its box; the stripes at the top and the bottom edge; the
// gradient between them, alike at the left and the right edge. Smaller than the
// panel and the stripes the window does not go.
TEST(OnlineForm, ThePictureFillsTheWindowWithABoxUnderEveryValueLabel) {
    test::QtApp();
    const QColor display(214, 228, 204);
    auto near = [](const QColor& c, const QColor& colour) {
        return std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                   std::abs(c.blue() - colour.blue()) < 30;
    };
    TOnlineForm form;
    const QImage& picture = form.Picture();
    ASSERT_EQ(picture.size(), QSize(TOnlineForm::PictureWidth, TOnlineForm::PictureHeight));
    const QColor stripe = picture.pixelColor(500, picture.height() - 1);
    EXPECT_EQ(form.minimumSizeHint(), online::SmallestWindow());
    // The maximised window of an 800 x 600 screen has room for it.
    EXPECT_LE(form.minimumSizeHint().width(), 780);
    EXPECT_LE(form.minimumSizeHint().height(), 470);
    const std::string folder = ZEKO_ARTEFACT_DIR;
    std::filesystem::create_directories(folder);
    for (const QSize size : {online::SmallestWindow(), QSize(792, 470), QSize(958, 706), QSize(1276, 880)}) {
        SCOPED_TRACE(testing::PrintToString(size.width()) + " x " + testing::PrintToString(size.height()));
        form.resize(size);
        const QImage shown = form.grab().toImage();
        ASSERT_EQ(shown.size(), size);
        const QString name = QString("online-%1x%2.png").arg(size.width()).arg(size.height());
        EXPECT_TRUE(shown.save(QString::fromStdString(folder) + "/" + name));
        for (const int x : {0, size.width() / 2, size.width() - 1}) {
            EXPECT_TRUE(near(shown.pixelColor(x, 0), stripe)) << x;
            EXPECT_TRUE(near(shown.pixelColor(x, size.height() - 1), stripe)) << x;
        }
        for (int y = 0; y < size.height(); y += 7)
            EXPECT_TRUE(near(shown.pixelColor(size.width() - 1, y), shown.pixelColor(0, y))) << y;
        // The panel whole and centred.
        const QPoint panel = online::InWindow(online::PanelRect.topLeft(), size);
        EXPECT_GE(panel.x(), 0);
        EXPECT_LE(panel.x() + online::PanelRect.width(), size.width());
        EXPECT_LE(std::abs(panel.x() - (size.width() - (panel.x() + online::PanelRect.width()))), 1);
        for (size_t i = 0; i < online::ValueLabels.size(); ++i) {
            const auto* label = form.findChild<QLabel*>(online::ValueLabels[i].Text);
            ASSERT_NE(label, nullptr);
            const QRect box = online::ValueBox(i).translated(label->pos() - online::ValueLabels[i].Rect().topLeft());
            const std::string name = online::ValueLabels[i].Text;
            const int middle = box.center().y();
            EXPECT_TRUE(near(shown.pixelColor(box.left() + 4, middle), display)) << name;
            EXPECT_TRUE(near(shown.pixelColor(box.right() - 4, middle), display)) << name;
            EXPECT_FALSE(near(shown.pixelColor(box.left() - 3, middle), display)) << name;
            EXPECT_FALSE(near(shown.pixelColor(box.right() + 3, middle), display)) << name;
        }
    }
}
