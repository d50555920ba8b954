#include "app/werkzeugfenster.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <algorithm>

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
        const QSize frame = window_.frameGeometry().size();
        QPoint at = placeBeside(main, menuBottom, frame, free);
        while (takenByAnother(at) && at.y() + kCascadeStep + frame.height() <= free.bottom() + 1)
            at.ry() += kCascadeStep;
        window_.move(at);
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

QPoint placeBeside(const QRect& mainFrame, int menuBottom, QSize windowFrame, const QRect& free) {
    const QPoint candidates[] = {
        {mainFrame.right() + 1, mainFrame.top()},
        {mainFrame.left() - windowFrame.width(), mainFrame.top()},
        {mainFrame.left(), mainFrame.bottom() + 1},
    };
    for (const QPoint& at : candidates)
        if (free.contains(QRect(at, windowFrame))) return at;
    const int x = std::clamp(mainFrame.right() + 1 - windowFrame.width(), free.left(),
                             std::max(free.left(), free.right() + 1 - windowFrame.width()));
    const int y = std::clamp(free.bottom() + 1 - windowFrame.height(), menuBottom + 1,
                             std::max(menuBottom + 1, free.bottom()));
    return {x, y};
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

}  // namespace lumor
