/*
 * Generates, stores, reads back and paints random colour fields of rectangles, octagons, hexagons
 * or triangles for a paper format. generateField turns a request into a cell size from the paper's
 * pixels per centimetre and cellSizeOf, then draws one palette entry or grey level for each colour
 * slot. RandomField::colour addresses these slots by row, column and slot within the cell
 * (coloursPerCell). fieldFileBytes writes a CRLF text layout of seven header lines and one colour
 * per line, which readFieldFile parses. The painters turn a field into filled polygons for a
 * preview or a printed page, and the calibration functions paint the palette itself.
 */
#include "nxt/zufallspapier.h"

#include <QColor>
#include <QPainter>
#include <QPolygon>
#include <array>
#include <cmath>
#include <cstdio>

#include "core/texte.h"
#include "core/zahlen.h"

namespace lumor {

namespace {

int roundPx(double v) {
    return static_cast<int>(roundHalfEven(v));
}

// FieldColour keeps red in the low byte, green in the next and blue in the third, the order
// featurePalette packs with r + 256g + 65536b; 0x0000FF is therefore pure red here.
QColor qColourOf(FieldColour c) {
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

// A filled polygon with an outline of its own colour; points rounded to whole pixels.
void fillPolygon(QPainter& p, FieldColour colour,
                 std::initializer_list<std::pair<double, double>> points) {
    QPolygon polygon;
    for (const auto& [x, y] : points) polygon << QPoint(roundPx(x), roundPx(y));
    const QColor c = qColourOf(colour);
    p.setPen(c);
    p.setBrush(c);
    p.drawPolygon(polygon);
}

// Parses the whole trimmed text as a decimal number. Leftover characters, an empty text or a value
// outside the 32-bit int range give nothing, so "12a" and "3.0" are refused.
std::optional<int> fieldNumber(std::string_view text) {
    const std::string t(trim(text));
    if (t.empty()) return std::nullopt;
    char* end = nullptr;
    const long long v = std::strtoll(t.c_str(), &end, 10);
    if (*end != '\0' || v < INT32_MIN || v > INT32_MAX) return std::nullopt;
    return static_cast<int>(v);
}

// Every comma becomes a point first, so "2,5" reads as 2.5. Trailing characters and infinite or
// NaN results are refused.
std::optional<double> realNumber(std::string_view text) {
    std::string t(trim(text));
    for (char& ch : t)
        if (ch == ',') ch = '.';
    if (t.empty()) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    if (*end != '\0' || !std::isfinite(v)) return std::nullopt;
    return v;
}

// One decimal only, so a box width of 2.54 is stored as "2.5" and reads back as 2.5.
std::string oneDecimal(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", v);
    return text;
}

}  // namespace

// These words form the file's first line, and shapeOfWord matches them exactly after trimming. The
// return after the switch is reached only by a value outside the four enumerators.
std::string shapeWord(FieldShape shape) {
    switch (shape) {
        case FieldShape::Octagons:
            return "Achtecke";
        case FieldShape::Rectangles:
            return "Rechtecke";
        case FieldShape::Triangles:
            return "Dreiecke";
        case FieldShape::Hexagons:
            return "Sechsecke";
    }
    return "Rechtecke";
}

std::optional<FieldShape> shapeOfWord(std::string_view word) {
    for (FieldShape s : {FieldShape::Octagons, FieldShape::Rectangles, FieldShape::Triangles,
                         FieldShape::Hexagons})
        if (trim(word) == shapeWord(s)) return s;
    return std::nullopt;
}

// The number of colour slots per cell: the painters call colour(k) for two hexagons or four
// triangles per cell.
int coloursPerCell(FieldShape shape) {
    switch (shape) {
        case FieldShape::Hexagons:
            return 2;
        case FieldShape::Triangles:
            return 4;
        default:
            return 1;
    }
}

const std::vector<PaperFormat>& paperFormats() {
    static const std::vector<PaperFormat> formats = {{"DINA4", 21.0, 29.7},
                                                     {"DINA3", 29.7, 42.0},
                                                     {"DINA2", 42.0, 59.4},
                                                     {"DINA1", 59.4, 84.1},
                                                     {"DINA0", 84.1, 118.9}};
    return formats;
}

std::optional<PaperFormat> paperFormat(std::string_view name) {
    for (const PaperFormat& f : paperFormats())
        if (trim(name) == f.name) return f;
    return std::nullopt;
}

// The first 16 colours are fixed. From the 17th on, each channel is drawn from uniform(0, 254) and
// packed red-low, the order qColourOf reads. An m of 0 or less gives an empty palette.
std::vector<FieldColour> featurePalette(int m, Random& random) {
    static constexpr std::array<FieldColour, 16> kFixed = {
        0x000000, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
        0xC0C0C0, 0xFFC0C0, 0xC0FFC0, 0xFFFFC0, 0xC0C0FF, 0xFFC0FF, 0xC0FFFF, 0xFFFFFF};
    std::vector<FieldColour> palette;
    for (int i = 0; i < m; ++i) {
        if (i < 16) {
            palette.push_back(kFixed[static_cast<std::size_t>(i)]);
        } else {
            const auto r = static_cast<FieldColour>(random.uniform(0, 254));
            const auto g = static_cast<FieldColour>(random.uniform(0, 254));
            const auto b = static_cast<FieldColour>(random.uniform(0, 254));
            palette.push_back(r + 256 * g + 65536 * b);
        }
    }
    return palette;
}

// b is the box width and c the box height, which only rectangles use. An octagon with side b needs
// a bounding square of b/(√2 − 1): b = 1 cm at 100 px/cm gives 241 px. Hexagon cells are 3b wide
// and √3·b high; triangle cells are b by √3·b.
CellSize cellSizeOf(FieldShape shape, double b, double c, double px, double py) {
    switch (shape) {
        case FieldShape::Rectangles:
            return {roundPx(b * px), roundPx(c * py)};
        case FieldShape::Octagons: {
            const int side = roundPx(b / (std::sqrt(2.0) - 1) * px);
            return {side, side};
        }
        case FieldShape::Hexagons:
            return {roundPx(3 * b * px), roundPx(std::sqrt(3.0) * b * py)};
        case FieldShape::Triangles:
            return {roundPx(b * px), roundPx(std::sqrt(3.0) * b * py)};
    }
    return {};
}

// Slot index (row × columns + column) × slots per cell + k: with triangles and 10 columns, row 2,
// column 3, slot 1 is 23 × 4 + 1 = 93. An index past the list gives white.
FieldColour RandomField::colour(int row, int column, int k) const {
    const std::size_t at = (static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
                            static_cast<std::size_t>(column)) *
                               static_cast<std::size_t>(coloursPerCell(shape)) +
                           static_cast<std::size_t>(k);
    return at < colours.size() ? colours[at] : 0xFFFFFF;
}

// Five features use the fixed table, with k clamped into it. Otherwise the levels spread evenly
// from 0 to 255: m = 3 gives 0, 128 (127.5 rounded) and 255. One feature or fewer gives black.
int greyLevel(int k, int m) {
    if (m == 5) {
        static constexpr int kFive[] = {0, 85, 135, 185, 255};
        return kFive[std::clamp(k, 0, 4)];
    }
    if (m <= 1) return 0;
    return roundPx(k * 255.0 / (m - 1));
}

// Pixels per centimetre come from the page size in pixels over the paper size in centimetres, and
// only whole cells count. A4 at 2100 × 2970 px gives 100 px/cm; 1.5 × 1 cm rectangles make 150 ×
// 100 px cells, so 14 columns and 29 rows.
FieldResult generateField(const FieldRequest& q, Random& random) {
    const auto paper = paperFormat(q.paper);
    if (!paper) return {std::nullopt, "+++ Unbekanntes Papierformat: " + q.paper};
    const double px = q.pageWidthPx / paper->widthCm;
    const double py = q.pageHeightPx / paper->heightCm;
    const CellSize cell = cellSizeOf(q.shape, q.boxWidthCm, q.boxHeightCm, px, py);
    if (cell.width <= 0 || cell.height <= 0 || q.pageWidthPx <= 0 || q.pageHeightPx <= 0)
        return {std::nullopt, "+++ Die Farbk\xE4stchen sind zu klein f\xFCr das Blatt"};
    RandomField f;
    f.shape = q.shape;
    f.paper = paper->name;
    f.boxWidthCm = q.boxWidthCm;
    f.boxHeightCm = q.boxHeightCm;
    f.columns = q.pageWidthPx / cell.width;
    f.rows = q.pageHeightPx / cell.height;
    // At least one feature, so the uniform ranges below are never empty.
    f.features = std::max(q.features, 1);
    // Counted in 64 bits so that rows × columns × slots cannot overflow int before it is compared
    // with the limit.
    const std::int64_t count =
        static_cast<std::int64_t>(f.rows) * f.columns * coloursPerCell(f.shape);
    if (count > kMaxFieldColours)
        return {std::nullopt, "+++ Zu viele Farbk\xE4stchen (" + std::to_string(f.rows) + " x " +
                                  std::to_string(f.columns) +
                                  "): bitte gr\xF6\xDF"
                                  "ere K\xE4stchen w\xE4hlen"};
    const std::vector<FieldColour> palette = featurePalette(f.features, random);
    f.colours.reserve(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i) {
        // Grey mode draws a level index 0..m−1 and puts the same grey into all three channel
        // bytes. Colour mode draws 1..m and subtracts one to get the palette index.
        if (q.grey) {
            const auto g =
                static_cast<FieldColour>(greyLevel(random.uniform(0, f.features - 1), f.features));
            f.colours.push_back(g + 256 * g + 65536 * g);
        } else {
            f.colours.push_back(
                palette[static_cast<std::size_t>(random.uniform(1, f.features) - 1)]);
        }
    }
    return {std::move(f), {}};
}

// Writes seven header lines (shape word, paper name, box width, box height, rows, columns,
// features), then one decimal colour per line, each ending in CRLF; this is the layout
// readFieldFile expects.
std::string fieldFileBytes(const RandomField& f) {
    std::string out;
    out.reserve(f.colours.size() * 10 + 64);
    for (const std::string& line :
         {shapeWord(f.shape), f.paper, oneDecimal(f.boxWidthCm), oneDecimal(f.boxHeightCm),
          std::to_string(f.rows), std::to_string(f.columns), std::to_string(f.features)})
        out += line + "\r\n";
    for (FieldColour c : f.colours) out += std::to_string(c) + "\r\n";
    return out;
}

// Everything is checked before field is touched, so a Broken or FeaturesDiffer result leaves the
// field as it was. An unknown shape word keeps the field's current shape. The paper line is taken
// as it stands and is checked only by paintFieldPage.
FieldLoad readFieldFile(std::string_view bytes, int modelFeatures, RandomField& field) {
    const std::vector<std::string> lines = splitLines(bytes);
    if (lines.size() < 7) return FieldLoad::Broken;
    const FieldShape shape = shapeOfWord(lines[0]).value_or(field.shape);
    const auto width = realNumber(lines[2]);
    const auto height = realNumber(lines[3]);
    const auto rows = fieldNumber(lines[4]);
    const auto columns = fieldNumber(lines[5]);
    const auto m = fieldNumber(lines[6]);
    if (!width || !height || !rows || !columns || !m || *rows < 0 || *columns < 0)
        return FieldLoad::Broken;
    // A file made for another number of features gets its own result, so the caller can tell it
    // apart from a damaged file.
    if (*m != modelFeatures) return FieldLoad::FeaturesDiffer;
    const std::int64_t count = static_cast<std::int64_t>(*rows) * *columns * coloursPerCell(shape);
    // Lines after the expected colours are ignored; fewer lines than rows × columns × slots make
    // the file Broken.
    if (count > kMaxFieldColours || static_cast<std::int64_t>(lines.size()) - 7 < count)
        return FieldLoad::Broken;
    std::vector<FieldColour> colours;
    colours.reserve(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i) {
        const auto c = fieldNumber(lines[static_cast<std::size_t>(7 + i)]);
        // Each colour must fit in 24 bits; one negative or over 0xFFFFFF value makes the whole
        // file Broken.
        if (!c || *c < 0 || *c > 0xFFFFFF) return FieldLoad::Broken;
        colours.push_back(static_cast<FieldColour>(*c));
    }
    field.shape = shape;
    field.paper = std::string(trim(lines[1]));
    field.boxWidthCm = *width;
    field.boxHeightCm = *height;
    field.rows = *rows;
    field.columns = *columns;
    field.features = *m;
    field.colours = std::move(colours);
    return FieldLoad::Loaded;
}

// Fits the whole field into wp × hp pixels. r runs along x with step sx = wp / rows; c runs along
// y with step sy = hp / columns, counted from the bottom, so cell (1,1) is in the lower-left
// corner.
void paintPreview(QPainter& p, const RandomField& f, int wp, int hp) {
    if (f.rows <= 0 || f.columns <= 0) return;
    const double sx = static_cast<double>(wp) / f.rows;
    const double sy = static_cast<double>(hp) / f.columns;
    for (int r = 1; r <= f.rows; ++r) {
        for (int c = 1; c <= f.columns; ++c) {
            const double X = (r - 1) * sx;
            const double Y = hp - c * sy;
            const auto colour = [&](int k) { return f.colour(r - 1, c - 1, k); };
            switch (f.shape) {
                case FieldShape::Rectangles: {
                    // The corners are rounded from the cell index rather than from X plus sx, so
                    // neighbouring rectangles share their rounded edges.
                    const double x0 = roundPx(X), x1 = roundPx(r * sx);
                    const double y0 = roundPx((f.columns - c) * sy),
                                 y1 = roundPx((f.columns - c + 1) * sy);
                    fillPolygon(p, colour(0), {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
                    break;
                }
                case FieldShape::Octagons: {
                    // k = 1/(2 + √2) is the share of the cell cut off at each corner, and the
                    // straight middle is √2·k, so k + √2k + k = 1 and the octagon fills the cell
                    // exactly.
                    const double k = 1 / (std::sqrt(2.0) + 2);
                    const double ox = k * sx, dx = std::sqrt(2.0) * k * sx;
                    const double oy = k * sy, dy = std::sqrt(2.0) * k * sy;
                    fillPolygon(p, colour(0),
                                {{X + ox, Y},
                                 {X + ox + dx, Y},
                                 {X + sx, Y + oy},
                                 {X + sx, Y + oy + dy},
                                 {X + ox + dx, Y + sy},
                                 {X + ox, Y + sy},
                                 {X, Y + oy + dy},
                                 {X, Y + oy}});
                    break;
                }
                case FieldShape::Hexagons: {
                    // Heights are in sixths (q) and thirds (t) of sy. The second hexagon lies half
                    // a cell width further right and one cell height higher than the first, so it
                    // reaches into the neighbouring cells.
                    const double h = sx / 2, q = sy / 6, t = sy / 3;
                    const double Y1 = Y + 2 * q;
                    fillPolygon(p, colour(0),
                                {{X + h, Y1},
                                 {X + 2 * h, Y1 + q},
                                 {X + 2 * h, Y1 + q + t},
                                 {X + h, Y1 + 2 * q + t},
                                 {X, Y1 + q + t},
                                 {X, Y1 + q}});
                    const double Y2 = Y1 - sy;
                    fillPolygon(p, colour(1),
                                {{X + 2 * h, Y2 + q + t},
                                 {X + 3 * h, Y2 + 2 * q + t},
                                 {X + 3 * h, Y2 + 2 * q + 2 * t},
                                 {X + 2 * h, Y2 + 3 * q + 2 * t},
                                 {X + h, Y2 + 2 * q + 2 * t},
                                 {X + h, Y2 + 2 * q + t}});
                    break;
                }
                case FieldShape::Triangles: {
                    // Four triangles in slots 0 to 3. Each half of the cell holds one pointing
                    // right and one pointing left, and the right half's pair sits v lower,
                    // reaching below the cell.
                    const double h = sx / 2, v = sy / 2;
                    fillPolygon(p, colour(0), {{X, Y}, {X + h, Y + v}, {X, Y + 2 * v}});
                    fillPolygon(p, colour(1), {{X, Y}, {X + h, Y - v}, {X + h, Y + v}});
                    fillPolygon(p, colour(2),
                                {{X + h, Y + v}, {X + 2 * h, Y + 2 * v}, {X + h, Y + 3 * v}});
                    fillPolygon(p, colour(3),
                                {{X + h, Y + v}, {X + 2 * h, Y}, {X + 2 * h, Y + 2 * v}});
                    break;
                }
            }
        }
    }
}

// Paints at the paper's real scale, with the cell size from cellSizeOf as in generateField. It
// returns false and paints nothing for an unknown paper name, an empty field, or cells that round
// to zero pixels.
bool paintFieldPage(QPainter& p, const RandomField& f, int pw, int ph) {
    const auto paper = paperFormat(f.paper);
    if (!paper || f.rows <= 0 || f.columns <= 0) return false;
    const double px = pw / paper->widthCm;
    const double py = ph / paper->heightCm;
    const CellSize cell = cellSizeOf(f.shape, f.boxWidthCm, f.boxHeightCm, px, py);
    if (cell.width <= 0 || cell.height <= 0) return false;
    const int bw = cell.width, bh = cell.height;
    // The offset is the fraction of a cell left over, times px, halved. pw 2100 with bw 150 gives
    // 0. With bw 160, 13.125 − 13 = 0.125, times 100 px/cm over 2 gives 6.
    const int x0 = roundPx((static_cast<double>(pw) / bw - pw / bw) * px / 2);
    const int y0 = roundPx((static_cast<double>(ph) / bh - ph / bh) * py / 2);
    // Both steps come from the box width, scaled by each axis's pixels per centimetre. The
    // octagon, hexagon and triangle coordinates below are measured in these units.
    const double sx = f.boxWidthCm * px;
    const double sy = f.boxWidthCm * py;
    const double r = std::sqrt(2.0);
    for (int i = 0; i < f.rows; ++i) {
        for (int j = 0; j < f.columns; ++j) {
            const double X = x0 + j * bw;
            const double Y = y0 + i * bh;
            const auto colour = [&](int k) { return f.colour(i, j, k); };
            switch (f.shape) {
                case FieldShape::Rectangles:
                    fillPolygon(p, colour(0), {{X, Y}, {X + bw, Y}, {X + bw, Y + bh}, {X, Y + bh}});
                    break;
                case FieldShape::Octagons: {
                    // Maps octagon coordinates in box-width units onto the page. The side is one
                    // unit, the corners are cut at 1/√2 on each axis, and the full width is √2 +
                    // 1, the bounding square cellSizeOf gives.
                    const auto at = [&](double u, double v) {
                        return std::pair{X + u * sx, Y + v * sy};
                    };
                    fillPolygon(
                        p, colour(0),
                        {at(1 / r, 0), at(1 / r + 1, 0), at(r + 1, 1 / r), at(r + 1, 1 / r + 1),
                         at(1 / r + 1, r + 1), at(1 / r, r + 1), at(0, 1 / r + 1), at(0, 1 / r)});
                    break;
                }
                case FieldShape::Hexagons:
                    // Two flat-topped hexagons with side sx and height bh. The second starts 1.5
                    // sides further right and half a height lower, so it reaches past the cell
                    // into the next one.
                    for (int k = 0; k < 2; ++k) {
                        const double mx = X + k * 1.5 * sx, my = Y + k * bh / 2.0;
                        fillPolygon(p, colour(k),
                                    {{mx + 0.5 * sx, my},
                                     {mx + 1.5 * sx, my},
                                     {mx + 2 * sx, my + bh / 2.0},
                                     {mx + 1.5 * sx, my + bh},
                                     {mx + 0.5 * sx, my + bh},
                                     {mx, my + bh / 2.0}});
                    }
                    break;
                case FieldShape::Triangles: {
                    // t is √3·b in vertical pixels. Each triangle below has base sx and height
                    // t/2, so it is equilateral with side b.
                    const double t = std::sqrt(3.0) * f.boxWidthCm * py;
                    for (int k = 0; k < 2; ++k) {
                        const double mx = X - k * sx / 2, my = Y + k * bh / 2.0;
                        fillPolygon(p, colour(2 * k),
                                    {{mx, my}, {mx + sx, my}, {mx + sx / 2, my + t / 2}});
                        fillPolygon(p, colour(2 * k + 1),
                                    {{mx + sx / 2, my + t / 2},
                                     {mx + sx, my},
                                     {mx + 1.5 * sx, my + t / 2}});
                    }
                    break;
                }
            }
        }
    }
    return true;
}

// One horizontal stripe per palette colour, ph / m whole pixels high and set in 50 px from both
// sides; the remainder of the division stays unpainted at the bottom. An empty palette paints
// nothing.
void paintCalibrationStripes(QPainter& p, const std::vector<FieldColour>& palette, int pw, int ph) {
    const int m = static_cast<int>(palette.size());
    if (m == 0) return;
    const int h = ph / m;
    for (int i = 1; i <= m; ++i)
        fillPolygon(p, palette[static_cast<std::size_t>(i - 1)],
                    {{50.0, (i - 1.0) * h},
                     {pw - 50.0, (i - 1.0) * h},
                     {pw - 50.0, 1.0 * i * h},
                     {50.0, 1.0 * i * h}});
}

// A centred 4 × 4 grid of squares scaled by 21 × 29.7 cm, which makes them 2 cm wide on A4. Index
// 4i + j fills down each column first, so entry 1 is below entry 0. Squares past the palette's
// size stay empty, and entries after the 16th are never painted.
void paintCalibrationSquares(QPainter& p, const std::vector<FieldColour>& palette, int pw, int ph) {
    const int sx = roundPx(2.0 * pw / 21.0);
    const int sy = roundPx(2.0 * ph / 29.7);
    const int x0 = (pw - 4 * sx) / 2;
    const int y0 = (ph - 4 * sy) / 2;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            const std::size_t index = static_cast<std::size_t>(4 * i + j);
            if (index >= palette.size()) continue;
            const double X = x0 + i * sx, Y = y0 + j * sy;
            fillPolygon(p, palette[index], {{X, Y}, {X + sx, Y}, {X + sx, Y + sy}, {X, Y + sy}});
        }
}

}  // namespace lumor
