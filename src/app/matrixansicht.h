// The four windows that show the machine's memories while a program is entered and run: the
// sequence, command, short-term and long-term matrix. One view class serves all four; it draws
// the matrix picture, the lines of the matrix's last recall and the column sums of that recall,
// and opens the zoom and threshold-vector windows on a click.
#pragma once

#include <QImage>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "core/assoziativmatrizen.h"

class QLabel;

namespace lumor {

class Session;
class ZoomWindow;
class ThresholdWindow;

// View numbers 1 to 4 and the matrices they show.
MatrixIndex matrixOfView(int view);
// Caption number of a view's window.
int captionOfView(int view);

class MatrixView : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kChartHeight = 70;

    // view: 1 to 4. The session outlives the view.
    MatrixView(Session& session, int view, QWidget* parent = nullptr);
    ~MatrixView() override;

    int viewNumber() const { return view_; }
    MatrixIndex matrixIndex() const { return matrixOfView(view_); }

    // Redraws the off-screen picture from the matrix and repaints the window.
    void refresh();
    // The captions of the view and of its zoom and threshold windows in the current language.
    void applyCaption();

    // The matrix area and the chart below it, in window coordinates.
    QRect matrixArea() const;
    QRect chartArea() const;
    const QImage& picture() const { return picture_; }
    QString statusText() const;
    // Line and column under a point of the matrix area, 1-based.
    QPoint cellAt(QPoint pos) const;

    // Saves the picture as PNG under the name the hook gives (empty: nothing saved). The hook
    // defaults to the file dialog; tests replace it.
    bool savePicture();
    void setSaveNameHook(std::function<QString(QWidget*)> hook) { saveName_ = std::move(hook); }

    // The zoom and threshold windows of this view, nullptr until first opened; at most one of
    // each, so that every matrix has one zoom window at most.
    ZoomWindow* zoomWindow() const { return zoom_; }
    ThresholdWindow* thresholdWindow() const { return threshold_; }
    void openZoom(int line, int column);
    void openThreshold(int column);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    const AssocMatrix& matrix() const;
    bool entered() const;
    double cellWidth() const;
    double cellHeight() const;
    void drawActiveLines(class QPainter& painter) const;
    void drawChart(QPainter& painter) const;
    void updateStatus();
    void placeOnScreen();
    QString caption(int number) const;
    QString zoomTitle() const;

    Session& session_;
    int view_;
    QImage picture_;
    double fullness_ = 0.0;
    QPoint pointerCell_;
    QLabel* status_;
    ZoomWindow* zoom_ = nullptr;
    ThresholdWindow* threshold_ = nullptr;
    std::function<QString(QWidget*)> saveName_;
};

// The four views of a session, shown, hidden, placed and redrawn together.
class MatrixViews {
  public:
    explicit MatrixViews(Session& session);
    ~MatrixViews();

    MatrixView& view(int number) { return *views_[static_cast<std::size_t>(number - 1)]; }
    // The main window's "Matrizen": shows all four when any is hidden, hides them otherwise.
    void toggleShown();
    void setShown(bool shown);
    bool allShown() const;
    // "Matrizen anordnen": two rows of two at the right of the screen, or one row of four along
    // its bottom part from 1280 pixels on.
    void arrange(int screenWidth);
    void refreshAll();
    void applyCaptions();

  private:
    std::array<std::unique_ptr<MatrixView>, 4> views_;
};

}  // namespace lumor
