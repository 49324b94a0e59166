// THyperGrid's painting: the attributes of a cell or heading, its borders, fill,
// bevels, pressed look, image, text and focus rectangle, and the two-level title
// row whose headings are painted whole into one picture and copied slice by slice
// into the cells under them.
#include "grids/HgGrid.h"

namespace zeko {

namespace {

// The bevels, lowered while pressed; a pressed face moves what it holds 2 pixels
// down and right.
void DrawFace(TCanvas& canvas, TRect& r, TBevelCut outer, TBevelCut inner, bool pressed) {
    if (pressed) {
        outer = bvLowered;
        inner = bvNone;
    }
    DrawBevels(canvas, r, outer, inner);
    if (pressed) {
        r.Left += 2;
        r.Top += 2;
    }
}

} // namespace

THyperGrid::TItemBorders THyperGrid::ItemBorders(int col, int row, ThgHeading* item, ThgCellStates state) {
    TItemBorders b{item->TopBorder(), item->RightBorder(), item->BottomBorder(), item->LeftBorder()};
    if (OnChangeCellBorders)
        OnChangeCellBorders(this, col, row, item, state, b.Top, b.Right, b.Bottom, b.Left);
    return b;
}

// DrawCellBorders takes the four borders in the order top, left, bottom, right, unlike the Top,
// Right, Bottom, Left order of TItemBorders.
void THyperGrid::DrawItemBorders(TCanvas& canvas, TRect& r, int col, int row, ThgHeading* item, ThgCellStates state) {
    const TItemBorders b = ItemBorders(col, row, item, state);
    DrawCellBorders(canvas, r, b.Top, b.Left, b.Bottom, b.Right);
}

void THyperGrid::GetCellAttributes(int col, int row, TBevelCut& innerBevel, TBevelCut& outerBevel, THgDrawInfo& info,
                                   TFont& font, TColor& color, ThgCellStates& cellState, TGridDrawState drawState,
                                   ThgHeading* item) {
    // An item that is not a ThgColumn is an upper heading, so its state also carries hgcsHeading
    // for the handlers.
    cellState = CellStatesOf(drawState);
    auto* column = dynamic_cast<ThgColumn*>(item);
    if (!column)
        cellState.Include(hgcsHeading);
    info.Canvas = &Canvas();
    info.HMargin = 2;
    info.VMargin = 2;
    // A row's header in a fixed column keeps its text inside its own face: a fixed
    // cell's text is lifted by twice the margin for the title row, and a header's
    // would reach over the rule above it.
    if (drawState.Contains(gdFixed) && column && row >= FixedRows())
        info.VMargin = 0;
    info.VAlign = hgvaTop;
    info.HAlign = taLeftJustify;
    info.Text = Cells(col, row);
    info.ClipStyle = hgclpClip;
    info.Col = col;
    info.Row = row;
    info.Grid = this;
    info.State = drawState;
    // Fixed cells and headings take the Title attributes; in row 0 a non-empty caption replaces
    // the cell's text, and an empty caption leaves Cells(col, row) in place.
    if (drawState.Contains(gdFixed) || !column) {
        if (row == 0 && !item->Caption().empty())
            info.Text = item->Caption();
        info.HAlign = item->TitleHAlignment();
        info.VAlign = item->TitleVAlignment();
        info.ClipStyle = item->TitleClipStyle();
        color = item->TitleColor();
        innerBevel = item->TitleInnerBevel();
        outerBevel = item->TitleOuterBevel();
        // With TitleParentFont set, the grid's own font is used instead of the item's title font.
        font.Assign(item->TitleParentFont() ? Font() : item->TitleFont());
    } else {
        info.HAlign = column->ColumnHAlignment();
        info.VAlign = column->ColumnVAlignment();
        info.ClipStyle = column->ColumnClipStyle();
        color = column->ColumnColor();
        innerBevel = column->ColumnInnerBevel();
        outerBevel = column->ColumnOuterBevel();
        font.Assign(column->ColumnParentFont() ? Font() : column->ColumnFont());
    }
    const bool focused = drawState.Contains(gdFocused);
    const bool selected = drawState.Contains(gdSelected);
    // The highlight goes on a selected cell that lacks focus, and on the focused cell only when
    // goDrawFocusSelected is set.
    if (hyperOptions_.Contains(hgoptHighlightSelection) &&
        ((focused && Options().Contains(goDrawFocusSelected)) || (selected && !focused))) {
        color = hyperHighlightColor_;
        font.SetColor(hyperHighlightFontColor_);
    }
    // The handler has the last word on colour, font, alignment and bevels; note that it receives
    // the outer bevel before the inner.
    if (OnChangeCellAttributes)
        OnChangeCellAttributes(this, col, row, item, cellState, color, font, info.HAlign, info.VAlign, outerBevel,
                               innerBevel);
}

void THyperGrid::DrawCellImage(int col, int row, TCanvas& canvas, bool draw, TRect& rect, int headingIndex) {
    if (!OnGetCellImage)
        return;
    ThgCellImage image;
    OnGetCellImage(this, col, row, headingIndex, image);
    int w, h;
    if (image.Picture) {
        w = image.Picture->Width();
        h = image.Picture->Height();
    } else if (image.ImageList) {
        w = image.ImageList->Width();
        h = image.ImageList->Height();
    } else {
        // With neither a picture nor an image list, rect is left untouched.
        return;
    }
    const int m = image.Margin;
    TRect i = rect;
    switch (image.Position) {
    case hgipLeft:
        rect.Left += 2 * m + w;
        i.Right = rect.Left - 1;
        break;
    case hgipRight:
        rect.Right -= 2 * m + w;
        i.Left = rect.Right + 1;
        break;
    case hgipTop:
        rect.Top += 2 * m + h;
        i.Bottom = rect.Top - 1;
        break;
    case hgipBottom:
        rect.Bottom -= 2 * m + h;
        i.Top = rect.Bottom + 1;
        break;
    }
    if (!draw)
        return;
    // Left and right images are inset by the margin horizontally and placed vertically by VAlign;
    // for example, centring a 16-pixel image in an area 30 pixels high moves it down 7; top and
    // bottom images are inset vertically and placed horizontally by HAlign.
    if (image.Position == hgipLeft || image.Position == hgipRight) {
        i.Left += m;
        if (image.VAlign == hgvaTop)
            i.Top += m;
        else if (image.VAlign == hgvaCenter)
            i.Top += (BothEdgesHeight(i) - h) / 2;
        else
            i.Top = i.Bottom - h - m;
    } else {
        i.Top += m;
        if (image.HAlign == taLeftJustify)
            i.Left += m;
        else if (image.HAlign == taRightJustify)
            i.Left = i.Right - w - m;
        else
            i.Left += (BothEdgesWidth(i) - w) / 2;
    }
    // A picture takes precedence over an image list when both are set.
    if (image.Picture)
        canvas.Draw(i.Left, i.Top, image.Picture->Graphic());
    else
        image.ImageList->Draw(canvas, i.Left, i.Top, image.ImageIndex, true);
}

void THyperGrid::DrawCell(int col, int row, const TRect& rect, TGridDrawState state) {
    ThgColumn* column;
    // ColumnFromGridIndex throws for a grid column past the last visible item; such a cell is
    // skipped unpainted.
    try {
        column = ColumnFromGridIndex(col);
    } catch (const EhgException&) {
        return;  // a grid column without an item: nothing to paint it from
    }
    TCanvas& canvas = Canvas();
    TRect r = rect;
    const bool fixed = IsFixedCell(col, row);
    // In row 0 of a fixed cell whose item has an existing heading, the heading fills the upper
    // half and the cell's own title is drawn below it; with a row height of 40, r.Top moves down
    // 19.
    if (fixed && row == 0 && column->HeadingIndex() >= 0 && headings_.Items(column->HeadingIndex())) {
        DrawHeading(col, row, column);
        r.Top += RowHeights(0) / 2 - 1;
    }
    TBevelCut inner = bvNone, outer = bvNone;
    THgDrawInfo info;
    TColor color = clWindow;
    ThgCellStates cellState;
    // The column itself is the item here, so a data cell gets column attributes; attrFont_ is
    // reused for every cell.
    GetCellAttributes(col, row, inner, outer, info, attrFont_, color, cellState, state, column);

    DrawItemBorders(canvas, r, col, row, column, cellState);
    // The focus rectangle is the area left inside the borders, before bevels and the image narrow
    // it.
    const TRect focusRect = r;

    canvas.Brush().SetColor(color);
    canvas.Brush().SetStyle(bsSolid);
    canvas.FillRect(r);

    // A cell looks pressed only while a press on it, not on a heading, is still held and the
    // pointer is still inside it.
    const bool pressed = pressHeading_ == -1 && pressing_ && pressInside_ && col == pressCol_ && row == pressRow_;
    info.Rect = r;
    DrawFace(canvas, info.Rect, outer, inner, pressed);
    DrawCellImage(col, row, canvas, true, info.Rect, -1);
    // Only data cells are formatted by GetDisplayText; fixed cells keep the cell text or caption
    // chosen above.
    if (!fixed)
        GetDisplayText(col, row, info.Text);
    canvas.SetFont(attrFont_);
    DrawCellText(info);
    if (state.Contains(gdFocused) && hyperOptions_.Contains(hgoptDrawFocusRectangle)) {
        canvas.Brush().SetColor(color);
        canvas.Brush().SetStyle(bsSolid);
        canvas.DrawFocusRect(focusRect);
    }
    // OnDrawCell gets the unshrunk rect and runs after all other painting, so it can paint over
    // anything.
    if (OnDrawCell)
        OnDrawCell(this, col, row, rect, state);
}

void THyperGrid::DrawHeading(int col, int row, ThgColumn* column) {
    ThgHeading* heading = headings_.Items(column->HeadingIndex());
    if (!heading)
        return;
    const int lw = VertLineWidth();
    int first, last;
    // HeadingSpan gives the first and last grid columns showing this heading.
    HeadingSpan(col, column->HeadingIndex(), first, last);
    const TRect c = CellRect(col, 0);
    // The whole heading is as wide as its spanned columns plus one grid line between each pair,
    // plus one; for columns 2 to 4 with widths 50, 60 and 70 and 1-pixel lines, total is 183.
    int total = (last - first) * lw + 1;
    for (int i = first; i <= last; ++i)
        total += ColWidths(i);
    // This column's left edge within the picture; for column 4 in that example, 2 + 50 + 60 = 112.
    int offset = (col - first) * lw;
    for (int i = first; i < col; ++i)
        offset += ColWidths(i);
    const int half = RowHeights(0) / 2;

    TBevelCut inner = bvNone, outer = bvNone;
    THgDrawInfo info;
    TColor color = clBtnFace;
    ThgCellStates cellState;
    // Drawn as a fixed cell with the heading as item, so the Title attributes and hgcsHeading
    // apply.
    GetCellAttributes(col, row, inner, outer, info, attrFont_, color, cellState, TGridDrawState{gdFixed}, heading);
    info.Text = heading->Caption();
    // Borders are asked with col and row of -1, because they belong to the whole heading rather
    // than to one cell.
    const TItemBorders borders = ItemBorders(-1, -1, heading, ThgCellStates{hgcsHeading});
    // The heading looks pressed when the press is on this heading and its column lies within the
    // span.
    const bool pressed = pressHeading_ == heading->Index() && pressing_ && pressInside_ && first <= pressCol_ &&
                         pressCol_ <= last;
    const TPen& pen = Canvas().Pen();
    const THeadingLook look{heading->Index(), info.Text, total, half, color, attrFont_.Name(), attrFont_.Height(),
                            attrFont_.Color(), attrFont_.Style(), attrFont_.Pitch(), inner, outer, info.HAlign,
                            info.VAlign, info.ClipStyle, borders, pressed, Options().Contains(goFixedHorzLine),
                            GridLineWidth(), pen.Color(), pen.Width(), pen.Style(), pen.Mode()};
    // A picture with an image, or whose text may ask for a wider column or a higher
    // row for the column drawing it, is drawn for each column.
    const bool reusable = !OnGetCellImage && !HyperAdjustColWidth() && !HyperAdjustRowHeight();
    // The cache is cleared first, so after a picture that cannot be reused, the next column
    // redraws rather than copying a stale one.
    if (!reusable || headingLook_ != look) {
        headingLook_.reset();
        headingBitmap_.SetSize(total, half);
        TCanvas& b = headingBitmap_.Canvas();
        b.Brush().Assign(Canvas().Brush());
        b.SetFont(attrFont_);
        b.Pen().Assign(pen);
        b.ResetClip();
        b.Brush().SetColor(color);
        b.Brush().SetStyle(bsSolid);
        info.Canvas = &b;
        info.Rect = {0, 0, headingBitmap_.Width() - 1, headingBitmap_.Height() - 1};
        b.FillRect(info.Rect);

        if (look.Line) {
            // The grid line between the heading and the column titles.
            ThgBorder line;
            line.SetStyle(hgbrdSolid);
            line.SetWidth(GridLineWidth());
            line.SetColor(clBlack);
            // The rule is drawn along the picture's bottom edge, and the drawing area shrinks by
            // the amount DrawBorderLine returns.
            info.Rect.Bottom -= DrawBorderLine(b, {total - 2, half - 2}, {-1, half - 2}, hgSideBottom, line);
        }
        DrawCellBorders(b, info.Rect, borders.Top, borders.Left, borders.Bottom, borders.Right);
        DrawFace(b, info.Rect, outer, inner, pressed);
        DrawCellImage(col, row, b, true, info.Rect, heading->Index());
        DrawCellText(info);
        // Only a reusable picture is remembered; THeadingLook equality decides whether later
        // columns can copy it.
        if (reusable)
            headingLook_ = look;
    }

    // This cell's slice of the whole heading, with the grid lines between the
    // spanned columns painted over.
    TRect s{offset, 0, offset + BothEdgesWidth(c) - 1, half - 1};
    TRect d{c.Left, c.Top, c.Right, c.Top + half - 1};
    // The slice reaches one grid line to the left, covering the line between spanned columns,
    // unless this is the span's first column or the leftmost one visible.
    if (first < col && col > LeftCol()) {
        s.Left -= lw;
        d.Left -= lw;
    }
    // Likewise the slice reaches one line to the right while the span continues and the column is
    // within the visible and existing columns.
    if (col < last && col < LeftCol() + VisibleColCount() && col < ColCount()) {
        s.Right += lw;
        d.Right += lw;
    }
    // A plain copy, so the slice replaces what the grid drew there.
    Canvas().SetCopyMode(cmSrcCopy);
    Canvas().CopyRect(d, headingBitmap_.Canvas(), s);
}

} // namespace zeko
