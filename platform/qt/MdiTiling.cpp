#include "platform/qt/MdiTiling.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <optional>
#include <tuple>

namespace zeko {

namespace {

// The children of each column from the left, each column's from the top.
using TColumns = std::vector<std::vector<int>>;

int UsualColumnCount(int children) { return static_cast<int>(std::ceil(std::sqrt(children))); }

// Every way of putting the children into columns, each column holding its children
// in their order, the columns in the order of their first children.
std::vector<TColumns> Groupings(const std::vector<int>& children) {
    std::vector<TColumns> all;
    // The column of each child: the first in column 0, each other one in a column
    // of a child before it or in the next new one.
    std::vector<int> column(children.size(), 0);
    for (;;) {
        TColumns columns;
        for (size_t i = 0; i < children.size(); ++i) {
            if (static_cast<size_t>(column[i]) == columns.size())
                columns.emplace_back();
            columns[static_cast<size_t>(column[i])].push_back(children[i]);
        }
        all.push_back(std::move(columns));
        // The next: the last child that can go one column further does, those after
        // it go back to the first column.
        for (size_t i = children.size();;) {
            if (i <= 1)
                return all;
            --i;
            const auto before = column.begin() + static_cast<std::ptrdiff_t>(i);
            if (column[i] <= *std::max_element(column.begin(), before)) {
                ++column[i];
                std::fill(before + 1, column.end(), 0);
                break;
            }
        }
    }
}

// How near a way of tiling is to the usual one, the nearest least: the column count
// nearest the usual one (fewer columns before more), the rows shared as evenly as
// they can be, the children nearest to their order, the first columns fuller.
auto Rank(const TColumns& columns, int usual) {
    std::vector<int> order, rows;
    for (const std::vector<int>& column : columns) {
        order.insert(order.end(), column.begin(), column.end());
        rows.push_back(-static_cast<int>(column.size()));
    }
    const auto [most, fewest] = std::minmax_element(rows.begin(), rows.end());
    const int count = static_cast<int>(columns.size());
    return std::tuple(std::abs(count - usual), count, *fewest - *most, order, rows);
}

// `total` shared among parts that need `least` each: evenly among those an even
// share is enough for, as the usual tiling shares it, each other one its least.
// The least sizes together fit into the total.
std::vector<int> Share(int total, const std::vector<int>& least) {
    std::vector<bool> atLeast(least.size(), false);
    std::vector<int> sizes(least.size());
    for (bool raised = true; raised;) {
        raised = false;
        int rest = total;
        int shared = 0;
        for (size_t i = 0; i < least.size(); ++i) {
            if (atLeast[i])
                rest -= least[i];
            else
                ++shared;
        }
        int k = 0;
        for (size_t i = 0; i < least.size(); ++i) {
            if (atLeast[i]) {
                sizes[i] = least[i];
                continue;
            }
            sizes[i] = rest * (k + 1) / shared - rest * k / shared;
            ++k;
            if (sizes[i] < least[i])
                atLeast[i] = raised = true;
        }
    }
    return sizes;
}

// The tiles of the children (indices into `least`) in these columns, or none when
// their least sizes do not fit into the room.
std::optional<std::vector<TTile>> Place(QSize room, const std::vector<QSize>& least, const TColumns& columns) {
    std::vector<int> columnLeast;
    std::vector<std::vector<int>> rowLeast;
    for (const std::vector<int>& column : columns) {
        int width = 0;
        std::vector<int> heights;
        for (const int child : column) {
            const QSize size = least[static_cast<size_t>(child)];
            width = std::max(width, size.width());
            heights.push_back(size.height());
        }
        if (std::accumulate(heights.begin(), heights.end(), 0) > room.height())
            return std::nullopt;
        columnLeast.push_back(width);
        rowLeast.push_back(std::move(heights));
    }
    if (std::accumulate(columnLeast.begin(), columnLeast.end(), 0) > room.width())
        return std::nullopt;

    std::vector<TTile> tiles;
    const std::vector<int> widths = Share(room.width(), columnLeast);
    int left = 0;
    for (size_t c = 0; c < columns.size(); ++c) {
        const std::vector<int> heights = Share(room.height(), rowLeast[c]);
        int top = 0;
        for (size_t r = 0; r < heights.size(); ++r) {
            tiles.push_back({columns[c][r], QRect(left, top, widths[c], heights[r])});
            top += heights[r];
        }
        left += widths[c];
    }
    return tiles;
}

// The usual tiling: about as many rows in each column as there are columns, the
// first columns one more where they do not share them evenly.
TColumns UsualColumns(const std::vector<int>& children) {
    const int count = static_cast<int>(children.size());
    const int columnCount = UsualColumnCount(count);
    TColumns columns;
    size_t next = 0;
    for (int c = 0; c < columnCount; ++c) {
        columns.emplace_back();
        for (int rows = count / columnCount + (c < count % columnCount ? 1 : 0); rows > 0; --rows)
            columns.back().push_back(children[next++]);
    }
    return columns;
}

// The children of a set (bit i: child i), in their order.
std::vector<int> Members(uint32_t set, int count) {
    std::vector<int> members;
    for (int i = 0; i < count; ++i)
        if ((set >> i) & 1u)
            members.push_back(i);
    return members;
}

// Sets of the children, larger ones first, and of one size those that keep the
// ones nearer the front (child 0 before all others, then child 1 ...).
std::vector<uint32_t> ChildSets(int count) {
    std::vector<uint32_t> sets;
    for (uint32_t set = (1u << count) - 1; set > 0; --set)
        sets.push_back(set);
    auto frontFirst = [count](uint32_t set) {
        uint32_t value = 0;
        for (int i = 0; i < count; ++i)
            if ((set >> i) & 1u)
                value |= 1u << (count - 1 - i);
        return value;
    };
    std::sort(sets.begin(), sets.end(), [&](uint32_t a, uint32_t b) {
        const int ca = std::popcount(a), cb = std::popcount(b);
        return ca != cb ? ca > cb : frontFirst(a) > frontFirst(b);
    });
    return sets;
}

} // namespace

std::vector<TTile> PlanTiles(QSize room, const std::vector<QSize>& least) {
    const int count = static_cast<int>(least.size());
    if (count == 0)
        return {};
    for (const uint32_t set : ChildSets(count)) {
        const std::vector<int> children = Members(set, count);
        const int usual = UsualColumnCount(static_cast<int>(children.size()));
        std::optional<TColumns> best;
        for (TColumns& columns : Groupings(children))
            if (Place(room, least, columns) && (!best || Rank(columns, usual) < Rank(*best, usual)))
                best = std::move(columns);
        if (best)
            return *Place(room, least, *best);
    }
    // Not even one child fits: all share the area evenly.
    std::vector<int> all(static_cast<size_t>(count));
    std::iota(all.begin(), all.end(), 0);
    return *Place(room.expandedTo({0, 0}), std::vector<QSize>(least.size(), QSize(0, 0)), UsualColumns(all));
}

} // namespace zeko
