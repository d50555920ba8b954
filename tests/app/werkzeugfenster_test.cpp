// The windows opened from the main window: where they open without a stored place, and the keys
// that close them.
#include "app/werkzeugfenster.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <memory>
#include <optional>

#include "app/durovufenster.h"
#include "app/hauptfenster.h"
#include "app/hilfefenster.h"
#include "app/matrixansicht.h"
#include "app/protokollfenster.h"
#include "app/schwellfenster.h"
#include "app/turtlefenster.h"
#include "app/zoomfenster.h"
#include "programmordnerkopie.h"
#include "sitzung/sitzung.h"

namespace lumor {
namespace {

// A world window left off the screen comes back on activation; one in view stays where it is.
TEST(BringBackIntoView, OnlyAWindowAlmostOffTheScreenMoves) {
    QWidget window;
    window.setMinimumSize(470, 350);
    window.show();
    const QRect area = window.screen()->availableGeometry();
    struct Case {
        QPoint at;
        bool moves;
    };
    const Case cases[] = {
        {{100, 100}, false},
        {{area.right() - 30, 100}, false},        // 30 pixels still in view
        {{area.right() - 10, 100}, true},         // 10 pixels: too few
        {{-window.width() + 10, 100}, true},      // off to the left
        {{100, area.bottom() - 5}, true},         // its top below the screen
        {{100, area.top() - 40}, true},           // its top above the screen
    };
    for (const Case& c : cases) {
        window.move(c.at);
        EXPECT_EQ(bringBackIntoView(window), c.moves) << c.at.x() << "," << c.at.y();
        if (c.moves) {
            EXPECT_EQ(window.geometry().topLeft(), QPoint(50, area.height() / 2));
            EXPECT_EQ(window.width(), std::max(area.width() / 4, 470));
        }
    }
}

TEST(PlaceBeside, RightThenLeftThenBelowElseNarrowedElseBelowTheMenu) {
    const QRect screen(0, 0, 1600, 1000);
    const QSize window(400, 300);
    const QSize least(200, 150);
    const struct {
        const char* what;
        QRect main;
        QRect expected;
    } cases[] = {
        {"room at the right", QRect(0, 0, 800, 600), QRect(800, 0, 400, 300)},
        {"at the left when the right is full", QRect(1000, 50, 600, 600), QRect(600, 50, 400, 300)},
        {"below when both sides are full", QRect(0, 0, 1600, 600), QRect(0, 600, 400, 300)},
        {"narrowed into the room at the right", QRect(0, 0, 1300, 1000), QRect(1300, 0, 300, 300)},
        {"over the main window's right edge, low", QRect(0, 0, 1500, 1000),
         QRect(1100, 700, 400, 300)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(placeBeside(c.main, c.main.top() + 40, window, least, screen), c.expected)
            << c.what;
    // A window taller than the screen below the menu still starts below the menu.
    EXPECT_EQ(placeBeside(screen, 40, QSize(400, 990), QSize(400, 990), screen).y(), 41);
}

class ToolWindowTest : public ::testing::Test {
  protected:
    void open(const Settings* stored = nullptr) {
        copy.emplace("werkzeugfenster");
        session = std::make_unique<Session>(copy->folder(), Random(3));
        session->loadLanguage();
        ASSERT_TRUE(session->loadStartModel());
        ASSERT_TRUE(session->loadStartProgram());
        if (stored) session->settings.windows = stored->windows;
        window = std::make_unique<MainWindow>(*session);
        window->dialogs.showError = [](const QString&) {};
        window->setGeometry(0, 0, 400, 300);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override {
        window.reset();
        session.reset();
        copy.reset();
    }
    QRect menuOnScreen() const {
        const QMenuBar* bar = window->menuBar();
        return QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size());
    }
    void trigger(const char* name) {
        QAction* a = window->findChild<QAction*>(QLatin1String(name));
        ASSERT_NE(a, nullptr) << name;
        a->trigger();
    }
    static bool pressCloses(QWidget& w, QKeyCombination keys) {
        w.show();
        w.activateWindow();
        // Shortcuts go to the application's active window.
        for (int i = 0; i < 200 && QApplication::activeWindow() != &w; ++i) QTest::qWait(10);
        if (QApplication::activeWindow() != &w) return false;
        // The key goes to the window's focus widget, or the window when none has the focus.
        QWidget* focus = QApplication::focusWidget();
        QWidget* target = focus && focus->window() == &w ? focus : &w;
        QTest::keyClick(target, keys.key(), keys.keyboardModifiers());
        return !w.isVisible();
    }

    std::optional<test::ProgramFolderCopy> copy;
    std::unique_ptr<Session> session;
    std::unique_ptr<MainWindow> window;
};

TEST_F(ToolWindowTest, WindowsWithoutAStoredPlaceOpenBesideTheMainWindowNotOverItsMenu) {
    open();
    ProtocolWindow& protocol = window->protocolWindow();
    protocol.resize(300, 250);
    protocol.show();
    // The offscreen screen has room at the right of a small main window.
    EXPECT_EQ(protocol.frameGeometry().topLeft(),
              QPoint(window->frameGeometry().right() + 1, window->frameGeometry().top()));
    trigger("befehle");
    trigger("programmtabelle");
    window->durovuWindow().show();
    window->turtleWindow().show();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == window.get() || !w->isVisible()) continue;
        EXPECT_FALSE(w->frameGeometry().intersects(menuOnScreen()))
            << w->metaObject()->className() << " covers the menu";
        EXPECT_NE(w->frameGeometry().topLeft(), QPoint(0, 0)) << w->metaObject()->className();
    }
    // Two windows never open on the very same place.
    EXPECT_NE(window->helpWindow().pos(), protocol.pos());
}

// The run's windows stack beside the main window: the protocol opens below the Durovu 9 window
// instead of over its fields.
TEST_F(ToolWindowTest, TheProtocolOpensBelowTheModelWindow) {
    open();
    Durovu9Window& model = window->durovuWindow();
    model.resize(320, model.height());  // room for it at the main window's right
    model.show();
    ASSERT_EQ(model.frameGeometry().left(), window->frameGeometry().right() + 1);
    ProtocolWindow& protocol = window->protocolWindow();
    protocol.resize(300, 150);
    protocol.show();
    EXPECT_FALSE(protocol.frameGeometry().intersects(model.frameGeometry()));
    EXPECT_EQ(protocol.frameGeometry().topLeft(),
              QPoint(model.frameGeometry().left(), model.frameGeometry().bottom() + 1));
}

TEST_F(ToolWindowTest, AWindowWithAStoredPlaceOpensThere) {
    Settings stored;
    stored.windows[6].left = 123;
    stored.windows[6].top = 234;
    open(&stored);
    window->protocolWindow().show();
    EXPECT_EQ(window->protocolWindow().pos(), QPoint(123, 234));
}

TEST_F(ToolWindowTest, EscapeClosesEveryToolWindowAndCtrlWTheHelp) {
    open();
    trigger("programmtabelle");
    trigger("unterprogramme");
    trigger("matrizen");
    window->showCommandHelp();
    std::vector<QWidget*> tools{&window->protocolWindow(), &window->helpWindow(),
                                &window->durovuWindow()};
    MatrixView* view = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const QString kind = QString::fromLatin1(w->metaObject()->className());
        if (kind == QStringLiteral("lumor::ProgramTableWindow") ||
            kind == QStringLiteral("lumor::SubroutineEditor") ||
            kind == QStringLiteral("lumor::SubroutineListWindow"))
            tools.push_back(w);
        if (auto* v = qobject_cast<MatrixView*>(w); v && v->viewNumber() == 2) view = v;
    }
    ASSERT_NE(view, nullptr);
    view->openZoom(1, 1);
    view->openThreshold(1);
    tools.insert(tools.end(), {view, view->zoomWindow(), view->thresholdWindow()});
    ASSERT_EQ(tools.size(), 9u);
    for (QWidget* w : tools)
        EXPECT_TRUE(pressCloses(*w, Qt::Key_Escape)) << w->metaObject()->className();
    EXPECT_TRUE(pressCloses(window->helpWindow(), Qt::CTRL | Qt::Key_W));
    EXPECT_TRUE(window->isVisible()) << "Escape leaves the main window open";

    window->showOptions();
    window->showAbout();
    for (QDialog* dialog : window->findChildren<QDialog*>()) {
        if (dialog->isVisible()) {
            EXPECT_TRUE(pressCloses(*dialog, Qt::Key_Escape)) << dialog->metaObject()->className();
        }
    }
}

}  // namespace
}  // namespace lumor
