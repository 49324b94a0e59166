#pragma once
// The first printed page of a sheet as read back from its file, drawn as a
// spreadsheet program lays it out: an A4 page in the sheet's orientation with the
// usual margins, the columns in the widths the file gives (a width of w digits,
// its padding included, is w x 7 pixels of a 96 dpi screen; 64 without one), rows
// of 20 pixels, a text running on over the empty cells beside it, and the whole
// scaled down to the page's width when the sheet asks to fit it.
#include "support/XlsxReader.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace zeko::test {

struct TSheetPage {
    QImage Picture;
    double Scale = 1;  // of the sheet's own size
    bool FitsWidth = false;
};

inline int SheetColumnPixels(const XlsxBook& book, const std::string& sheet, char column) {
    const auto& widths = book.Widths.at(sheet);
    const auto width = widths.find(std::string(1, column));
    return width == widths.end() ? 64 : static_cast<int>(width->second * 7 + 0.5);
}

// A number as the cell's format shows it: "0.0" one decimal, "0.00" two.
inline QString SheetCellText(const XlsxCell& cell) {
    if (!cell.Number)
        return QString::fromStdString(cell.Value);
    const auto point = cell.Format.find('.');
    const int decimals = point == std::string::npos ? 0 : static_cast<int>(cell.Format.size() - point - 1);
    return QString::number(std::strtod(cell.Value.c_str(), nullptr), 'f', decimals);
}

// The columns (A to Z) and rows of the sheet up to its last cell.
inline TSheetPage SheetPage(const XlsxBook& book, const std::string& sheet) {
    char lastColumn = 'A';
    int lastRow = 1;
    for (const auto& [ref, cell] : book.Cells.at(sheet)) {
        lastColumn = std::max(lastColumn, ref.front());
        lastRow = std::max(lastRow, std::atoi(ref.c_str() + 1));
    }
    constexpr double dpi = 96, mmPerInch = 25.4;
    const XlsxPage& setup = book.Pages.at(sheet);
    const bool across = setup.Orientation == "landscape";
    const int pageWidth = static_cast<int>((across ? 297 : 210) / mmPerInch * dpi);
    const int pageHeight = static_cast<int>((across ? 210 : 297) / mmPerInch * dpi);
    const int sideMargin = static_cast<int>(0.7 * dpi), topMargin = static_cast<int>(0.75 * dpi);
    constexpr int rowPixels = 20;
    int sheetWidth = 0;
    for (char c = 'A'; c <= lastColumn; ++c)
        sheetWidth += SheetColumnPixels(book, sheet, c);
    TSheetPage page;
    const int room = pageWidth - 2 * sideMargin;
    if (setup.FitToPage && setup.PagesWide == "1")
        page.Scale = std::min(1.0, static_cast<double>(room) / sheetWidth);
    page.FitsWidth = sheetWidth * page.Scale <= room + 0.5;

    constexpr double zoom = 1.5;  // drawn at 144 dpi, for the eye
    page.Picture = QImage(static_cast<int>(pageWidth * zoom), static_cast<int>(pageHeight * zoom),
                          QImage::Format_RGB32);
    page.Picture.fill(Qt::white);
    QPainter p(&page.Picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(zoom, zoom);
    p.setPen(QPen(Qt::lightGray, 0, Qt::DashLine));
    p.drawRect(QRectF(sideMargin, topMargin, room, pageHeight - 2 * topMargin));
    p.translate(sideMargin, topMargin);
    p.scale(page.Scale, page.Scale);
    const auto& cells = book.Cells.at(sheet);
    int x = 0;
    for (char c = 'A'; c <= lastColumn; ++c) {
        const int w = SheetColumnPixels(book, sheet, c);
        for (int row = 1; row <= lastRow; ++row) {
            const auto found = cells.find(c + std::to_string(row));
            if (found == cells.end())
                continue;
            const XlsxCell& cell = found->second;
            const QRectF box(x, (row - 1) * rowPixels, w, rowPixels);
            // Lines as the cell's borders give them.
            p.setPen(QPen(Qt::black, cell.Borders.find("thick") != std::string::npos ? 2 : 0.7));
            const std::string& b = cell.Borders;
            const auto has = [&](int side) {
                size_t from = 0;
                for (int i = 0; i < side; ++i)
                    from = b.find(',', from) + 1;
                return b.compare(from, 1, "-") != 0;
            };
            if (has(0))
                p.drawLine(box.topLeft(), box.bottomLeft());
            if (has(1))
                p.drawLine(box.topRight(), box.bottomRight());
            if (has(2))
                p.drawLine(box.topLeft(), box.topRight());
            if (has(3))
                p.drawLine(box.bottomLeft(), box.bottomRight());
            QFont font("Liberation Sans");
            font.setPixelSize(cell.Size > 0 ? cell.Size * 4 / 3 : 15);
            font.setBold(cell.Bold);
            p.setFont(font);
            p.setPen(Qt::black);
            const Qt::Alignment across = cell.Horizontal == "center" ? Qt::AlignHCenter
                                         : cell.Horizontal == "right" || (cell.Number && cell.Horizontal == "general")
                                             ? Qt::AlignRight
                                             : Qt::AlignLeft;
            const auto next = cells.find(static_cast<char>(c + 1) + std::to_string(row));
            const bool runsOn = !cell.Number && across == Qt::AlignLeft && (next == cells.end() || next->second.Value.empty());
            p.drawText(box.adjusted(2, 0, -2, 0), static_cast<int>(across | Qt::AlignVCenter) | (runsOn ? Qt::TextDontClip : 0),
                       SheetCellText(cell));
        }
        x += w;
    }
    p.end();
    return page;
}

} // namespace zeko::test
