#pragma once
// Where "Dlaždice" puts the child windows of an MDI area: in columns, the one in
// front at the top left, none smaller than its least size (what its form shows
// whole at least).
//
// The usual tiling has about as many rows in each column as there are columns, the
// children in their order from the front, the first columns one child more where
// they do not share them evenly. Where the least sizes do not fit so, the children
// are put into columns in other ways: the column count nearest the usual one
// first, fewer columns before more, the rows shared as evenly as they can be, the
// children as near to their order as they can be (the one in front at the top left
// always). Where no way holds every child, as many as can be are tiled, the ones
// nearest the front kept; the others are left out. Where the area cannot hold even
// one child at its least size, all share it evenly as in the usual tiling.
//
// A column is as wide as its widest child needs and a child as high as it needs;
// the rest of the area is shared evenly among the columns (rows) that need less
// than an even share, as the usual tiling shares it.
#include <QRect>
#include <QSize>

#include <vector>

namespace zeko {

struct TTile {
    int Child;  // index into the least sizes given
    QRect Geometry;
};

// The tiles of the children tiled, in `room`, for children of the least sizes
// `least`, the one in front first; a child without a tile is left out.
std::vector<TTile> PlanTiles(QSize room, const std::vector<QSize>& least);

} // namespace zeko
