// The matrix views, the zoom window and the threshold-vector window over a session's matrices.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <cmath>
#include <memory>
#include <set>

#include "app/matrixansicht.h"
#include "app/matrixbild.h"
#include "app/schwellfenster.h"
#include "app/zoomfenster.h"
#include "sitzung/sitzung.h"

namespace lumor {
namespace {

// Opaque red, as drawn by the views for marked lines and the threshold window's middle line.
constexpr QRgb kRed = 0xFFFF0000;
// Pixels of the status line below the chart; makeView adds them so the matrix area stays square.
constexpr int kStatus = 18;

class MatrixViewTest : public ::testing::Test {
  protected:
    // A session of matrix size n; the long-term matrix (view 4) learnt lines -> columns.
    void makeSession(int n, std::initializer_list<int> lines, std::initializer_list<int> columns) {
        // The folder does not exist, so nothing is read from disk. The matrices are sized by hand,
        // and every given line learns every given column in the long-term matrix.
        session = std::make_unique<Session>("/nonexistent/", Random(5));
        initMatrixSet(session->matrices, n);
        session->matrices.size = n;
        learn(session->matrices[kLongTermMatrix], Vector(lines), Vector(columns));
    }
    // View 4 with a matrix area of side pixels square.
    std::unique_ptr<MatrixView> makeView(int side) {
        // The window is made taller than `side` by the chart and the status line so the matrix
        // area is exactly side × side. For example 320 pixels over 16 lines gives cells of 20 × 20
        // pixels.
        auto view = std::make_unique<MatrixView>(*session, 4);
        view->resize(side, side + MatrixView::kChartHeight + kStatus);
        view->refresh();
        return view;
    }
    // Answer, success flag and percentage are discarded; the call matters for the recall state it
    // leaves in the matrices, which the view draws as marked lines and a chart.
    void recallLongTerm(std::initializer_list<int> question) {
        Vector answer;
        bool ok = false;
        double percent = 0;
        recall(session->matrices, kLongTermMatrix, Vector(question), answer, ok, percent);
    }
    // The move event is sent straight to the widget, so pointer tracking can be tested without
    // moving the real cursor.
    static void moveTo(QWidget& widget, QPoint pos) {
        QMouseEvent move(QEvent::MouseMove, pos, widget.mapToGlobal(pos), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&widget, &move);
    }
    static void clickAt(QWidget& widget, QPoint pos) {
        QMouseEvent press(QEvent::MouseButtonPress, pos, widget.mapToGlobal(pos), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&widget, &press);
    }
    // True only if every pixel in the area has the colour; areaHas below is true if any pixel has
    // it.
    static bool areaIsColour(const QImage& image, const QRect& area, QRgb colour) {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (image.pixel(x, y) != colour) return false;
        return true;
    }
    static bool areaHas(const QImage& image, const QRect& area, QRgb colour) {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (image.pixel(x, y) == colour) return true;
        return false;
    }

    std::unique_ptr<Session> session;
};

TEST_F(MatrixViewTest, BeforeEnteringMatrixAndChartStayInTheWindowColour) {
    makeSession(16, {2, 5, 9}, {3, 4});
    session->matrices.programEntered = true;
    recallLongTerm({2, 5, 9});
    // With programEntered false the view draws neither cells nor recall marks, even though a
    // recall has just taken place.
    session->matrices.programEntered = false;  // as after an edit of the program text
    auto view = makeView(320);
    const QImage shot = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb window = view->palette().color(QPalette::Window).rgb();
    EXPECT_TRUE(areaIsColour(shot, view->matrixArea(), window));
    EXPECT_TRUE(areaIsColour(shot, view->chartArea(), window));
}

TEST_F(MatrixViewTest, ThreeActiveLinesGiveExactlyThreeRedDottedRowsAndAChart) {
    makeSession(16, {2, 5, 9}, {3, 4});
    session->matrices.programEntered = true;
    recallLongTerm({2, 5, 9});
    auto view = makeView(320);
    const QImage shot = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    std::set<int> redRows;
    const QRect area = view->matrixArea();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (shot.pixel(x, y) == kRed) redRows.insert(y);
    // Cells are 20 pixels high: line i is marked at (i - 0.5) × 20.
    EXPECT_EQ(redRows, (std::set<int>{30, 90, 170}));
    // Red and white alternate along a marked line, starting red at x 10.
    EXPECT_EQ(shot.pixel(10, 30), kRed);
    EXPECT_EQ(shot.pixel(11, 30), kPictureWhite);  // dotted
    EXPECT_EQ(shot.pixel(50, 30), 0xFF00FF00u);    // inverted over a set cell: still visible
    EXPECT_EQ(shot.pixel(45, 25), kCellBlue);      // line 2, column 3
    EXPECT_EQ(shot.pixel(5, 5), kPictureWhite);
    EXPECT_TRUE(areaHas(shot, view->chartArea(), kCellBlue));
}

TEST_F(MatrixViewTest, NoChartAfterARecallWhoseLargestSumIsZero) {
    makeSession(16, {2, 5, 9}, {3, 4});
    session->matrices.programEntered = true;
    recallLongTerm({12});  // a line that learnt nothing
    auto view = makeView(320);
    const QImage shot = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_FALSE(areaHas(shot, view->chartArea(), kCellBlue));
    EXPECT_TRUE(areaHas(shot, view->matrixArea(), kRed));  // the line is still marked
}

TEST_F(MatrixViewTest, AtTheLargestSizeEverySetCellIsOnePixel) {
    // 8192 lines drawn into 200 pixels: a cell is 200/8192 ≈ 0.0244 pixels, so several lines share
    // a pixel row.
    makeSession(8192, {1, 4000, 8192}, {1, 3333, 8192});
    session->matrices.programEntered = true;
    auto view = makeView(200);
    const QImage& picture = view->picture();
    ASSERT_EQ(picture.size(), QSize(200, 200));
    int blue = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) blue += picture.pixel(x, y) == kCellBlue;
    EXPECT_EQ(blue, 9);
    const double cell = 200.0 / 8192;
    for (int line : {1, 4000, 8192})
        for (int column : {1, 3333, 8192}) {
            const int x = std::min(199, static_cast<int>(std::lround((column - 1) * cell)));
            const int y = std::min(199, static_cast<int>(std::lround((line - 1) * cell)));
            EXPECT_EQ(picture.pixel(x, y), kCellBlue) << line << "/" << column;
        }
}

// The expected picture is built independently: each set cell of a present line becomes the blue
// pixel at its rounded top-left corner, clamped to the last row and column, and the drawn picture
// must match it pixel for pixel. The random seed is the width, so each size gets its own fixed set
// of 3000 cells.
TEST_F(MatrixViewTest, PixelCellsAreTheCornersOfAllSetCells) {
    // Many lines share a pixel row and many columns a pixel column.
    for (const QSize size : {QSize(300, 300), QSize(800, 120), QSize(97, 700)}) {
        AssocMatrix m;
        initMatrix(m, MatrixMode::Accumulating, 1000);
        Random random(size.width());
        for (int k = 0; k < 3000; ++k) setCell(m, random.uniform(1, 1000), random.uniform(1, 1000));
        QImage picture(size, QImage::Format_RGB32);
        drawMatrixPicture(picture, m);
        QImage expected(size, QImage::Format_RGB32);
        expected.fill(kPictureWhite);
        const double w = size.width() / 1000.0;
        const double h = size.height() / 1000.0;
        for (int i = 1; i <= 1000; ++i)
            for (int j = 1; j <= 1000; ++j)
                if (m.linePresent(i) && m.cell(i, j))
                    expected.setPixel(
                        std::min(size.width() - 1, static_cast<int>(std::lround((j - 1) * w))),
                        std::min(size.height() - 1, static_cast<int>(std::lround((i - 1) * h))),
                        kCellBlue);
        EXPECT_TRUE(picture == expected) << size.width() << "x" << size.height();
    }
}

TEST_F(MatrixViewTest, StatusShowsLineAndColumnUnderThePointerAndTheFullness) {
    makeSession(16, {2, 5, 9}, {3, 4});
    session->matrices.programEntered = true;
    auto view = makeView(320);  // cells of 20 × 20 pixels
    struct Case {
        QPoint pos;
        const char* text;
    };
    for (const Case& c : {Case{{0, 0}, "1/1"}, Case{{45, 65}, "4/3"}, Case{{19, 20}, "2/1"},
                          Case{{319, 319}, "16/16"}}) {
        moveTo(*view, c.pos);
        EXPECT_TRUE(view->statusText().startsWith(c.text)) << view->statusText().toStdString();
    }
    // Fullness is shown with one decimal and a decimal comma: 6 of 256 cells is 2.34 %, shown as
    // "2,3".
    EXPECT_TRUE(view->statusText().endsWith("2,3 % belegt"));  // 6 of 256 cells
    moveTo(*view, view->chartArea().center());
    // Over the chart only the fullness is shown.
    EXPECT_EQ(view->statusText(), "2,3 % belegt");
}

TEST_F(MatrixViewTest, ClickInTheMatrixOpensTheZoomWhoseClickInvertsACell) {
    makeSession(16, {2, 5, 9}, {3, 4});
    session->matrices.programEntered = true;
    auto view = makeView(320);
    clickAt(*view, {45, 65});  // line 4, column 3
    ZoomWindow* zoom = view->zoomWindow();
    ASSERT_NE(zoom, nullptr);
    EXPECT_TRUE(zoom->isVisible());
    EXPECT_EQ(zoom->windowTitle(), QString::fromUtf8(" Zoombox: Langzeitged\u00e4chtnis"));
    zoom->resize(300, 300);
    EXPECT_EQ(zoom->centreLine(), 4);
    EXPECT_EQ(zoom->centreColumn(), 3);
    EXPECT_EQ(zoom->firstLine(), 1);
    const AssocMatrix& m = session->matrices[kLongTermMatrix];
    ASSERT_FALSE(m.linePresent(4));
    clickAt(*zoom, {152, 151});  // the centre cell
    EXPECT_TRUE(m.linePresent(4));
    EXPECT_TRUE(m.cell(4, 3));
    // Inverting a cell in the zoom window also redraws the view's picture.
    EXPECT_EQ(view->picture().pixel(45, 65), kCellBlue);
    clickAt(*zoom, {150 - 5, 150 - 10});  // line 2, column 2: was clear
    EXPECT_TRUE(m.cell(2, 2));
    clickAt(*zoom, {150 + 5, 150 - 10});  // line 2, column 4: was set
    EXPECT_FALSE(m.cell(2, 4));
    clickAt(*zoom, {2, 2});                                    // beyond line 1: nothing happens
    // 6 learnt cells, plus (4,3) and (2,2), minus (2,4), give 7 of 256, which is 2.73 %, shown as
    // "2,7".
    EXPECT_TRUE(view->statusText().endsWith("2,7 % belegt"));  // 7 of 256 cells
    zoom->close();
}

TEST_F(MatrixViewTest, ZoomToolsDisturbThePartShownAndRedrawTheView) {
    makeSession(16, {2, 5, 9}, {3, 4});  // radius 1: a disc is its centre cell
    session->matrices.programEntered = true;
    auto view = makeView(320);
    view->openZoom(8, 8);
    ZoomWindow& zoom = *view->zoomWindow();
    zoom.resize(300, 300);
    const AssocMatrix& m = session->matrices[kLongTermMatrix];
    const QPoint line9column3(150 - 5 * 5, 150 + 5);
    zoom.applyTool(DisturbanceTool::Punch, line9column3);
    EXPECT_FALSE(m.cell(9, 3));
    EXPECT_EQ(view->picture().pixel(45, 165), kPictureWhite);
    zoom.applyTool(DisturbanceTool::CircleSet, QPoint(150, 150));
    EXPECT_TRUE(m.cell(8, 8));
    zoom.applyTool(DisturbanceTool::CircleXor, QPoint(150, 150));
    // Two XORs over the same disc cancel out, leaving (8,8) set.
    zoom.applyTool(DisturbanceTool::CircleXor, QPoint(150, 150));
    EXPECT_TRUE(m.cell(8, 8));
    zoom.applyTool(DisturbanceTool::WateringCan, QPoint(150, 150));  // clears at most 2 cells
    // Before the watering can there are 6 set cells (one cleared and one set), so clearing at most
    // 2 leaves at least 4 of 256.
    EXPECT_GE(matrixFullness(m), 100.0 * 4 / 256);
    EXPECT_TRUE(view->statusText().endsWith(
        QString::number(matrixFullness(m), 'f', 1).replace('.', ',') + " % belegt"));
}

TEST_F(MatrixViewTest, ClickInTheChartOpensTheThresholdWindowAtThatColumn) {
    makeSession(16, {2, 5, 9}, {3, 4});
    session->matrices.programEntered = true;
    recallLongTerm({2, 5, 9});
    auto view = makeView(320);
    // x 70 falls in column 4 (60 to 79) of the chart.
    clickAt(*view, {70, view->chartArea().center().y()});  // column 4
    ThresholdWindow* window = view->thresholdWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->middleColumn(), 4);
    window->resize(400, 250);
    // In the 400-pixel window the middle column is at x 200, and columns are 5 pixels apart.
    EXPECT_EQ(window->columnAt(200), 4);
    EXPECT_EQ(window->columnAt(200 - 5), 3);
    moveTo(*window, {200 + 10, 100});
    EXPECT_EQ(window->valueText(), "6");
    const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shot.pixel(200, 200), kRed);                 // the middle line
    // The middle column's bar starts at x 200; at x 202 it is blue, while the middle line itself
    // is red at x 200.
    EXPECT_EQ(shot.pixel(202, 200), kCellBlue);            // bar of column 4
    EXPECT_EQ(shot.pixel(200 + 3 * 5, 200), 0xFFFFFFFFu);  // column 7 summed nothing
    window->close();
}

TEST_F(MatrixViewTest, ThePictureIsSavedAsPngUnderTheNameTheHookGives) {
    makeSession(16, {2, 5, 9}, {3, 4});
    session->matrices.programEntered = true;
    auto view = makeView(320);
    QTemporaryDir dir;
    const QString name = dir.filePath("bild.png");
    // The hook supplies the file name; an empty name makes savePicture fail without writing
    // anything.
    view->setSaveNameHook([](QWidget*) { return QString(); });
    EXPECT_FALSE(view->savePicture());
    view->setSaveNameHook([name](QWidget*) { return name; });
    ASSERT_TRUE(view->savePicture());
    const QImage saved(name, "PNG");
    // The saved PNG is the matrix picture alone, 320 × 320, without the chart or the status line.
    EXPECT_EQ(saved.size(), QSize(320, 320));
    EXPECT_EQ(saved.pixel(45, 25), kCellBlue);
}

// Each of the four views has its caption and its matrix. toggleShown shows or hides all of them at
// once, and arrange places them in one row at 1280 but puts views 3 and 4 below 1 and 2 at 1024.
TEST_F(MatrixViewTest, TheFourViewsShowTheirMatricesAndAreShownAndPlacedTogether) {
    makeSession(16, {1}, {1});
    MatrixViews views(*session);
    const struct {
        int view;
        const char* caption;
        MatrixIndex matrix;
    } table[] = {{1, " Ablaufmatrix", kSequenceMatrix},
                 {2, " Befehlsmatrix", kCommandMatrix},
                 {3, " Kurzzeitged\u00e4chtnis", kShortTermMatrix},
                 {4, " Langzeitged\u00e4chtnis", kLongTermMatrix}};
    for (const auto& row : table) {
        EXPECT_EQ(views.view(row.view).windowTitle(), QString::fromUtf8(row.caption));
        EXPECT_EQ(views.view(row.view).matrixIndex(), row.matrix);
    }
    EXPECT_FALSE(views.allShown());
    views.toggleShown();
    EXPECT_TRUE(views.allShown());
    views.arrange(1024);
    EXPECT_EQ(views.view(1).y(), views.view(2).y());
    EXPECT_LT(views.view(1).y(), views.view(3).y());
    views.arrange(1280);
    for (int v = 2; v <= 4; ++v) {
        EXPECT_EQ(views.view(v).y(), views.view(1).y());
        EXPECT_GT(views.view(v).x(), views.view(v - 1).x());
    }
    views.refreshAll();
    views.toggleShown();
    EXPECT_FALSE(views.allShown());
}

// However often its view is clicked, a matrix has one zoom window, titled with the matrix's
// name in the language of the moment.
TEST_F(MatrixViewTest, EachMatrixHasOneZoomWindowNamedAfterIt) {
    makeSession(16, {1}, {1});
    MatrixViews views(*session);
    const char* const german[] = {" Zoombox: Ablaufmatrix", " Zoombox: Befehlsmatrix",
                                  " Zoombox: Kurzzeitged\u00e4chtnis",
                                  " Zoombox: Langzeitged\u00e4chtnis"};
    // Opening a second time at another cell gives back the same zoom window, so four views leave
    // exactly four visible zoom windows.
    for (int v = 1; v <= 4; ++v) {
        views.view(v).openZoom(3, 3);
        ZoomWindow* zoom = views.view(v).zoomWindow();
        views.view(v).openZoom(9, 9);
        EXPECT_EQ(views.view(v).zoomWindow(), zoom) << v;
        EXPECT_EQ(zoom->windowTitle(), QString::fromUtf8(german[v - 1])) << v;
    }
    int zoomWindows = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<ZoomWindow*>(w) && w->isVisible()) ++zoomWindows;
    EXPECT_EQ(zoomWindows, 4);

    // After the lists change, applyCaptions retitles the zoom windows that are already open, with
    // the matrix names in the new language.
    session->lists = LanguageLists::load(LUMOR_PROGRAM_FOLDER "/", Language::English);
    views.applyCaptions();
    EXPECT_EQ(views.view(1).zoomWindow()->windowTitle(),
              QStringLiteral(" Zoom box: Sequence matrix"));
    EXPECT_EQ(views.view(4).zoomWindow()->windowTitle(),
              QStringLiteral(" Zoom box: Long-term memory"));
}

}  // namespace
}  // namespace lumor
