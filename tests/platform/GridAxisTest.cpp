/*
 * Checks GridAxis, which keeps the sizes of the lines along one grid axis together with the count
 * of fixed lines, the first scrolled line and the current and anchor lines, and turns them into
 * pixel positions with a gap passed to each call. The first tests check hand-computed numbers on a
 * small axis. Walk then recomputes each answer by plain summing line by line and is compared with
 * the axis over many mixes of sizes, fixed lines, scroll positions, gaps and view sizes. The last
 * test checks that the positions follow every kind of size change on thousands of lines.
 */
#include "platform/GridAxis.h"

#include <gtest/gtest.h>

#include <string>

namespace zeko {
namespace {

// Reads the sizes back in index order, so a Move shows as a permutation of them.
std::vector<int> SizesOf(const GridAxis& a) {
    std::vector<int> sizes;
    for (int i = 0; i < a.Count(); ++i)
        sizes.push_back(a.Size(i));
    return sizes;
}

// One fixed line of 30, then 40 each; gaps of 1.
GridAxis Axis(int count) {
    // The default is set before Resize, so the new lines take 40; the axis starts with one fixed
    // line, which is why FixedExtent(1) is 30 plus a gap of 1.
    GridAxis a;
    a.defaultSize = 40;
    a.Resize(count);
    a.SetSize(0, 30);
    return a;
}

TEST(GridAxisTest, PlacesLinesAfterTheFixedOnesFromTheFirstShown) {
    GridAxis a = Axis(6);
    EXPECT_EQ(a.FixedExtent(1), 31);
    EXPECT_EQ(a.Start(2, 1), 31 + 41);
    a.first = 3;
    EXPECT_EQ(a.Start(3, 1), 31);
    EXPECT_EQ(a.Start(1, 1), 31 - 82);  // scrolled out: left of the fixed line's end
    EXPECT_TRUE(a.ScrolledOut(2));
    EXPECT_EQ(a.Find(10, 1, 200), 0);
    EXPECT_EQ(a.Find(31, 1, 200), 3);
    EXPECT_EQ(a.Find(71, 1, 200), 3);  // the gap belongs to the line before it
    EXPECT_EQ(a.Find(200, 1, 200), -1);
    EXPECT_EQ(a.Total(1), 31 + 5 * 41);
}

TEST(GridAxisTest, ScrollingLimitsAndVisibleCounts) {
    GridAxis a = Axis(6);
    EXPECT_EQ(a.MaxFirst(31 + 2 * 41, 1), 4);  // the last two lines fill the view
    EXPECT_EQ(a.MaxFirst(1000, 1), 1);
    EXPECT_EQ(a.VisibleCount(31 + 2 * 41 + 20, 1), 2);
    EXPECT_EQ(a.FirstShowing(5, 31 + 2 * 41, 1), 4);
    a.first = 4;
    EXPECT_EQ(a.FirstShowing(2, 31 + 2 * 41, 1), 2);
    EXPECT_EQ(a.FirstShowing(0, 31 + 2 * 41, 1), 4);  // fixed lines are always shown
}

TEST(GridAxisTest, BoundariesResizingAndMoves) {
    GridAxis a = Axis(4);
    EXPECT_EQ(a.BoundaryAt(27, 1, 300, 4), 0);
    EXPECT_EQ(a.BoundaryAt(34, 1, 300, 4), 0);
    EXPECT_EQ(a.BoundaryAt(50, 1, 300, 4), -1);
    a.current = a.anchor = 3;
    // Shrinking to two lines pulls current back to the last index, 1.
    a.Resize(2);
    EXPECT_EQ(a.current, 1);
    // Asking for 5 fixed lines on two lines gives 1, leaving one line to scroll, and first moves
    // along with it.
    a.SetFixed(5);
    EXPECT_EQ(a.fixed, 1);
    EXPECT_EQ(a.first, 1);
    a.Resize(4);
    for (int i = 1; i <= 3; ++i)
        a.SetSize(i, i);
    // Move takes the line out at the first index and puts it in at the second: {30, 1, 2, 3}
    // becomes {30, 2, 3, 1}, and moving a line onto itself changes nothing.
    a.Move(1, 3);
    EXPECT_EQ(SizesOf(a), (std::vector<int>{30, 2, 3, 1}));
    a.Move(3, 0);
    EXPECT_EQ(SizesOf(a), (std::vector<int>{1, 30, 2, 3}));
    a.Move(2, 2);
    EXPECT_EQ(SizesOf(a), (std::vector<int>{1, 30, 2, 3}));
    EXPECT_EQ(MovedIndex(1, 1, 3), 3);
    EXPECT_EQ(MovedIndex(2, 1, 3), 1);
    EXPECT_EQ(MovedIndex(0, 1, 3), 0);
    EXPECT_EQ(MovedIndex(1, 3, 1), 2);
}

// The answers line by line, as a walk over the lines gives them.
struct Walk {
    const GridAxis& a;
    int line;
    // The lines from `from` up to `to` with their gaps.
    int Sum(int from, int to) const {
        int sum = 0;
        for (int i = from; i < to; ++i)
            sum += a.Size(i) + line;
        return sum;
    }
    // The fixed extent covers at most Count lines, so an axis with fewer lines than fixed ones
    // still sums correctly.
    int FixedExtent() const { return Sum(0, std::min(a.fixed, a.Count())); }
    // For a scrolled line, one of the two sums is always zero: a line after first counts forward
    // from the fixed extent, and a line before first counts back, which gives a negative start.
    int Start(int index) const {
        if (index < a.fixed)
            return Sum(0, index);
        return FixedExtent() + Sum(a.first, index) - Sum(index, a.first);
    }
    // Only lines not scrolled out add to the running edge, and each line owns its gap, so a
    // position on a gap finds the line before it.
    int Find(int pos, int client) const {
        if (pos < 0 || pos >= client)
            return -1;
        int edge = 0;
        for (int i = 0; i < a.Count(); ++i)
            if (!a.ScrolledOut(i) && pos < (edge += a.Size(i) + line))
                return i;
        return -1;
    }
    int VisibleCount(int client) const {
        int n = 0;
        for (int i = a.first; i < a.Count() && Start(i) + a.Size(i) <= client; ++i)
            ++n;
        return n;
    }
    // Lines are taken from the end while they fit in the room left after the fixed lines. The last
    // line is always taken even if it is too big, and lines of size 0 with a gap of 0 cost nothing
    // and keep being taken until room runs out. The result is kept between fixed and Count - 1.
    int MaxFirst(int client) const {
        int room = client - FixedExtent();
        int start = a.Count();
        while (start > a.fixed) {
            const int s = a.Size(start - 1) + line;
            if (s > room && start < a.Count())
                break;
            room -= s;
            --start;
            if (room < 0)
                break;
        }
        return std::clamp(start, a.fixed, std::max(a.fixed, a.Count() - 1));
    }
    // A fixed or out-of-range index leaves the scroll as it is; a line above the view becomes the
    // first one; otherwise first moves forward until the line fits, without counting the gap after
    // it.
    int FirstShowing(int index, int client) const {
        if (index < a.fixed || index >= a.Count())
            return a.first;
        if (index < a.first)
            return index;
        int start = a.first;
        while (start < index && FixedExtent() + Sum(start, index) + a.Size(index) > client)
            ++start;
        return start;
    }
};

// Lines of every size, some of none, with and without fixed lines and gaps,
// scrolled anywhere: each answer is the walk's.
TEST(GridAxisTest, AnswersAsAWalkOverTheLinesDoes) {
    // Sizes of 0, sizes below and above the default, and a first of 13 on the last line exercise
    // empty lines, lines wider than the view and scrolling to the very end.
    const std::vector<int> sizes = {30, 0, 12, 40, 40, 0, 0, 7, 64, 1, 40, 22, 0, 15};
    for (int fixed : {0, 1, 2})
        for (int first : {fixed, fixed + 1, 5, 9, 13})
            for (int line : {0, 1, 3}) {
                GridAxis a(40);
                a.Resize(static_cast<int>(sizes.size()));
                for (size_t i = 0; i < sizes.size(); ++i)
                    a.SetSize(static_cast<int>(i), sizes[i]);
                a.SetFixed(fixed);
                a.first = first;
                const Walk walk{a, line};
                const std::string where = "fixed " + std::to_string(fixed) + ", first " + std::to_string(first) +
                                          ", gap " + std::to_string(line);
                // Start is also checked one past the last line, where it gives the end of the
                // axis.
                for (int i = 0; i <= a.Count(); ++i)
                    ASSERT_EQ(a.Start(i, line), walk.Start(i)) << where << ", line " << i;
                EXPECT_EQ(a.Total(line), walk.Sum(0, a.Count())) << where;
                EXPECT_EQ(a.FixedExtent(line), walk.FixedExtent()) << where;
                for (int client : {0, 25, 60, 100, 170, 400}) {
                    // Positions two pixels outside either end of the view must find no line, as
                    // Walk's bounds check does.
                    for (int pos = -2; pos <= client + 2; ++pos)
                        ASSERT_EQ(a.Find(pos, line, client), walk.Find(pos, client)) << where << ", at " << pos;
                    EXPECT_EQ(a.VisibleCount(client, line), walk.VisibleCount(client)) << where << ", " << client;
                    EXPECT_EQ(a.MaxFirst(client, line), walk.MaxFirst(client)) << where << ", " << client;
                    for (int i = 0; i < a.Count(); ++i)
                        ASSERT_EQ(a.FirstShowing(i, client, line), walk.FirstShowing(i, client))
                            << where << ", " << client << ", line " << i;
                }
            }
}

// The sums follow every change of the sizes: one size, the default for all, lines
// added, taken away and moved.
TEST(GridAxisTest, PlacesFollowEveryChangeOfTheSizes) {
    GridAxis a(10);
    a.Resize(5000);
    a.SetFixed(0);
    EXPECT_EQ(a.Start(4000, 1), 4000 * 11);
    a.SetSize(2, 110);
    EXPECT_EQ(a.Start(4000, 1), 4000 * 11 + 100);
    EXPECT_EQ(a.Find(4000 * 11 + 100, 1, 1 << 30), 4000);
    a.first = 3000;
    EXPECT_EQ(a.Start(3001, 1), 11);
    EXPECT_EQ(a.Find(11, 1, 500), 3001);
    a.Resize(6000);  // the new lines take the default
    EXPECT_EQ(a.Total(1), 6000 * 11 + 100);
    // The size 110 travels with the moved line, so the lines from 2 to 5998 are all 10 and the
    // distance is 5997 × 10.
    a.Move(2, 5999);
    EXPECT_EQ(a.Size(5999), 110);
    EXPECT_EQ(a.Start(5999, 0) - a.Start(2, 0), 5997 * 10);
    // After the shrink, the 110 line has moved past index 9, so ten lines of 10 remain; none of
    // them has a size of its own, so all ten follow the new default of 20.
    a.Resize(10);
    EXPECT_EQ(a.Total(0), 100);
    a.SetDefaultSize(20);
    EXPECT_EQ(a.Total(0), 200);
    a.SetSize(3, -5);  // no size below 0
    EXPECT_EQ(a.Total(0), 180);
}

} // namespace
} // namespace zeko
