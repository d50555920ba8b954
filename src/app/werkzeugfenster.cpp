#include "app/werkzeugfenster.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <algorithm>
#include <iterator>

namespace lumor {

namespace {

constexpr int kCascadeStep = 28;

// Places the watched window once, when it is first shown: the show event comes before the
// window system maps the window, so it appears at its place at once.
class FirstShowPlacer : public QObject {
  public:
    FirstShowPlacer(QWidget& window, const QWidget& anchor)
        : QObject(&window), window_(window), anchor_(anchor) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::Show) {
            window_.removeEventFilter(this);
            // A window that was moved before (its stored geometry) keeps its place.
            if (!window_.testAttribute(Qt::WA_Moved) && anchor_.isVisible()) place();
            deleteLater();
        }
        return false;
    }

  private:
    void place() {
        const QScreen* screen = anchor_.screen();
        if (!screen) return;
        const QRect free = screen->availableGeometry();
        const QRect main = anchor_.frameGeometry();
        int menuBottom = anchor_.geometry().top();
        if (const auto* w = qobject_cast<const QMainWindow*>(&anchor_); w && w->menuBar())
            menuBottom = w->menuBar()->mapToGlobal(QPoint(0, w->menuBar()->height())).y();
        // The frame adds to the window's own size; a window is narrowed at most to its least
        // size, or to half its size, whichever is larger.
        const QSize border = window_.frameGeometry().size() - window_.size();
        const QSize least = window_.minimumSizeHint()
                                .expandedTo(window_.minimumSize())
                                .expandedTo(window_.size() / 2);
        const QRect place =
            placeBeside(main, menuBottom, window_.size() + border, least + border, free);
        // A window already standing in that column: the new one goes below it where its least
        // size still fits, so that the run's windows stack instead of hiding each other.
        QRect frame = place;
        for (const QWidget* other = columnNeighbour(frame); other; other = columnNeighbour(frame)) {
            const int below = other->frameGeometry().bottom() + 1;
            if (free.bottom() + 1 - below < least.height() + border.height()) break;
            frame.moveTop(below);
            frame.setBottom(std::min(frame.bottom(), free.bottom()));
        }
        QPoint at = frame.topLeft();
        while (takenByAnother(at) && at.y() + kCascadeStep + frame.height() <= free.bottom() + 1)
            at.ry() += kCascadeStep;
        window_.move(at);
        if (frame.size() != window_.size() + border) window_.resize(frame.size() - border);
    }

    // A visible window of the application that begins at the same left edge and overlaps the
    // frame.
    const QWidget* columnNeighbour(const QRect& frame) const {
        for (const QWidget* w : QApplication::topLevelWidgets())
            if (w != &window_ && w != &anchor_ && w->isVisible() &&
                w->frameGeometry().left() == frame.left() && w->frameGeometry().intersects(frame))
                return w;
        return nullptr;
    }

    bool takenByAnother(QPoint at) const {
        const QWidgetList windows = QApplication::topLevelWidgets();
        return std::any_of(windows.begin(), windows.end(), [&](const QWidget* w) {
            return w != &window_ && w->isVisible() && w->frameGeometry().topLeft() == at;
        });
    }

    QWidget& window_;
    const QWidget& anchor_;
};

}  // namespace

QRect placeBeside(const QRect& mainFrame, int menuBottom, QSize frame, QSize least,
                  const QRect& free) {
    // The free room at the right, at the left and below the main window.
    const int top = std::max(mainFrame.top(), free.top());
    const QRect sides[] = {
        QRect(QPoint(mainFrame.right() + 1, top), free.bottomRight()),
        QRect(QPoint(free.left(), top), QPoint(mainFrame.left() - 1, free.bottom())),
        QRect(QPoint(free.left(), mainFrame.bottom() + 1), free.bottomRight()),
    };
    const QPoint starts[] = {sides[0].topLeft(), QPoint(mainFrame.left() - frame.width(), top),
                             QPoint(mainFrame.left(), mainFrame.bottom() + 1)};
    for (std::size_t i = 0; i < std::size(sides); ++i)
        if (sides[i].contains(QRect(starts[i], frame))) return QRect(starts[i], frame);
    least = least.boundedTo(frame);
    for (const QRect& side : sides)
        if (side.width() >= least.width() && side.height() >= least.height())
            return QRect(side.topLeft(), frame.boundedTo(side.size()));
    const int x = std::clamp(mainFrame.right() + 1 - frame.width(), free.left(),
                             std::max(free.left(), free.right() + 1 - frame.width()));
    const int y = std::clamp(free.bottom() + 1 - frame.height(), menuBottom + 1,
                             std::max(menuBottom + 1, free.bottom()));
    return QRect(QPoint(x, y), frame);
}

void openBeside(QWidget& window, const QWidget& anchor) {
    window.installEventFilter(new FirstShowPlacer(window, anchor));
}

void closeWithKeys(QWidget& window, bool closeWithCtrlW) {
    auto add = [&window](const QKeySequence& keys) {
        auto* shortcut = new QShortcut(keys, &window);
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, &window, &QWidget::close);
    };
    add(QKeySequence(Qt::Key_Escape));
    if (closeWithCtrlW) add(QKeySequence(Qt::CTRL | Qt::Key_W));
}

bool bringBackIntoView(QWidget& window) {
    const QScreen* screen = window.screen();
    if (!screen) return false;
    const QRect area = screen->availableGeometry();
    const QRect frame = window.frameGeometry();
    if (frame.intersected(area).width() >= 20 && frame.top() >= area.top() &&
        frame.top() <= area.bottom() - 20)
        return false;
    window.setGeometry(50, area.height() / 2, std::max(area.width() / 4, window.minimumWidth()),
                       std::max(area.height() / 3, window.minimumHeight()));
    return true;
}

}  // namespace lumor
