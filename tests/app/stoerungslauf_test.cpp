// A run with animation on, the sequence matrix punched through the "Stören" dialog, and a run
// again: the damaged machine loses its way and stops earlier, and nothing freezes.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <optional>

#include "app/durovufenster.h"
#include "app/matrixansicht.h"
#include "app/protokollfenster.h"
#include "app/stoerungsdialog.h"
#include "programmordnerkopie.h"
#include "sitzung/sitzung.h"

namespace lumor {
namespace {

TEST(DisturbedRun, PunchedSequenceMatrixShortensTheRun) {
    test::ProgramFolderCopy copy("stoerungslauf");
    Session session(copy.folder(), Random(3));
    session.loadLanguage();
    ASSERT_TRUE(session.loadStartModel());
    std::vector<std::string> program = {"var a", "merke a = \"x\""};
    for (int i = 0; i < 40; ++i) program.push_back("zeige a");
    session.setProgramText(program);
    session.enter();
    session.settings.animation = true;

    ProtocolWindow protocol(session);
    Durovu9Window window(session, protocol);
    MatrixViews views(session);
    views.setShown(true);
    window.repaintViews = [&](bool) { views.refreshAll(); };
    window.setSpeed(1);
    window.show();
    auto run = [&] {
        QPushButton* start = nullptr;
        for (QPushButton* b : window.findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("Start")) start = b;
        ASSERT_NE(start, nullptr);
        QTest::mouseClick(start, Qt::LeftButton);
    };
    run();
    const std::int64_t healthy = session.state.cycles;
    EXPECT_EQ(healthy, 41);

    // "Lochen", many times over: most of the learnt cells of the sequence matrix are gone.
    const auto previous = setDisturbanceDialogRunner([](DisturbanceDialog& dialog) {
        dialog.choice(DisturbanceTool::Punch)->setChecked(true);
        dialog.countField()->setText(QStringLiteral("200"));
        dialog.okButton()->click();
    });
    disturbFromMenu(session, kSequenceMatrix, nullptr);
    setDisturbanceDialogRunner(previous);
    views.refreshAll();
    EXPECT_EQ(session.settings.disturbance, DisturbanceKind::Punch);

    run();
    EXPECT_LT(session.state.cycles, healthy);
    EXPECT_FALSE(session.control.running);
}

}  // namespace
}  // namespace lumor
