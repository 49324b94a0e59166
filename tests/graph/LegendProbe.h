#pragma once
// Reads the day graph's legend back from a recording canvas: the texts written in
// a legend box, each checked to stand whole inside it, and the texts under the
// graph, checked to stand apart.
#include "graph/FullOkno.h"
#include "RecordingCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace zeko::test {

class LegendProbe {
public:
    explicit LegendProbe(const graph::TFullOkno& graph) : graph_(graph) {}

    // The width of a text in the legend's font: Arial, bold but for the cursor
    // time and the date.
    int Width(const std::string& text, bool bold = true) {
        measure_.Font().Assign(graph_.Font());
        measure_.Font().SetName("Arial");
        measure_.Font().SetStyle(bold ? TFontStyles{fsBold} : TFontStyles{});
        return measure_.TextWidth(text);
    }

    // The texts written inside `box`, line by line from the left, each checked to
    // stand whole between the box's frame and the colour stripe at its right.
    std::vector<std::string> TextsWholeIn(const RecordingCanvas& rec, const TRect& box) {
        std::vector<RecordedText> inside;
        for (const RecordedText& t : rec.device.Texts()) {
            if (t.Y <= box.Top || t.Y >= box.Bottom || t.X >= box.Right || t.X + Width(t.Text) <= box.Left)
                continue;
            inside.push_back(t);
            EXPECT_GT(t.X, box.Left) << t.Text << " in " << testing::PrintToString(box);
            EXPECT_LE(t.X + Width(t.Text), box.Right - 1 - StripeWidth)
                << t.Text << " in " << testing::PrintToString(box);
        }
        std::sort(inside.begin(), inside.end(), [](const RecordedText& a, const RecordedText& b) {
            return std::pair(a.Y, a.X) < std::pair(b.Y, b.X);
        });
        std::vector<std::string> texts;
        for (const RecordedText& t : inside)
            texts.push_back(t.Text);
        return texts;
    }

    // The texts under the graph, from the left: the cursor time, "Reg.max: 0" and
    // the date, checked to stand apart and inside the graph.
    std::vector<std::string> BottomTextsApart(const RecordingCanvas& rec) {
        std::vector<RecordedText> bottom;
        for (const RecordedText& t : rec.device.Texts())
            if (t.Y > graph_.height() - 17)
                bottom.push_back(t);
        std::sort(bottom.begin(), bottom.end(), [](const auto& a, const auto& b) { return a.X < b.X; });
        std::vector<std::string> texts;
        int end = 0;
        for (const RecordedText& t : bottom) {
            EXPECT_LT(end, t.X) << t.Text;
            end = t.X + Width(t.Text, t.Text.rfind("Reg.max", 0) == 0);
            texts.push_back(t.Text);
        }
        EXPECT_LE(end, graph_.width());
        return texts;
    }

private:
    static constexpr int StripeWidth = 4;
    const graph::TFullOkno& graph_;
    TCanvas measure_;
};

} // namespace zeko::test
