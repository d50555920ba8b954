/*
 * Draws an associative matrix into an RGB32 image, measures how full it is, and supplies the scale
 * and axis of the column-sum chart. drawMatrixPicture picks one of two painters by cell size. When
 * a cell is at least one pixel each way, every set bit becomes a filled rectangle. Otherwise,
 * lines that round to the same picture row are OR-combined and each set column marks one pixel.
 * Both painters walk a line's packed words bit by bit, mask off the bits past column N, and skip
 * lines that return no words.
 */
#include "app/matrixbild.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

namespace lumor {
namespace {

// Halves round away from zero, so a cell edge at 2.5 becomes pixel 3.
int roundedPixel(double v) {
    return static_cast<int>(std::lround(v));
}

// Fills the rows [y0, y1) and columns [x0, x1), clipped to the picture.
void fillCell(QImage& picture, int x0, int y0, int x1, int y1) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, picture.width());
    y1 = std::min(y1, picture.height());
    for (int y = y0; y < y1; ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        // The max turns the row into an empty range when the clipped end lies left of the start,
        // so a cell wholly outside the picture fills nothing.
        std::fill(row + x0, row + std::max(x0, x1), kCellBlue);
    }
}

// Cells below a pixel: all lines that fall on one picture row are combined word by word first,
// so each row's pixels are set once however many lines share it.
void drawPixelCells(QImage& picture, const AssocMatrix& matrix, double cellWidth,
                    double cellHeight) {
    const int n = matrix.size();
    const int words = wordsFor(n);
    // Each column's x is worked out once. Clamping to the last pixel keeps it inside the row:
    // column 99 of 100 in a 50-pixel picture gives 0.5 × 99 = 49.5, which rounds to 50 and is
    // clamped to 49.
    std::vector<int> xOfColumn(static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j)
        xOfColumn[static_cast<std::size_t>(j)] =
            std::min(roundedPixel(j * cellWidth), picture.width() - 1);
    // combined holds the OR of every line on rowY. any tells flush whether there is something to
    // write, so the first call, made before any line, writes nothing.
    std::vector<Word> combined(static_cast<std::size_t>(words));
    int rowY = -1;
    bool any = false;
    const auto flush = [&] {
        if (!any) return;
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(rowY));
        for (int w = 0; w < words; ++w) {
            // The mask drops the bits beyond column N in the last word.
            Word bits = combined[static_cast<std::size_t>(w)] & maskOfWord(n, w);
            while (bits) {
                // countr_zero gives the lowest set bit and bits &= bits - 1 clears it, so each set
                // column is visited once.
                const int j = w * kWordBits + std::countr_zero(bits);
                bits &= bits - 1;
                row[xOfColumn[static_cast<std::size_t>(j)]] = kCellBlue;
            }
        }
        std::fill(combined.begin(), combined.end(), Word{0});
        any = false;
    };
    for (int line = 1; line <= n; ++line) {
        const Word* packed = matrix.lineWords(line);
        if (!packed) continue;
        // The corner of the last lines may round onto the edge.
        const int y = std::min(roundedPixel((line - 1) * cellHeight), picture.height() - 1);
        if (y != rowY) {
            flush();
            rowY = y;
        }
        for (int w = 0; w < words; ++w) combined[static_cast<std::size_t>(w)] |= packed[w];
        any = true;
    }
    // The row gathered last is written after the loop.
    flush();
}

void drawCellRectangles(QImage& picture, const AssocMatrix& matrix, double cellWidth,
                        double cellHeight) {
    const int n = matrix.size();
    const int words = wordsFor(n);
    for (int line = 1; line <= n; ++line) {
        const Word* packed = matrix.lineWords(line);
        if (!packed) continue;
        const double top = (line - 1) * cellHeight;
        const int y0 = roundedPixel(top);
        const int y1 = roundedPixel(top + cellHeight);
        for (int w = 0; w < words; ++w) {
            Word bits = packed[w] & maskOfWord(n, w);
            while (bits) {
                // Columns are 1-based here, hence the + 1 and the (column - 1) below.
                const int column = w * kWordBits + std::countr_zero(bits) + 1;
                bits &= bits - 1;
                const double left = (column - 1) * cellWidth;
                fillCell(picture, roundedPixel(left), y0, roundedPixel(left + cellWidth), y1);
            }
        }
    }
}

}  // namespace

void drawMatrixPicture(QImage& picture, const AssocMatrix& matrix) {
    // The white fill comes first, so an empty matrix still leaves a cleared picture.
    picture.fill(kPictureWhite);
    const int n = matrix.size();
    if (n <= 0 || picture.isNull()) return;
    // Example: a 200-pixel-wide picture of a 400-line matrix gives cellWidth 0.5, so the pixel
    // path is taken.
    const double cellWidth = static_cast<double>(picture.width()) / n;
    const double cellHeight = static_cast<double>(picture.height()) / n;
    // A cell narrower or lower than a pixel becomes the single pixel at its corner.
    if (cellWidth < 1.0 || cellHeight < 1.0)
        drawPixelCells(picture, matrix, cellWidth, cellHeight);
    else
        drawCellRectangles(picture, matrix, cellWidth, cellHeight);
}

double matrixFullness(const AssocMatrix& matrix) {
    const int n = matrix.size();
    if (n <= 0) return 0.0;
    long long set = 0;
    for (int line = 1; line <= n; ++line) {
        const Word* packed = matrix.lineWords(line);
        if (!packed) continue;
        // Masking keeps bits past column N out of the count.
        for (int w = 0; w < wordsFor(n); ++w) set += std::popcount(packed[w] & maskOfWord(n, w));
    }
    // Example: 50 set cells in a 10 × 10 matrix give 100 × 50 ÷ 100 = 50 percent.
    return 100.0 * static_cast<double>(set) / (static_cast<double>(n) * n);
}

}  // namespace lumor

#include <QPainter>

namespace lumor {

double sumScale(int height, int largestSum, bool scaleOfTen) {
    // This is integer division, so a height of 75 gives 7 pixels per count.
    if (scaleOfTen) return height / 10;
    if (largestSum <= 0) return 0.0;
    // Example: height 70 and largest sum 8 give 8 whole pixels per count. Largest sum 100 gives 0
    // whole pixels, so the fraction 0.7 is returned.
    const int whole = height / largestSum;
    return whole > 0 ? whole : static_cast<double>(height) / largestSum;
}

void drawSumAxis(QPainter& painter, const QRect& area, int largestSum, double scale) {
    // save and restore keep the caller's pen and font.
    painter.save();
    painter.setPen(Qt::black);
    const int x = area.left();
    const int bottom = area.bottom();
    painter.drawLine(x, bottom, x, area.top());
    // Example: largest sum 12 gives a step of 3, so the labels read 0, 3, 6, 9 and 12.
    const int labelStep = largestSum / 5 + 1;
    QFont font = painter.font();
    font.setPixelSize(9);
    painter.setFont(font);
    for (int count = 0; count <= largestSum; ++count) {
        const int y = bottom - static_cast<int>(std::lround(count * scale));
        // Counts only rise from here, so the first tick above the area ends the loop.
        if (y < area.top()) break;
        painter.drawLine(x, y, x + 2, y);
        if (count % labelStep == 0)
            painter.drawText(QRect(x + 4, y - 6, 40, 12), Qt::AlignLeft | Qt::AlignVCenter,
                             QString::number(count));
    }
    painter.restore();
}

}  // namespace lumor
