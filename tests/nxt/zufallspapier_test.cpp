/*
 * Tests how random colour fields of tiled cells are made, stored and printed. generateField turns
 * a request (shape, paper, box size in cm, feature count, page size in pixels) into a result that
 * holds either a field of rows, columns and one colour per cell, or a message. cellSizeOf gives
 * the pixel size of one cell from the box size and pixels per cm. featurePalette supplies the
 * colours. fieldFileBytes and readFieldFile write and read the field as text. The painting tests
 * draw fields and calibration sheets into a PDF, render it back with pdftoppm and look at the
 * pixels, which needs pdftoppm installed.
 */
#include "nxt/zufallspapier.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <set>

namespace lumor {
namespace {

// 21 cm × 600 / 2.54 ≈ 4960.6 px across and 29.7 cm ≈ 7015.7 px down, which give the 4960 and 7016
// here.
constexpr int kA4Width600 = 4960;  // an A4 page at 600 dpi
constexpr int kA4Height600 = 7016;

TEST(Zufallspapier, CellsOfThePage) {
    Random random(1);
    FieldRequest q;
    q.shape = FieldShape::Rectangles;
    q.boxWidthCm = 1.0;
    q.boxHeightCm = 1.0;
    q.pageWidthPx = kA4Width600;
    q.pageHeightPx = kA4Height600;
    const FieldResult r = generateField(q, random);
    ASSERT_TRUE(r.field) << r.message;
    EXPECT_EQ(r.field->columns, 21);
    EXPECT_EQ(r.field->rows, 29);
    EXPECT_EQ(r.field->colours.size(), 21u * 29u);

    // An octagon of 1 cm sides fills a square cell of 2.414 cm.
    EXPECT_EQ(cellSizeOf(FieldShape::Octagons, 1.0, 5.0, 1000, 1000).width, 2414);
    // A square cell of 2.414 cm at 1000 px per cm gives 2414 px. The arguments after the box sizes
    // are pixels per cm across and down.
    EXPECT_EQ(cellSizeOf(FieldShape::Octagons, 1.0, 5.0, 1000, 1000).height, 2414);
    // At 100 px per cm a hexagon cell is 300 px wide, a triangle cell 173 px high (100 × √3 =
    // 173.2), and a rectangle takes its height straight from the 1.6 cm box.
    EXPECT_EQ(cellSizeOf(FieldShape::Hexagons, 1.0, 5.0, 100, 100).width, 300);
    EXPECT_EQ(cellSizeOf(FieldShape::Triangles, 1.0, 5.0, 100, 100).height, 173);
    EXPECT_EQ(cellSizeOf(FieldShape::Rectangles, 1.2, 1.6, 100, 100).height, 160);

    // Boxes too small for any cell, an unknown paper, and far too many cells give a message.
    q.boxWidthCm = 0.001;
    EXPECT_FALSE(generateField(q, random).field);
    q.boxWidthCm = 1.0;
    q.paper = "DINA5";
    EXPECT_FALSE(generateField(q, random).field);
    q.paper = "DINA0";
    q.boxWidthCm = q.boxHeightCm = 0.02;
    // 84.1 cm × 600 / 2.54 ≈ 19866 px. With 0.02 cm boxes on A0 there would be roughly 4200 × 5900
    // cells, over 24 million.
    q.pageWidthPx = 19866;  // A0 at 600 dpi
    q.pageHeightPx = 28087;
    const FieldResult huge = generateField(q, random);
    EXPECT_FALSE(huge.field);
    EXPECT_NE(huge.message.find("Zu viele"), std::string::npos);
}

// Each grey cell has equal red, green and blue bytes, so the colour is g × 65793 (0x010101). The
// cases list which grey levels appear for each feature count.
TEST(Zufallspapier, GreyLevels) {
    Random random(7);
    FieldRequest q;
    q.grey = true;
    q.boxWidthCm = q.boxHeightCm = 1.0;
    q.pageWidthPx = kA4Width600;
    q.pageHeightPx = kA4Height600;
    const struct {
        int m;
        std::set<int> greys;
    } cases[] = {
        {5, {0, 85, 135, 185, 255}},
        {2, {0, 255}},
        {3, {0, 128, 255}},
        {1, {0}},  // a single level: black, as feature 1 of the palette
    };
    for (const auto& c : cases) {
        q.features = c.m;
        const FieldResult r = generateField(q, random);
        ASSERT_TRUE(r.field);
        std::set<int> seen;
        for (FieldColour colour : r.field->colours) {
            const int g = static_cast<int>(colour & 0xFF);
            EXPECT_EQ(colour, static_cast<FieldColour>(g * 65793)) << "not grey";
            seen.insert(g);
        }
        EXPECT_EQ(seen, c.greys) << "m=" << c.m;
    }
}

// The first entries are fixed colours, and entries from 16 on are random. In each random entry
// every channel stays at 254 or below.
TEST(Zufallspapier, Palette) {
    Random random(3);
    const std::vector<FieldColour> p = featurePalette(20, random);
    ASSERT_EQ(p.size(), 20u);
    EXPECT_EQ(p[0], 0x000000u);
    EXPECT_EQ(p[1], 0xFF0000u);
    EXPECT_EQ(p[4], 0x0000FFu);
    EXPECT_EQ(p[15], 0xFFFFFFu);
    for (std::size_t i = 16; i < 20; ++i)
        for (int shift : {0, 8, 16}) EXPECT_LE((p[i] >> shift) & 0xFF, 254u);
}

// The file starts with the shape word, paper and box sizes, one per line and ending in CRLF.
// Reading back must give the same shape, size and colours.
TEST(Zufallspapier, FileRoundTripAndRefusals) {
    Random random(5);
    FieldRequest q;
    q.shape = FieldShape::Triangles;
    q.paper = "DINA3";
    q.boxWidthCm = 2.5;
    q.boxHeightCm = 1.6;
    q.features = 30;
    q.pageWidthPx = 700;
    q.pageHeightPx = 990;
    const RandomField made = *generateField(q, random).field;
    const std::string bytes = fieldFileBytes(made);
    EXPECT_EQ(bytes.rfind("Dreiecke\r\nDINA3\r\n2.5\r\n1.6\r\n", 0), 0u);

    RandomField loaded;
    ASSERT_EQ(readFieldFile(bytes, 30, loaded), FieldLoad::Loaded);
    EXPECT_EQ(loaded.shape, FieldShape::Triangles);
    EXPECT_EQ(loaded.rows, made.rows);
    EXPECT_EQ(loaded.columns, made.columns);
    EXPECT_EQ(loaded.colours, made.colours);

    // A model with 20 features refuses a field of 30, and keeps its own field.
    RandomField current;
    // The row count set by hand serves as a marker that readFieldFile leaves the target alone when
    // it refuses a file.
    current.rows = 3;
    EXPECT_EQ(readFieldFile(bytes, 20, current), FieldLoad::FeaturesDiffer);
    EXPECT_EQ(current.rows, 3);
    EXPECT_TRUE(current.colours.empty());

    // Truncated and corrupt files change nothing.
    for (const std::string& broken :
         {bytes.substr(0, bytes.size() / 2),
          std::string("Rechtecke\nDINA4\n1.0\n1.0\nzwei\n2\n30\n"),
          std::string("Rechtecke\nDINA4\n1.0\n1.0\n1\n1\n30\n-5\n"), std::string("Rechtecke\n")}) {
        EXPECT_EQ(readFieldFile(broken, 30, current), FieldLoad::Broken);
        EXPECT_EQ(current.rows, 3);
    }

    // An unknown shape word keeps the shape the field had, and the rest is read for it.
    current.shape = FieldShape::Hexagons;
    ASSERT_EQ(readFieldFile("Kreise\nDINA4\n1.0\n1.0\n1\n1\n30\n255\n65280\n", 30, current),
              FieldLoad::Loaded);
    EXPECT_EQ(current.shape, FieldShape::Hexagons);
    EXPECT_EQ(current.colours, (std::vector<FieldColour>{255, 65280}));
}

// Renders the first page of a PDF with pdftoppm at a low resolution.
QImage renderPdf(const QString& pdf, const QString& prefix) {
    // -r 30 renders at 30 dpi, and -singlefile writes exactly prefix.png. A timeout or a nonzero
    // exit returns a null image.
    QProcess pdftoppm;
    pdftoppm.start("pdftoppm", {"-r", "30", "-png", "-singlefile", pdf, prefix});
    if (!pdftoppm.waitForFinished(60000) || pdftoppm.exitCode() != 0) return {};
    return QImage(prefix + ".png");
}

TEST(Zufallspapier, SheetPrintedToPdf) {
    QTemporaryDir dir;
    // With LUMOR_KEEP_SHEETS set, the temporary folder and its PDF and PNG files are kept for
    // inspection.
    if (qEnvironmentVariableIsSet("LUMOR_KEEP_SHEETS")) dir.setAutoRemove(false);
    const QString pdf = dir.filePath("blatt.pdf");
    QPdfWriter writer(pdf);
    writer.setResolution(600);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    const int pw = writer.width(), ph = writer.height();
    EXPECT_NEAR(pw, kA4Width600, 2);
    EXPECT_NEAR(ph, kA4Height600, 2);

    Random random(11);
    FieldRequest q;
    q.shape = FieldShape::Rectangles;
    q.paper = "DINA4";
    q.boxWidthCm = 3.0;
    q.boxHeightCm = 3.0;
    // Feature 0 is black and feature 1 is 0xFF0000, which is blue: a field colour keeps blue in
    // its high byte, the reverse of QRgb.
    q.features = 2;  // black and blue
    q.pageWidthPx = pw;
    q.pageHeightPx = ph;
    const RandomField field = *generateField(q, random).field;
    {
        QPainter painter(&writer);
        ASSERT_TRUE(paintFieldPage(painter, field, pw, ph));
    }
    const QImage page = renderPdf(pdf, dir.filePath("blatt"));
    ASSERT_FALSE(page.isNull());
    // The sheet holds only black and blue cells, and white around them.
    std::set<QRgb> colours;
    // Sampling every third pixel of the 30 dpi render is enough to meet each colour present.
    for (int y = 0; y < page.height(); y += 3)
        for (int x = 0; x < page.width(); x += 3) colours.insert(page.pixel(x, y) & 0xFFFFFF);
    EXPECT_TRUE(colours.count(0x000000));
    EXPECT_TRUE(colours.count(0x0000FF));
    EXPECT_TRUE(colours.count(0xFFFFFF));
    // The cell in row 0, column 0 has the colour of the field's first cell.
    const double scale = page.width() / static_cast<double>(pw);
    const CellSize cell = cellSizeOf(field.shape, 3.0, 3.0, pw / 21.0, ph / 29.7);
    const QRgb first = page.pixel(static_cast<int>(cell.width * 0.5 * scale),
                                  static_cast<int>(cell.height * 0.5 * scale)) &
                       0xFFFFFF;
    // Colour 0 must render black, and the only other feature (0xFF0000) must render as QRgb blue
    // 0x0000FF.
    EXPECT_EQ(first, field.colours[0] == 0 ? 0x000000u : 0x0000FFu);
}

// Every tiling covers most of its page with its colours (octagons leave their corners white),
// and the calibration sheets show the palette.
TEST(Zufallspapier, TilingsAndCalibrationSheetsOnPaper) {
    QTemporaryDir dir;
    if (qEnvironmentVariableIsSet("LUMOR_KEEP_SHEETS")) dir.setAutoRemove(false);
    const struct {
        FieldShape shape;
        double least;  // the share of the page in colour at least
    } cases[] = {{FieldShape::Rectangles, 0.9},
                 {FieldShape::Octagons, 0.7},
                 {FieldShape::Hexagons, 0.7},
                 {FieldShape::Triangles, 0.7}};
    Random random(13);
    for (const auto& c : cases) {
        // Each sheet is named after its shape word, so a kept folder shows one PDF per tiling.
        const QString name = dir.filePath(QString::fromStdString(shapeWord(c.shape)));
        QPdfWriter writer(name + ".pdf");
        writer.setResolution(300);
        writer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        FieldRequest q;
        q.shape = c.shape;
        q.boxWidthCm = q.boxHeightCm = 1.0;
        // With three features no cell is white, so every white pixel counts as gap or margin.
        q.features = 3;  // black, blue, green: no white cells
        q.pageWidthPx = writer.width();
        q.pageHeightPx = writer.height();
        const RandomField field = *generateField(q, random).field;
        {
            QPainter painter(&writer);
            ASSERT_TRUE(paintFieldPage(painter, field, writer.width(), writer.height()));
        }
        const QImage page = renderPdf(name + ".pdf", name);
        ASSERT_FALSE(page.isNull()) << shapeWord(c.shape);
        // Every second pixel is sampled, and any pixel that is not pure white counts as coloured.
        int coloured = 0, all = 0;
        for (int y = 0; y < page.height(); y += 2)
            for (int x = 0; x < page.width(); x += 2, ++all)
                coloured += (page.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
        EXPECT_GT(coloured, c.least * all) << shapeWord(c.shape);
    }

    // Sixteen entries cover just the fixed colours, so the calibration sheets have no random
    // entries.
    const std::vector<FieldColour> palette = featurePalette(16, random);
    for (bool squares : {false, true}) {
        const QString name = dir.filePath(squares ? "quadrate" : "streifen");
        QPdfWriter writer(name + ".pdf");
        writer.setResolution(300);
        writer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        {
            QPainter painter(&writer);
            if (squares)
                paintCalibrationSquares(painter, palette, writer.width(), writer.height());
            else
                paintCalibrationStripes(painter, palette, writer.width(), writer.height());
        }
        const QImage page = renderPdf(name + ".pdf", name);
        ASSERT_FALSE(page.isNull());
        std::set<QRgb> colours;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) colours.insert(page.pixel(x, y) & 0xFFFFFF);
        // Red and blue bytes are swapped to compare with QRgb: 0xFF0000 becomes 0x0000FF. 0xC0C0C0
        // is the same either way.
        for (FieldColour fc : {0x000000u, 0xFF0000u, 0x00FF00u, 0x0000FFu, 0xC0C0C0u})
            EXPECT_TRUE(colours.count(((fc & 0xFF) << 16) | (fc & 0xFF00) | ((fc >> 16) & 0xFF)))
                << (squares ? "squares " : "stripes ") << std::hex << fc;
    }
}

}  // namespace
}  // namespace lumor
