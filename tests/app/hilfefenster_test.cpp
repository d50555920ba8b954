// The command help of the current model and the About window.
#include "app/hilfefenster.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include "app/qttext.h"
#include "core/textdatei.h"
#include "sitzung/sitzung.h"

namespace lumor {
namespace {

// The help file is picked by how the model name begins: "Turtle" alone has no trailing blank, so
// it falls back to befehle9.txt like the empty name, and both LEGO spellings lead to
// befehle9l.txt.
TEST(HelpFile, ChosenByTheBeginningOfTheModelName) {
    const struct {
        const char* model;
        const char* file;
    } cases[] = {
        {"Durovu 9 (Grundmaschine)", "hilfe/befehle9.txt"},
        {"Turtle Zeichnerin", "hilfe/befehle9t.txt"},
        {"Robot im Feld", "hilfe/befehle9r.txt"},
        {"Homunkulus im Irrgarten", "hilfe/befehle9h.txt"},
        {"LEGO NXT-Roboter 1", "hilfe/befehle9l.txt"},
        {"LEGO-Roboter 1", "hilfe/befehle9l.txt"},
        {"Turtle", "hilfe/befehle9.txt"},  // the blank after the prefix belongs to it
        {"", "hilfe/befehle9.txt"},
    };
    // The model name is streamed into the failure message so a failing case names its input.
    for (const auto& c : cases) EXPECT_EQ(helpFileOf(c.model), QString(c.file)) << c.model;
}

TEST(HelpWindow, ShowsTheHelpFileOfTheCurrentModel) {
    Session session(LUMOR_PROGRAM_FOLDER "/", Random(1));
    // loadModel returns an optional error, so an empty result means the model loaded.
    ASSERT_FALSE(session.loadModel("modelle/modell1.txt").has_value());
    HelpWindow window(session);
    window.showForModel();
    EXPECT_EQ(window.windowTitle(),
              QStringLiteral("Lumor 5.15 Durovu 9: ") + toQt(session.params.name));
    const auto file = readTextFile(LUMOR_PROGRAM_FOLDER "/hilfe/befehle9.txt");
    ASSERT_TRUE(file.has_value());
    // The whole file is shown, converted the same way toQt converts the raw bytes.
    EXPECT_EQ(window.text(), toQt(file->bytes));
    // A word with an umlaut checks that the conversion keeps non-ASCII text.
    EXPECT_TRUE(window.text().contains(QStringLiteral("Gedächtnisse")));
}

TEST(HelpWindow, FollowsTheModelAndStaysEmptyWithoutAFile) {
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("hilfe")));
    QFile help(folder.filePath(QStringLiteral("hilfe/befehle9t.txt")));
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    help.write("vorw\xE4rts n: die Turtle geht n Schritte\n");  // Windows-1252
    help.close();
    // The session's folder is the temporary one, where only the Turtle help file exists.
    Session session(fromQt(folder.path()) + "/", Random(1));
    HelpWindow window(session);
    // The name is set directly without loading a model, because showForModel reads the name only
    // when it is called.
    session.params.name = "Turtle Zeichnerin";
    window.showForModel();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Lumor 5.15 Durovu 9: Turtle Zeichnerin"));
    EXPECT_EQ(window.text(), QStringLiteral("vorwärts n: die Turtle geht n Schritte\n"));
    // The Robot help file is absent here, so the text is cleared rather than keeping the Turtle
    // help.
    session.params.name = "Robot im Feld";
    window.showForModel();
    EXPECT_TRUE(window.text().isEmpty());
}

TEST(AboutDialog, NamesTheProgramInItsTitle) {
    Session session(LUMOR_PROGRAM_FOLDER "/", Random(1));
    AboutDialog about(session);
    EXPECT_EQ(about.windowTitle(), QStringLiteral("Über..."));
    bool named = false;
    // Every label is searched, since the program name may sit in any of them.
    for (const QLabel* label : about.findChildren<QLabel*>())
        named = named || label->text().contains(QStringLiteral("Lumor 5.15"));
    EXPECT_TRUE(named);
}

}  // namespace
}  // namespace lumor
