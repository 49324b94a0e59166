// The archive's legend at the sizes its window can take, from the least one up:
// every caption, value and unit written whole inside its box, the texts under the
// graph apart from each other, and the cursor kept at its time when the legend
// column widens for another day.
#include "ArchiveFixture.h"
#include "LegendProbe.h"

#include <QApplication>

#include <algorithm>
#include <cmath>

#include <string>
#include <vector>

namespace zeko::graph {

using zeko::test::ArchiveTest;
using zeko::test::Date;

namespace {

class ArchiveLegend : public ArchiveTest {
protected:
    // A day of quarter hours: the active input up to five digits, the reactive
    // one outweighed by the supplied one in the evening, so that the power factor
    // is written with and without a sign.
    void AddDay() {
        for (int q = 0; q < 96; ++q) {
            const TDateTime at = Date(2024, 3, 5) + EncodeTime(0, 15, 0) + q / 96.0;
            const DateParts d = DecodeDate(at);
            const TimeParts t = DecodeTime(at);
            const auto active = static_cast<uint16_t>(q == PeakQuarter ? 65535 : 358 + q);
            const auto reactive = static_cast<uint16_t>(q < 60 ? 179 : 10);
            const auto supplied = static_cast<uint16_t>(q < 60 ? 0 : 215);
            Add(d.Year, d.Month, d.Day, t.Hour, t.Minute, 0, {active, reactive, supplied, 0});
        }
    }
    static constexpr int PeakQuarter = 40;
    // The archive shown with that day.
    TArchivForm& ShowTheDay() {
        AddDay();
        Save();
        TArchivForm& f = Open();
        EXPECT_TRUE(f.ShowDay(Date(2024, 3, 5)));
        f.show();
        return f;
    }

    // The archive resized as the user leaves it, its graph drawing on `rec`.
    void ResizeTo(TArchivForm& f, QSize size, test::RecordingCanvas& rec) {
        f.resize(size);
        QApplication::processEvents();
        ASSERT_EQ(Graph().width(), size.width() - TArchivForm::GraphMargin);
        Graph().BufferCanvas = &rec.canvas;
    }
};

} // namespace

TEST_F(ArchiveLegend, EveryLegendTextStandsWholeInItsBoxAtEverySizeOfTheWindow) {
    TArchivForm& f = ShowTheDay();
    test::LegendProbe probe(Graph());
    const QSize least = f.minimumSizeHint();
    // The least window, the tiles of 800 x 600 and 1024 x 768 screens, the design
    // size and the room of the default main window.
    const QSize sizes[] = {least, {396, 236}, {508, 316}, {TArchivForm::DesignWidth, TArchivForm::DesignHeight},
                           {1015, 680}};
    for (const QSize size : sizes) {
        SCOPED_TRACE(testing::PrintToString(size.width()) + " x " + testing::PrintToString(size.height()));
        test::RecordingCanvas rec(size.width(), size.height());
        ResizeTo(f, size, rec);
        // The widest value of each input, the power factor of either sign: the
        // cursor in the middle of a quarter hour, which a narrow graph gives a
        // few minutes to a pixel.
        for (const int quarter : {PeakQuarter, 70, 95}) {
            SCOPED_TRACE(quarter);
            rec.device.Clear();
            Graph().SetCursorMinute(7 + 15 * quarter + 7);
            ASSERT_EQ((Graph().XToMinute(Graph().CursorX) - 7) / 15, quarter);
            const bool supplied = quarter >= 60;
            const std::vector<std::vector<std::string>> expected = {
                {"Činný", quarter == PeakQuarter ? "65535" : std::to_string(358 + quarter), "kWh"},
                {"Jalový", supplied ? "10" : "179", "kVArh"},
                {"Jal.dodávka", supplied ? "215" : "0", "kVArh"}};
            for (int i = 1; i <= 3; ++i)
                EXPECT_EQ(probe.TextsWholeIn(rec, Graph().SeriesBoxes[i]), expected[static_cast<size_t>(i - 1)]) << i;
            const std::vector<std::string> cosPhi = probe.TextsWholeIn(rec, Graph().CosPhiBox);
            ASSERT_EQ(cosPhi.size(), 2u);
            EXPECT_EQ(cosPhi[0], "Cos fi:");
            EXPECT_EQ(cosPhi[1].front() == '-', supplied) << cosPhi[1];
            const std::vector<std::string> bottom = probe.BottomTextsApart(rec);
            ASSERT_EQ(bottom.size(), 3u);
            EXPECT_EQ(bottom[1], "Reg.max: 0");
        }
        Graph().BufferCanvas = &Graph().Buffer.Canvas();
        Graph().RedrawAll();
        KeepPicture(f.Picture(), "archiv-" + std::to_string(size.width()));
    }
}

// The relative luminance of a colour and the contrast of two, as the guidelines
// for the legibility of text reckon them (from 1 to 21).
double Luminance(const QColor& c) {
    auto linear = [](int channel) {
        const double v = channel / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.red()) + 0.7152 * linear(c.green()) + 0.0722 * linear(c.blue());
}
double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A capacitive power factor is written in a dark green, which reads on the grey of
// the box as the band's pure green does not; an inductive one keeps the band's red.
// The inputs' values keep their lines' colours, the supplied reactive power's
// pure green among them.
TEST_F(ArchiveLegend, ACapacitivePowerFactorReadsOnTheGreyBox) {
    TArchivForm& f = ShowTheDay();
    const QSize size(TArchivForm::DesignWidth, TArchivForm::DesignHeight);
    test::RecordingCanvas rec(size.width(), size.height());
    ResizeTo(f, size, rec);
    const QColor box = ToQColor(Graph().BoxColor);
    auto valueIn = [&](const TRect& area, const std::string& caption) {
        for (const test::RecordedText& t : rec.device.Texts())
            if (t.Y > area.Top && t.Y < area.Bottom && t.X > area.Left && t.X < area.Right && t.Text != caption &&
                t.Text.find_first_of("0123456789") != std::string::npos)
                return t;
        ADD_FAILURE() << "no value in " << caption;
        return test::RecordedText{};
    };
    for (const int quarter : {30, 70}) {
        SCOPED_TRACE(quarter);
        rec.device.Clear();
        Graph().SetCursorMinute(7 + 15 * quarter + 7);
        const test::RecordedText cosPhi = valueIn(Graph().CosPhiBox, "Cos fi:");
        const bool capacitive = cosPhi.Text.front() == '-';
        EXPECT_EQ(capacitive, quarter >= 60);
        EXPECT_EQ(cosPhi.Colour, capacitive ? QColor(0, 80, 0) : ToQColor(Graph().CosPhiSeries.Color));
        if (capacitive) {
            EXPECT_GE(Contrast(cosPhi.Colour, box), 3.0);
            EXPECT_LT(Contrast(ToQColor(clLime), box), 3.0);  // the band's own green
        }
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(valueIn(Graph().SeriesBoxes[i], Graph().Captions[i]).Colour, ToQColor(Graph().Series[i].Color))
                << i;
    }
}

// A day whose values need a wider legend column than the day before narrows the
// plot; the cursor stays at its time.
TEST_F(ArchiveLegend, AWiderLegendKeepsTheCursorAtItsTime) {
    AddDay();
    Add(2024, 3, 4, 10, 15, 0, {358, 179, 0, 0});
    Save();
    TArchivForm& f = Open();
    f.show();
    f.resize(396, 236);
    QApplication::processEvents();
    ASSERT_TRUE(f.ShowDay(Date(2024, 3, 4)));
    Graph().SetCursorMinute(607);
    const int graphWidth = Graph().GraphWidth;
    const int minute = Graph().XToMinute(Graph().CursorX);
    ASSERT_TRUE(f.ShowDay(Date(2024, 3, 5)));  // up to 65535
    EXPECT_LT(Graph().GraphWidth, graphWidth);
    EXPECT_NEAR(Graph().XToMinute(Graph().CursorX), minute, 4);
    ASSERT_TRUE(f.ShowDay(Date(2024, 3, 4)));
    EXPECT_EQ(Graph().GraphWidth, graphWidth);
    EXPECT_NEAR(Graph().XToMinute(Graph().CursorX), minute, 4);
}

} // namespace zeko::graph
