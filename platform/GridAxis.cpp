/*
 * Implements one grid axis's arithmetic over the running sums in before_. The setters rewrite the
 * sums after a changed line. The queries turn indices into pixel positions and back through Span
 * and the binary search FirstWhere. Fixed lines are measured from 0, scrollable ones from `first`,
 * after the fixed extent. Resize and SetFixed keep current, anchor and first on scrollable lines;
 * Move shifts sizes only, and MovedIndex maps the indices.
 */
#include "platform/GridAxis.h"

#include <algorithm>

namespace zeko {

namespace {

// The first index of [lo, hi) where `holds` is true, or hi; `holds` is false up to
// some index and true from there on.
template <class Holds>
int FirstWhere(int lo, int hi, Holds holds) {
    while (lo < hi) {
        // Written as lo + (hi - lo) / 2 so that lo + hi cannot overflow.
        const int mid = lo + (hi - lo) / 2;
        if (holds(mid))
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

} // namespace

// With from = 1 and to = 3, index 1 becomes 3, 2 becomes 1, 3 becomes 2, and 0 and 4 stay.
int MovedIndex(int i, int from, int to) {
    if (i == from)
        return to;
    if (from < to && i > from && i <= to)
        return i - 1;
    if (to < from && i >= to && i < from)
        return i + 1;
    return i;
}

void GridAxis::SetSize(int index, int size) {
    if (index < 0 || index >= Count())
        return;
    // A negative size counts as 0; turning a line of 10 into 25 adds 15 to every sum after it.
    const int change = std::max(0, size) - Size(index);
    // Runs up to Count() inclusive, since before_ also holds the sum after the last line.
    for (int i = index + 1; i <= Count(); ++i)
        before_[i] += change;
}

void GridAxis::SetDefaultSize(int size) {
    defaultSize = std::max(0, size);
    // Rebuilds the sums from scratch, so sizes set earlier with SetSize are lost.
    for (int i = 0; i <= Count(); ++i)
        before_[i] = i * defaultSize;
}

// The min keeps an axis with fewer lines than `fixed` (such as an empty one) inside before_.
int GridAxis::FixedExtent(int line) const { return Span(0, std::min(fixed, Count()), line); }

int GridAxis::Total(int line) const { return Span(0, Count(), line); }

int GridAxis::Start(int index, int line) const {
    if (index < fixed)
        return Span(0, index, line);
    // For an index below `first`, Span is negative, so the line lies before the fixed lines' end.
    return FixedExtent(line) + Span(first, index, line);
}

int GridAxis::Find(int pos, int line, int client) const {
    if (pos < 0 || pos >= client)
        return -1;
    // A line holds the positions up to the end of its gap.
    const int fixedCount = std::min(fixed, Count());
    // With sizes of 0 or more, Span grows with i, which FirstWhere needs; a fixed line of 20 with
    // a gap of 1 holds positions 0 to 20.
    const int inFixed = FirstWhere(0, fixedCount, [&](int i) { return Span(0, i + 1, line) > pos; });
    if (inFixed < fixedCount)
        return inFixed;
    const int scrolled = pos - FixedExtent(line);
    const int found = FirstWhere(first, Count(), [&](int i) { return Span(first, i + 1, line) > scrolled; });
    // A position past the last line's gap finds no line.
    return found < Count() ? found : -1;
}

int GridAxis::MaxFirst(int client, int line) const {
    const int room = client - FixedExtent(line);
    const int last = Count() - 1;
    // The lines from `start` to the last one, with their gaps, fit the room; the
    // last one counts even when it does not fit.
    const auto fits = [&](int start) { return Span(start, Count(), line) <= room; };
    int start = Count();
    if (last >= fixed)
        start = fits(last) ? FirstWhere(fixed, last, fits) : last;
    // When no scrollable line exists, start is Count() and is pulled back to fixed.
    return std::clamp(start, fixed, std::max(fixed, last));
}

int GridAxis::VisibleCount(int client, int line) const {
    const int base = FixedExtent(line);
    const int from = std::min(first, Count());
    // The last line's gap is subtracted, since only the line itself must be shown whole.
    const int cut = FirstWhere(from, Count(), [&](int i) { return base + Span(from, i + 1, line) - line > client; });
    return cut - from;
}

int GridAxis::FirstShowing(int index, int client, int line) const {
    if (index < fixed || index >= Count())
        return first;
    if (index < first)
        return index;
    const int base = FixedExtent(line) + Size(index);
    // Finds the smallest start from which lines start to index fit after the fixed lines; when
    // index already fits, that is `first` itself.
    return FirstWhere(first, index, [&](int start) { return base + Span(start, index, line) <= client; });
}

int GridAxis::BoundaryAt(int pos, int line, int client, int zone) const {
    for (int i = FirstShown(); i < Count(); i = NextShown(i)) {
        const int end = Start(i, line) + Size(i);
        // The hit zone runs from `zone` pixels before a line's end to `zone` pixels past its gap.
        if (pos >= end - zone && pos < end + line + zone)
            return i;
        // Lines starting further on are out of view, so the walk stops.
        if (end > client)
            break;
    }
    return -1;
}

void GridAxis::Resize(int count) {
    count = std::max(0, count);
    const int before = Count();
    before_.resize(count + 1);
    for (int i = before + 1; i <= count; ++i)
        before_[i] = before_[i - 1] + defaultSize;
    // fixed is clamped before the three positions, because ClampScrollable uses it.
    fixed = std::clamp(fixed, 0, std::max(0, count - 1));
    current = ClampScrollable(current);
    anchor = ClampScrollable(anchor);
    first = ClampScrollable(first);
}

void GridAxis::SetFixed(int count) {
    fixed = std::clamp(count, 0, std::max(0, Count() - 1));
    // All three positions move back to the first scrollable line.
    current = anchor = first = fixed;
}

void GridAxis::Move(int from, int to) {
    const int low = std::min(from, to), high = std::max(from, to);
    std::vector<int> sizes;
    for (int i = low; i <= high; ++i)
        sizes.push_back(Size(i));
    MoveItem(sizes, from - low, to - low);
    // before_[low] is unchanged, so only the sums up to high + 1 are rebuilt: sizes 10, 20, 30
    // moved from 0 to 2 give sums 20, 50, 60.
    for (int i = low; i <= high; ++i)
        before_[i + 1] = before_[i] + sizes[i - low];
}

} // namespace zeko
