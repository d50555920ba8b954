/*
 * Shows one of the session's four matrices per window: a cached picture of the cells with dotted
 * active lines, a chart of column sums beneath and a status line with the pointer's cell and how
 * full the matrix is. refresh rebuilds the picture and status and runs on show, on resize and
 * after zoom edits; paintEvent draws the cached picture and adds lines, ticks and chart over it. A
 * left click opens a zoom window on a cell or a threshold window on a column, each created once
 * and kept. MatrixViews owns the four views and shows, places, refreshes and recaptions them
 * together.
 */
#include "app/matrixansicht.h"

#include <QContextMenuEvent>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "app/matrixbild.h"
#include "app/qttext.h"
#include "app/schwellfenster.h"
#include "app/werkzeugfenster.h"
#include "app/zoomfenster.h"
#include "sitzung/sitzung.h"

namespace lumor {
namespace {

// The status label's strip at the bottom; the matrix area is what is left above the chart and this
// strip.
constexpr int kStatusHeight = 18;
// Seven ticks, one at each eighth of the area, on its top and left edges.
constexpr int kRulerTicks = 8;
// Drawn with exclusive or onto the picture: white becomes red and blue becomes green, so the
// line stays visible over set cells.
constexpr QRgb kActiveLineXor = 0xFF00FFFF;

constexpr int kZoomCaption = 210;
constexpr int kFullCaption = 325;         // "% belegt"
constexpr int kSavePictureCaption = 326;  // the pop-up menu's entry
constexpr int kSaveDialogCaption = 327;   // the file dialog's title

}  // namespace

// Views 1 to 3 pick their matrix; 4 and every other number give the long-term matrix.
MatrixIndex matrixOfView(int view) {
    switch (view) {
        case 1:
            return kSequenceMatrix;
        case 2:
            return kCommandMatrix;
        case 3:
            return kShortTermMatrix;
        default:
            return kLongTermMatrix;
    }
}

int captionOfView(int view) {
    // Clamped, so view 1 gives caption 111 and view 4 gives 114; numbers below 1 give 111, numbers
    // above 4 give 114.
    return 110 + std::clamp(view, 1, 4);
}

MatrixView::MatrixView(Session& session, int view, QWidget* parent)
    : QWidget(parent), session_(session), view_(view), status_(new QLabel(this)) {
    setAutoFillBackground(true);
    setMouseTracking(true);
    status_->setFrameShape(QFrame::Panel);
    status_->setFrameShadow(QFrame::Sunken);
    // Held as a function so it can be replaced; savePicture asks it for the file name.
    saveName_ = [this](QWidget* owner) {
        return QFileDialog::getSaveFileName(owner, caption(kSaveDialogCaption), QString(),
                                            QStringLiteral("PNG (*.png)"));
    };
    applyCaption();
    resize(300, 300 + kChartHeight + kStatusHeight);
}

MatrixView::~MatrixView() = default;

QString MatrixView::caption(int number) const {
    return toQt(session_.lists.caption(number));
}

// The view's own window and its zoom and threshold windows, which name its matrix.
void MatrixView::applyCaption() {
    setWindowTitle(caption(captionOfView(view_)));
    if (zoom_) zoom_->setWindowTitle(zoomTitle());
    if (threshold_) threshold_->applyCaption();
    updateStatus();
}

// " Zoombox: Ablaufmatrix": the zoom window's caption and the name of the view's matrix.
QString MatrixView::zoomTitle() const {
    return caption(kZoomCaption) + QStringLiteral(": ") + caption(captionOfView(view_)).trimmed();
}

const AssocMatrix& MatrixView::matrix() const {
    return session_.matrices[matrixIndex()];
}

bool MatrixView::entered() const {
    return session_.matrices.programEntered;
}

QRect MatrixView::matrixArea() const {
    // At least one pixel high even when the window is shorter than the chart and status strip
    // together.
    return QRect(0, 0, width(), std::max(1, height() - kStatusHeight - kChartHeight));
}

QRect MatrixView::chartArea() const {
    const QRect m = matrixArea();
    return QRect(0, m.bottom() + 1, width(), kChartHeight);
}

double MatrixView::cellWidth() const {
    const int n = std::max(1, matrix().size());
    return static_cast<double>(matrixArea().width()) / n;
}

double MatrixView::cellHeight() const {
    const int n = std::max(1, matrix().size());
    return static_cast<double>(matrixArea().height()) / n;
}

QPoint MatrixView::cellAt(QPoint pos) const {
    const int n = std::max(1, matrix().size());
    const int line = static_cast<int>(std::lround(pos.y() / cellHeight() + 0.5));
    const int column = static_cast<int>(std::lround(pos.x() / cellWidth() + 0.5));
    return QPoint(std::clamp(column, 1, n), std::clamp(line, 1, n));
}

void MatrixView::refresh() {
    const QSize size = matrixArea().size();
    // The picture is remade only when the area's size changed and is otherwise drawn over.
    if (picture_.size() != size) picture_ = QImage(size, QImage::Format_RGB32);
    if (entered())
        drawMatrixPicture(picture_, matrix());
    else
        picture_.fill(palette().color(QPalette::Window));
    fullness_ = matrixFullness(matrix());
    updateStatus();
    update();
    if (zoom_ && zoom_->isVisible()) zoom_->update();
    if (threshold_ && threshold_->isVisible()) threshold_->update();
}

QString MatrixView::statusText() const {
    return status_->text();
}

void MatrixView::updateStatus() {
    QString text;
    if (!pointerCell_.isNull())
        text = QString("%1/%2   ").arg(pointerCell_.y()).arg(pointerCell_.x());
    status_->setText(text + QString::number(fullness_, 'f', 1).replace('.', ',') +
                     QLatin1Char(' ') + caption(kFullCaption));
}

void MatrixView::paintEvent(QPaintEvent*) {
    if (!entered()) return;
    if (picture_.size() != matrixArea().size()) refresh();
    QPainter painter(this);
    painter.drawImage(0, 0, picture_);
    drawActiveLines(painter);
    painter.setPen(Qt::gray);
    const QRect area = matrixArea();
    for (int k = 1; k < kRulerTicks; ++k) {
        const int x = area.width() * k / kRulerTicks;
        const int y = area.height() * k / kRulerTicks;
        painter.drawLine(x, 0, x, 3);
        painter.drawLine(0, y, 3, y);
    }
    drawChart(painter);
}

void MatrixView::drawActiveLines(QPainter& painter) const {
    const int n = matrix().size();
    const Vector& active = matrix().activeLines();
    const double h = cellHeight();
    const int width = matrixArea().width();
    painter.save();
    // Exclusive or keeps the cells under a line readable. Each line is a dotted row of every
    // second pixel at the rounded centre of its cells, (line - 0.5)·h.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(QColor::fromRgb(kActiveLineXor));
    int lastY = -1;
    for (int line = 1; line <= n; ++line) {
        if (!active.test(line)) continue;
        const int y = static_cast<int>(std::lround((line - 0.5) * h));
        if (y == lastY) continue;  // a second exclusive or would wipe the line out
        lastY = y;
        for (int x = 0; x < width; x += 2) painter.drawPoint(x, y);
    }
    painter.restore();
}

void MatrixView::drawChart(QPainter& painter) const {
    const AssocMatrix& m = matrix();
    // No chart and no axis until the matrix has a positive last maximum.
    if (m.lastMax() <= 0) return;
    const QRect area = chartArea().adjusted(0, 4, 0, -1);
    const double scale =
        sumScale(area.height(), m.lastMax(), session_.settings.thresholdScaleOfTen);
    const std::vector<int> sums = m.columnSums();
    const double w = cellWidth();
    painter.save();
    painter.setPen(QColor::fromRgb(kCellBlue));
    for (std::size_t j = 0; j < sums.size(); ++j) {
        if (sums[j] <= 0) continue;
        // Bar j stands at the centre of column j + 1 and is cut off at the chart's height.
        const int x = static_cast<int>(std::lround((static_cast<double>(j) + 0.5) * w));
        const int h = std::min(area.height(), static_cast<int>(std::lround(sums[j] * scale)));
        painter.drawLine(x, area.bottom(), x, area.bottom() - h);
    }
    painter.restore();
    drawSumAxis(painter, area, m.lastMax(), scale);
}

void MatrixView::resizeEvent(QResizeEvent*) {
    status_->setGeometry(0, height() - kStatusHeight, width(), kStatusHeight);
    refresh();
}

void MatrixView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    // Outside the matrix area the cell is the null point, which cellAt never returns, and the
    // status then shows only the fullness.
    pointerCell_ = matrixArea().contains(pos) ? cellAt(pos) : QPoint();
    updateStatus();
}

void MatrixView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint pos = event->position().toPoint();
    // Over the chart only the column is used; the line is clamped and ignored.
    const QPoint cell = cellAt(pos);
    if (matrixArea().contains(pos))
        openZoom(cell.y(), cell.x());
    else if (chartArea().contains(pos))
        openThreshold(cell.x());
}

void MatrixView::openZoom(int line, int column) {
    if (!zoom_) {
        // Parented to the view and kept after closing, so later clicks reuse it; its changed
        // handler redraws this view after edits in the zoom.
        zoom_ = new ZoomWindow(session_, this);
        zoom_->setWindowTitle(zoomTitle());
        openBeside(*zoom_, *this);
        closeWithKeys(*zoom_);
        zoom_->setChangedHandler([this] { refresh(); });
    }
    zoom_->showCell(matrixIndex(), line, column);
    zoom_->show();
    zoom_->raise();
}

void MatrixView::openThreshold(int column) {
    if (!threshold_) {
        threshold_ = new ThresholdWindow(session_, this);
        openBeside(*threshold_, *this);
        closeWithKeys(*threshold_);
    }
    // The threshold window gets the view number too, besides the matrix and the column.
    threshold_->showColumn(view_, matrixIndex(), column);
    threshold_->show();
    threshold_->raise();
}

bool MatrixView::savePicture() {
    const QString name = saveName_ ? saveName_(this) : QString();
    if (name.isEmpty()) return false;
    // Saves only the cached picture of the cells, without active lines, ticks or chart; false when
    // no name was given or the save failed.
    return picture_.save(name, "PNG");
}

void MatrixView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    menu.addAction(caption(kSavePictureCaption), this, [this] { savePicture(); });
    menu.exec(event->globalPos());
}

void MatrixView::showEvent(QShowEvent*) {
    placeOnScreen();
    refresh();
}

// A view that lies partly outside the screen (beyond a margin of 20 pixels) is brought back.
void MatrixView::placeOnScreen() {
    const QScreen* shown = screen();
    if (!shown) return;
    const QRect screenRect = shown->availableGeometry();
    // On an available area of 1920 × 1080, a view lying outside it moves to (100, 440) and becomes
    // 480 × 360.
    if (screenRect.adjusted(-20, -20, 20, 20).contains(frameGeometry())) return;
    move(100, screenRect.height() / 2 - 100);
    resize(screenRect.width() / 4, screenRect.height() / 3);
}

MatrixViews::MatrixViews(Session& session) {
    // Views 1 to 4 sit at index 0 to 3, created without a parent as windows of their own.
    for (int v = 1; v <= 4; ++v)
        views_[static_cast<std::size_t>(v - 1)] = std::make_unique<MatrixView>(session, v);
}

MatrixViews::~MatrixViews() = default;

bool MatrixViews::allShown() const {
    return std::all_of(views_.begin(), views_.end(), [](const auto& v) { return v->isVisible(); });
}

void MatrixViews::setShown(bool shown) {
    for (auto& v : views_) v->setVisible(shown);
}

void MatrixViews::toggleShown() {
    // Any hidden view makes all four shown; only when all are shown are they hidden.
    setShown(!allShown());
}

void MatrixViews::arrange(int screenWidth) {
    const bool wide = screenWidth >= 1280;
    const int width = wide ? 310 : 300;
    const int height = wide ? 330 : 300;
    const int pitchX = width + 10;
    const int pitchY = height + 40;
    for (std::size_t k = 0; k < views_.size(); ++k) {
        const int i = static_cast<int>(k);
        // From 1280 pixels the four stand in one row at y 360, ending at the screen's right edge:
        // at 1920 they start at x 640, 960, 1280 and 1600. Narrower screens get a 2 × 2 block: at
        // 1024, x 404 and 714, y 40 and 380; max(0, x) keeps a left edge from going below 0.
        const int x = wide ? screenWidth - 4 * pitchX + i * pitchX
                           : screenWidth - 2 * pitchX + (i % 2) * pitchX;
        const int y = wide ? 360 : 40 + (i / 2) * pitchY;
        views_[k]->resize(width, height);
        views_[k]->move(std::max(0, x), y);
    }
}

void MatrixViews::refreshAll() {
    for (auto& v : views_) v->refresh();
}

void MatrixViews::applyCaptions() {
    for (auto& v : views_) v->applyCaption();
}

}  // namespace lumor
