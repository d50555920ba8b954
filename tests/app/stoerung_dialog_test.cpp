// The disturbance-kind window and the menu's disturbance of a whole matrix.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>

#include "app/qttext.h"
#include "app/stoerungsdialog.h"
#include "sitzung/sitzung.h"

namespace lumor {
namespace {

// Walks every row and column from 1 through size() inclusive, so cells are addressed from 1. The
// result lies between 0 and size() squared.
int setCells(const AssocMatrix& m) {
    int count = 0;
    for (int i = 1; i <= m.size(); ++i)
        for (int j = 1; j <= m.size(); ++j) count += m.cell(i, j) ? 1 : 0;
    return count;
}

// Clicks the round mark of a choice (the middle of a wide button may lie beyond its caption).
void clickChoice(DisturbanceDialog& dialog, DisturbanceTool tool) {
    // Clicks at x = 6, halfway down the button. The ASSERT only leaves this helper when it fails,
    // so the calling test goes on after a click that did not check the choice.
    QRadioButton* choice = dialog.choice(tool);
    QTest::mouseClick(choice, Qt::LeftButton, {}, QPoint(6, choice->height() / 2));
    ASSERT_TRUE(choice->isChecked());
}

// A session of matrix size 16 with no program entered; the dialog is answered by `answer`
// instead of a modal loop.
class MenuDisturbance : public ::testing::Test {
  protected:
    void SetUp() override {
        // The runner replaces the modal loop for every dialog disturbFromMenu opens. Each call is
        // counted in `shown`, and `answer` runs only if a test set one; otherwise the dialog is
        // left as built.
        previous_ = setDisturbanceDialogRunner([this](DisturbanceDialog& dialog) {
            ++shown;
            if (answer) answer(dialog);
        });
    }
    // Puts back the runner SetUp replaced, so the lambda that captures this fixture is not called
    // after the fixture is gone.
    void TearDown() override { setDisturbanceDialogRunner(std::move(previous_)); }

    // Chooses the tool, types the count and clicks "OK".
    static std::function<void(DisturbanceDialog&)> choose(DisturbanceTool tool,
                                                          const QString& count) {
        // Takes tool and count by value, so the returned lambda stays valid after choose returns.
        return [tool, count](DisturbanceDialog& dialog) {
            dialog.show();
            clickChoice(dialog, tool);
            // The field already holds the count from the settings, and keyClicks would append to
            // it, so it is cleared first.
            dialog.countField()->clear();
            QTest::keyClicks(dialog.countField(), count);
            QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        };
    }

    Session session{"/nonexistent/", Random(17)};
    std::function<void(DisturbanceDialog&)> answer;
    // Number of times the runner was called; tests expect 1 for a single disturbFromMenu.
    int shown = 0;

  private:
    DisturbanceDialogRunner previous_;
};

TEST_F(MenuDisturbance, DialogShowsTheCaptionsAndTheSettings) {
    session.settings.disturbance = DisturbanceKind::CircleXor;
    session.settings.disturbanceRuns = 7;
    DisturbanceDialog dialog(session.lists, session.settings);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral(" Zerstörungsart"));
    const QStringList captions = {QStringLiteral("Gießkanne"), QStringLiteral("Lochen"),
                                  QStringLiteral("Kreis setzen"), QStringLiteral("Kreis XOR")};
    // Casts 0 to 3 to DisturbanceTool, so the captions list must follow the enum's order. Only
    // index 3, CircleXor, is expected checked, which matches the setting made above.
    for (int i = 0; i < 4; ++i) {
        const QRadioButton* choice = dialog.choice(static_cast<DisturbanceTool>(i));
        EXPECT_EQ(choice->text(), captions[i]);
        EXPECT_EQ(choice->isChecked(), i == 3);
    }
    EXPECT_EQ(dialog.countField()->text(), QStringLiteral("7"));
    EXPECT_EQ(dialog.okButton()->text(), QStringLiteral("OK"));
    bool countLabel = false;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        countLabel = countLabel || label->text() == QStringLiteral("Anzahl:");
    EXPECT_TRUE(countLabel);
}

TEST_F(MenuDisturbance, CountFieldShowsOneWhileTheSettingIsNotAboveZero) {
    // A new dialog is built for each value, so each one reads the setting as it is at that moment.
    for (const int runs : {0, -3}) {
        session.settings.disturbanceRuns = runs;
        DisturbanceDialog dialog(session.lists, session.settings);
        EXPECT_EQ(dialog.countField()->text(), QStringLiteral("1")) << runs;
        EXPECT_TRUE(dialog.choice(DisturbanceTool::WateringCan)->isChecked());
    }
}

TEST_F(MenuDisturbance, OkTakesToolAndCountAndAppliesThemToTheMatrix) {
    answer = choose(DisturbanceTool::CircleSet, QStringLiteral("3"));
    ASSERT_FALSE(session.matrices.programEntered);
    disturbFromMenu(session, kCommandMatrix, nullptr);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(session.settings.disturbance, DisturbanceKind::CircleSet);
    EXPECT_EQ(session.settings.disturbanceRuns, 3);
    // Three applications of 11 single-cell discs, though no program is entered.
    const int cells = setCells(session.matrices[kCommandMatrix]);
    // The lower bound is 1 and not 33 because discs may land on cells already set. Only the
    // command matrix is touched; the sequence matrix stays empty.
    EXPECT_GE(cells, 1);
    EXPECT_LE(cells, 33);
    EXPECT_EQ(setCells(session.matrices[kSequenceMatrix]), 0);
}

TEST_F(MenuDisturbance, CountZeroAppliesNothing) {
    answer = choose(DisturbanceTool::CircleXor, QStringLiteral("0"));
    disturbFromMenu(session, kSequenceMatrix, nullptr);
    EXPECT_EQ(session.settings.disturbance, DisturbanceKind::CircleXor);
    EXPECT_EQ(session.settings.disturbanceRuns, 0);
    // The tool and the count 0 are stored, but no line of the matrix is present afterwards.
    EXPECT_EQ(session.matrices[kSequenceMatrix].presentLines(), 0);
}

TEST_F(MenuDisturbance, CountThatIsNoNumberCountsOne) {
    struct Case {
        QString text;
        int runs;
    };
    // " 12 " gives 12, so surrounding spaces are ignored. "-4" is stored as -4, unlike the text
    // cases, which give 1. All cases share one session and replace `answer` before each call.
    for (const Case& c : {Case{QStringLiteral("zwei"), 1}, Case{QStringLiteral(""), 1},
                          Case{QStringLiteral(" 12 "), 12}, Case{QStringLiteral("-4"), -4}}) {
        answer = choose(DisturbanceTool::Punch, c.text);
        disturbFromMenu(session, kSequenceMatrix, nullptr);
        EXPECT_EQ(session.settings.disturbanceRuns, c.runs) << fromQt(c.text);
    }
}

TEST_F(MenuDisturbance, ClosingWithoutOkAppliesTheSettingsUnchanged) {
    session.settings.disturbance = DisturbanceKind::CircleSet;
    session.settings.disturbanceRuns = 2;
    answer = [](DisturbanceDialog& dialog) {
        dialog.show();
        clickChoice(dialog, DisturbanceTool::Punch);
        dialog.countField()->setText(QStringLiteral("9"));
        // The dialog is rejected after the choice and the count were changed. The run still
        // happens with the old settings: CircleSet twice gives between 1 and 22 cells.
        dialog.reject();
    };
    disturbFromMenu(session, kSequenceMatrix, nullptr);
    EXPECT_EQ(session.settings.disturbance, DisturbanceKind::CircleSet);
    EXPECT_EQ(session.settings.disturbanceRuns, 2);
    const int cells = setCells(session.matrices[kSequenceMatrix]);
    EXPECT_GE(cells, 1);
    EXPECT_LE(cells, 22);
}

TEST_F(MenuDisturbance, ReturnInTheCountFieldConfirms) {
    answer = [](DisturbanceDialog& dialog) {
        dialog.show();
        dialog.countField()->clear();
        QTest::keyClicks(dialog.countField(), QStringLiteral("5"));
        // Return in the count field takes the place of the OK click that choose uses.
        QTest::keyClick(dialog.countField(), Qt::Key_Return);
    };
    disturbFromMenu(session, kSequenceMatrix, nullptr);
    EXPECT_EQ(session.settings.disturbanceRuns, 5);
}

}  // namespace
}  // namespace lumor
