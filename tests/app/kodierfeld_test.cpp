// The coding-field dialog and the menu "Kodierfeld" the world windows share.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "app/kodierfelddialog.h"
#include "app/kodierfeldmenue.h"
#include "app/qttext.h"
#include "core/testordner.h"
#include "worlds/weltdateien.h"

namespace lumor {
namespace {

// Builds the reference field used throughout: cell [2][4] holds 1, cell [5][1] holds 12, and count
// is 2 to match those two cells. Tests compare against a fresh call of this function, so changing
// it changes what "unchanged" means everywhere below.
CodingField someCoding() {
    CodingField c;
    c.count = 2;
    c.setCell(2, 4, 1);
    c.setCell(5, 1, 12);
    return c;
}

// Answers the dialog by `answer` instead of a modal loop.
class CodingDialog : public ::testing::Test {
  protected:
    void SetUp() override {
        // The runner shows the dialog and calls `answer` synchronously instead of entering a modal
        // loop, so each test drives the dialog and returns. The runner it replaces is kept so
        // TearDown can put it back; otherwise later code would still call a lambda that captures
        // this destroyed fixture.
        previous_ = setCodingFieldDialogRunner([this](CodingFieldDialog& dialog) {
            dialog.show();
            answer(dialog);
        });
    }
    void TearDown() override { setCodingFieldDialogRunner(std::move(previous_)); }

    // The cell is cleared first so keyClicks replaces the value the dialog opened with rather than
    // appending to it.
    static void type(CodingFieldDialog& dialog, int a, int b, const QString& text) {
        dialog.cell(a, b)->clear();
        QTest::keyClicks(dialog.cell(a, b), text);
    }

    // Each test sets this before calling editCodingField. It reads the grid, types into cells and
    // ends by clicking OK or Cancel, which decides what editCodingField returns.
    std::function<void(CodingFieldDialog&)> answer;

  private:
    CodingFieldDialogRunner previous_;
};

TEST_F(CodingDialog, OpensWithTheValuesAndOkCountsTheFilledCells) {
    CodingField field = someCoding();
    answer = [](CodingFieldDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Umgebungskodierung festlegen"));
        // Column a, row b: cell [5][1] is at the top right.
        EXPECT_GT(dialog.cell(5, 1)->x(), dialog.cell(1, 1)->x());
        EXPECT_EQ(dialog.cell(5, 1)->y(), dialog.cell(1, 1)->y());
        EXPECT_EQ(dialog.cell(5, 1)->text(), QStringLiteral("12"));
        EXPECT_EQ(dialog.cell(2, 4)->text(), QStringLiteral("1"));
        EXPECT_EQ(dialog.cell(1, 4)->text(), QString());
        // Surrounding blanks are dropped when the text is read back, so this cell becomes 3.
        type(dialog, 3, 3, QStringLiteral(" 3 "));
        type(dialog, 4, 4, QStringLiteral("x"));    // counted, reads as 0
        type(dialog, 1, 1, QStringLiteral("   "));  // blank: not counted
        type(dialog, 1, 2, QStringLiteral("0"));    // a written 0 counts
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    };
    // With OK, editCodingField returns true and writes the grid back into `field`, count included.
    ASSERT_TRUE(editCodingField(field, LanguageLists{}, nullptr));
    EXPECT_EQ(field.count, 5);  // the two kept, " 3 ", "x" and "0"
    EXPECT_EQ(field.cell(3, 3), 3);
    EXPECT_EQ(field.cell(4, 4), 0);
    EXPECT_EQ(field.cell(5, 1), 12);
    EXPECT_EQ(field.cell(2, 4), 1);
}

// Two rounds on the same field: the first shows that Cancel discards a cleared grid, and the
// second that OK on a cleared grid empties the field.
TEST_F(CodingDialog, ClearEmptiesTheGridAndCancelChangesNothing) {
    CodingField field = someCoding();
    answer = [](CodingFieldDialog& dialog) {
        QTest::mouseClick(dialog.clearButton(), Qt::LeftButton);
        for (int a = 1; a <= kCodingSide; ++a)
            for (int b = 1; b <= kCodingSide; ++b) EXPECT_TRUE(dialog.cell(a, b)->text().isEmpty());
        QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
    };
    // Cancel returns false and leaves `field` exactly as before, although the dialog's grid was
    // emptied, so edits stay in the dialog until OK.
    EXPECT_FALSE(editCodingField(field, LanguageLists{}, nullptr));
    EXPECT_EQ(field, someCoding());

    answer = [](CodingFieldDialog& dialog) {
        QTest::mouseClick(dialog.clearButton(), Qt::LeftButton);
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    };
    EXPECT_TRUE(editCodingField(field, LanguageLists{}, nullptr));
    // An all-blank grid counts no cells, so the result equals a default-constructed field with
    // count 0.
    EXPECT_EQ(field, CodingField{});
}

// A menu on a world's coding field in a scratch program folder; file and coding dialogs are
// answered by the test.
class CodingMenu : public ::testing::Test {
  protected:
    // `menu` is the last member, so it is built after `folder`, `field` and `fileName`, which pf()
    // and the two pointers passed here depend on. The third value is the default file name,
    // relative to the program folder.
    CodingMenu() : menu(pf(), lists, {&field, &fileName, "felderundwege/kodierfeld1.kod.txt"}) {
        // The menu writes into this subfolder, and the scratch folder starts without it.
        std::filesystem::create_directory(folder.path() / "felderundwege");
        CodingFieldDialogs d;
        // Both file dialogs ignore their three arguments and return `chosen`, so a test picks the
        // file by setting `chosen` before it triggers an action.
        d.openFile = [this](const QString&, const QString&, const QString&) { return chosen; };
        d.saveFile = d.openFile;
        // By default the coding dialog answers as if Cancel were pressed.
        d.edit = [this](CodingField& f) { return editAnswer(f); };
        // Messages are converted with fromQt so they can be compared as std::string, and they are
        // kept in order of arrival.
        d.showError = [this](const QString& text) { errors.push_back(fromQt(text)); };
        menu.setDialogs(d);
    }
    std::string pf() const { return folder.path().string() + "/"; }
    QString inFolder(const std::string& name) const { return QString::fromStdString(pf() + name); }
    // The expected bytes of an empty field's file: the header line, a count of 0, then 25 more "0"
    // lines, each ending in CR LF.
    std::string zeros() const {
        std::string s = "Robot 4.95 Kodierfelddatei\r\n0\r\n";
        for (int i = 0; i < 25; ++i) s += "0\r\n";
        return s;
    }

    test::ScratchFolder folder;
    LanguageLists lists;
    CodingField field = someCoding();
    std::string fileName = "felderundwege/alt.kod.txt";
    QString chosen;
    std::function<bool(CodingField&)> editAnswer = [](CodingField&) { return false; };
    std::vector<std::string> errors;
    CodingFieldMenu menu;
};

// The default editAnswer returns false, so this first "New" shows that the empty field is written
// even though the dialog was cancelled.
TEST_F(CodingMenu, NewWritesTheFileEvenWhenTheDialogIsCancelled) {
    chosen = inFolder("felderundwege/leer");
    menu.newAction()->trigger();
    EXPECT_EQ(fileName, "felderundwege/leer.kod.txt");
    EXPECT_EQ(field, CodingField{});
    // The file holds the empty field, which must match zeros() byte for byte.
    EXPECT_EQ(folder.read("felderundwege/leer.kod.txt"), zeros());

    // With "OK" the new field is written.
    chosen = inFolder("felderundwege/neu.KOD.TXT");
    editAnswer = [](CodingField& f) {
        EXPECT_EQ(f, CodingField{});  // it opens empty
        f = someCoding();
        return true;
    };
    menu.newAction()->trigger();
    // The suffix check is case-sensitive: a name that already ends in ".KOD.TXT" still gets
    // ".kod.txt" appended.
    EXPECT_EQ(fileName, "felderundwege/neu.KOD.TXT.kod.txt");
    EXPECT_EQ(folder.read("felderundwege/neu.KOD.TXT.kod.txt"), codingFieldFileBytes(someCoding()));
    EXPECT_TRUE(errors.empty());
}

// The default editAnswer cancels, so the first trigger must not create the file. The second
// trigger edits the field as it still stands after that cancel, so only count differs from
// someCoding().
TEST_F(CodingMenu, EditWritesOnlyAfterOk) {
    menu.editAction()->trigger();
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "felderundwege/alt.kod.txt"));
    editAnswer = [](CodingField& f) {
        f.count = 1;
        return true;
    };
    menu.editAction()->trigger();
    CodingField expected = someCoding();
    expected.count = 1;
    EXPECT_EQ(folder.read("felderundwege/alt.kod.txt"), codingFieldFileBytes(expected));

    // Without a file name the world's default name is used.
    fileName.clear();
    // With an empty fileName, the default name given to the menu is stored into fileName and
    // written.
    menu.editAction()->trigger();
    EXPECT_EQ(fileName, "felderundwege/kodierfeld1.kod.txt");
    EXPECT_EQ(folder.read("felderundwege/kodierfeld1.kod.txt"), codingFieldFileBytes(expected));
}

// "Save as" stores the field under the chosen name plus suffix and switches fileName to it.
// Loading that file back must then restore both the field and the name.
TEST_F(CodingMenu, LoadAndSaveAs) {
    chosen = inFolder("felderundwege/kopie");
    menu.saveAsAction()->trigger();
    EXPECT_EQ(fileName, "felderundwege/kopie.kod.txt");

    // Field and name are emptied so the load below has to restore both from the file.
    field.clear();
    fileName.clear();
    chosen = inFolder("felderundwege/kopie.kod.txt");
    menu.loadAction()->trigger();
    EXPECT_EQ(field, someCoding());
    EXPECT_EQ(fileName, "felderundwege/kopie.kod.txt");

    // Failures keep the field and the name and show the message.
    folder.write("felderundwege/falsch.kod.txt", "Robot 4.95 Felddatei\r\n");
    for (const char* name : {"felderundwege/falsch.kod.txt", "felderundwege/fehlt.kod.txt"}) {
        chosen = inFolder(name);
        menu.loadAction()->trigger();
    }
    // The not-found message names the path relative to the program folder, although `chosen` held
    // the absolute path.
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "+++ Dieses ist keine g\xFCltige Kodierfelddatei.",
                          "+++ Kodierfelddatei 'felderundwege/fehlt.kod.txt' nicht gefunden"}));
    EXPECT_EQ(field, someCoding());
    EXPECT_EQ(fileName, "felderundwege/kopie.kod.txt");

    // The folder "nirgends" does not exist, so writing fails, an error is reported and the test
    // checks only the newest message.
    chosen = inFolder("nirgends/x.kod.txt");
    menu.saveAsAction()->trigger();
    EXPECT_EQ(errors.back(),
              "+++ Kodierfelddatei 'nirgends/x.kod.txt' l\xE4\xDFt sich nicht schreiben");
}

// The lists are loaded from the real program folder. The menu is built over the same `lists`
// object that is then reassigned, and applyCaptions is expected to show the built-in German.
TEST(CodingFieldCaptions, DialogAndMenuSpeakTheListsLanguage) {
    LanguageLists lists = LanguageLists::load(LUMOR_PROGRAM_FOLDER "/", Language::English);
    CodingFieldDialog dialog(CodingField{}, lists);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Set the neighbourhood coding"));
    EXPECT_EQ(dialog.cancelButton()->text(), QStringLiteral("Cancel"));
    CodingField field;
    std::string name;
    CodingFieldMenu menu(LUMOR_PROGRAM_FOLDER "/", lists, {&field, &name, "x.kod.txt"});
    EXPECT_EQ(menu.title(), QStringLiteral("Coding field"));
    lists = LanguageLists{};  // back to the built-in German
    menu.applyCaptions();
    EXPECT_EQ(menu.saveAsAction()->text(), QStringLiteral("Sichern als..."));
}

}  // namespace
}  // namespace lumor
