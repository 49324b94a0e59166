// Where "Dlaždice" puts the child windows: the usual columns while the least sizes
// allow them, else other columns in the children's order, else as many children as
// fit, the ones nearest the front kept; never a tile smaller than its child's least
// size.
#include "platform/qt/MdiTiling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace zeko {
namespace {

// The live values, three tables and the archive, in this order from the front, as
// the program's windows need them at least (with their frames).
const QSize Online(598, 461), Table(120, 96), Archive(324, 256);

// The tiles lie in the room without overlapping and fill it, each at least as large
// as its child needs; answers the children tiled.
std::set<int> ExpectSoundTiles(QSize room, const std::vector<QSize>& least, const std::vector<TTile>& tiles) {
    std::set<int> tiled;
    int covered = 0;
    for (const TTile& tile : tiles) {
        SCOPED_TRACE(tile.Child);
        EXPECT_TRUE(tiled.insert(tile.Child).second);
        EXPECT_TRUE(QRect(QPoint(), room).contains(tile.Geometry)) << testing::PrintToString(tile.Geometry);
        EXPECT_GE(tile.Geometry.width(), least[static_cast<size_t>(tile.Child)].width());
        EXPECT_GE(tile.Geometry.height(), least[static_cast<size_t>(tile.Child)].height());
        for (const TTile& other : tiles)
            if (other.Child != tile.Child) {
                EXPECT_FALSE(tile.Geometry.intersects(other.Geometry)) << other.Child;
            }
        covered += tile.Geometry.width() * tile.Geometry.height();
    }
    EXPECT_EQ(covered, room.width() * room.height());
    return tiled;
}

// The tiles' left edges from the left, a column each, and how many tiles each holds.
std::vector<int> RowsPerColumn(const std::vector<TTile>& tiles) {
    std::vector<int> lefts;
    for (const TTile& tile : tiles)
        lefts.push_back(tile.Geometry.left());
    std::vector<int> columns = lefts;
    std::sort(columns.begin(), columns.end());
    columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
    std::vector<int> rows;
    for (const int left : columns)
        rows.push_back(static_cast<int>(std::count(lefts.begin(), lefts.end(), left)));
    return rows;
}

// Children that need little share the room in about as many rows as columns, the
// first columns a row more, the room's width and height divided evenly.
TEST(MdiTiling, SmallChildrenTileAsUsual) {
    const QSize room(1023, 694);
    for (int n = 1; n <= 7; ++n) {
        SCOPED_TRACE(n);
        const std::vector<QSize> least(static_cast<size_t>(n), Table);
        const std::vector<TTile> tiles = PlanTiles(room, least);
        ExpectSoundTiles(room, least, tiles);
        const int columns = static_cast<int>(std::ceil(std::sqrt(n)));
        int index = 0;
        for (int column = 0; column < columns; ++column) {
            const int rows = n / columns + (column < n % columns ? 1 : 0);
            for (int row = 0; row < rows; ++row, ++index) {
                const TTile& tile = tiles[static_cast<size_t>(index)];
                EXPECT_EQ(tile.Child, index);
                const int left = room.width() * column / columns, top = room.height() * row / rows;
                EXPECT_EQ(tile.Geometry, QRect(left, top, room.width() * (column + 1) / columns - left,
                                               room.height() * (row + 1) / rows - top));
            }
        }
    }
}

// A wide child's column is as wide as it needs, the others share the rest evenly;
// where the usual columns cannot hold the children, fewer columns do.
TEST(MdiTiling, AColumnIsAsWideAsItsWidestChildNeedsAndFewerColumnsTakeWhatMoreCannot) {
    const std::vector<QSize> least = {Online, Table, Table, Table, Archive};
    const struct {
        QSize room;
        std::vector<int> rows;
    } cases[] = {
        {{1276, 947}, {2, 2, 1}},  // the usual three columns
        {{1023, 694}, {3, 2}},     // three columns would need 1042 pixels
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.room.width());
        const std::vector<TTile> tiles = PlanTiles(c.room, least);
        EXPECT_EQ(ExpectSoundTiles(c.room, least, tiles).size(), least.size());
        EXPECT_EQ(RowsPerColumn(tiles), c.rows);
        EXPECT_EQ(tiles.front().Child, 0);
        EXPECT_EQ(tiles.front().Geometry.topLeft(), QPoint(0, 0));
        EXPECT_EQ(tiles.front().Geometry.width(), Online.width());
    }
    // The other columns share the rest evenly.
    const std::vector<TTile> tiles = PlanTiles({1276, 947}, least);
    EXPECT_EQ(tiles[2].Geometry.width(), (1276 - Online.width()) / 2);
    EXPECT_EQ(tiles[4].Geometry.width(), 1276 - Online.width() - (1276 - Online.width()) / 2);
}

// The live values and the archive do not fit beside or above each other: the one
// nearer the front is tiled with the tables, the other left out.
TEST(MdiTiling, AChildTheRoomCannotHoldBesideTheOthersIsLeftOutTheFrontOnesKept) {
    const QSize room(800, 527);
    const struct {
        std::vector<QSize> least;
        int leftOut;
    } cases[] = {
        {{Online, Table, Table, Table, Archive}, 4},
        {{Archive, Table, Online, Table, Table}, 2},
        {{Table, Online, Table, Archive, Table}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.leftOut);
        const std::set<int> tiled = ExpectSoundTiles(room, c.least, PlanTiles(room, c.least));
        EXPECT_EQ(tiled.size(), c.least.size() - 1);
        EXPECT_EQ(tiled.count(c.leftOut), 0u);
    }
}

// An area too small for any child at its least size: all share it as usual.
TEST(MdiTiling, AnAreaThatHoldsNoChildIsSharedEvenly) {
    const QSize room(300, 200);
    const std::vector<QSize> least = {Online, Archive, Online};
    const std::vector<TTile> tiles = PlanTiles(room, least);
    ASSERT_EQ(tiles.size(), 3u);
    EXPECT_EQ(RowsPerColumn(tiles), (std::vector<int>{2, 1}));
    EXPECT_EQ(tiles[0].Geometry, QRect(0, 0, 150, 100));
    EXPECT_EQ(tiles[2].Geometry, QRect(150, 0, 150, 200));
    EXPECT_TRUE(PlanTiles(room, {}).empty());
}

} // namespace
} // namespace zeko
