// The options window: captions from the language lists, "OK" takes the values over, "Abbruch"
// discards them, the table boxes follow "Tabellen anzeigen".
#include "app/optionenfenster.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include "app/qttext.h"
#include "sitzung/sitzung.h"

namespace lumor {
namespace {

// The session reads the program folder with Random(1), and the dialog is built from it and the
// font; members start in declaration order, so session and font must stay above dialog. The
// constructor shows the dialog so its widgets have sizes that clicks can hit.
struct OptionsFixture {
    Session session{LUMOR_PROGRAM_FOLDER "/", Random(1)};
    QFont font{QStringLiteral("Courier New"), 10};
    OptionsDialog dialog{session, font};

    OptionsFixture() { dialog.show(); }

    // EXPECT_NE does not stop the test, so a missing widget is reported by its name and nullptr is
    // returned.
    template <typename W>
    W* find(const char* name) {
        W* widget = dialog.findChild<W*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QTabWidget* pages() { return dialog.findChild<QTabWidget*>(); }
    // A click on the box's indicator, as the user makes it.
    void click(const char* box) {
        QCheckBox* b = find<QCheckBox>(box);
        // QTest clicks a widget's centre by default; the point 6 pixels from the left at half
        // height is used instead.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    }
    // Presses a button by object name with a real mouse click, so its clicked handlers run.
    void press(const char* button) { QTest::mouseClick(find<QPushButton>(button), Qt::LeftButton); }
};

TEST(OptionsDialog, ShowsTheCaptionsOfItsPagesAndFields) {
    OptionsFixture f;
    EXPECT_EQ(f.dialog.windowTitle(), QStringLiteral(" Optionen"));
    QTabWidget* pages = f.pages();
    ASSERT_EQ(pages->count(), 5);
    const QStringList titles{"Editor", "Ausdrucke", "Druckerschnittstelle", "Ausgabeprotokoll",
                             "Sonstiges"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(pages->tabText(i), titles[i]);
    const struct {
        const char* box;
        const char* caption;
    } boxes[] = {
        {"programmzeilennummerdrucken", "Programmzeilennummern ausdrucken"},
        {"befehlszeilennummerdrucken", "Befehlszeilennummern ausdrucken"},
        {"matrizenbelegungdrucken", "Matrixbelegungen ausdrucken"},
        {"variablenverzeichnisdrucken", "Variablenverzeichnis ausdrucken"},
        {"sprungmarkenverzeichnisdrucken", "Sprungmarkentabelle ausdrucken"},
        {"druckerport", "Druckerschnittstelle benutzen"},
        {"befehlszeilennummerierung", "Befehlszeilennummerierung anzeigen"},
        {"unterprogrammbefehlszeilennummerierung",
         "Befehlszeilennummerierung im Unterprogrammeditor anzeigen"},
        {"trennzeicheneinfuegen", "Trennzeichen einfügen"},
        {"tabellenanzeigen", "Tabellen anzeigen"},
        {"sprungmarkentabelleanzeigen", "Sprungmarkentabelle anzeigen"},
        {"unzeichenanzeigen", "alle Zeichen anzeigen"},
        {"befehleinsprotokollausgeben", "Befehle anzeigen"},
        {"tzentschluesseltausgeben", "Eigenschaften Tripel-entschlüsselt anzeigen"},
        {"bitpositionenlisten", "Bitpositionen auflisten"},
        {"ausgabeR1", "Inhalt von Register 1 ausgeben"},
    };
    // Captions are compared after UTF-8 decoding, since some, such as "Trennzeichen einfügen",
    // hold umlauts.
    for (const auto& b : boxes)
        EXPECT_EQ(f.find<QCheckBox>(b.box)->text(), QString::fromUtf8(b.caption)) << b.box;
    EXPECT_EQ(f.dialog.findChild<QGroupBox*>()->title(), QStringLiteral(" Sprache "));
    EXPECT_EQ(f.find<QRadioButton>("franzoesisch")->text(), QStringLiteral("französisch"));
    EXPECT_EQ(f.find<QPushButton>("aendern")->text(), QStringLiteral("ändern"));
    EXPECT_EQ(f.find<QPushButton>("ok")->text(), QStringLiteral("OK"));
    EXPECT_EQ(f.find<QPushButton>("abbruch")->text(), QStringLiteral("Abbruch"));
}

TEST(OptionsDialog, CaptionsFollowTheLanguageLists) {
    OptionsFixture f;
    // After switching to English and reloading the lists, applyCaptions relabels the dialog
    // already open; the expected texts come from the same list entries, so the check does not
    // depend on the English wording.
    f.session.settings.language = Language::English;
    f.session.loadLanguage();
    f.dialog.applyCaptions();
    EXPECT_EQ(f.dialog.windowTitle(), toQt(f.session.lists.caption(230)));
    // Guards against the lists staying German, in which case both sides of the check above would
    // still match.
    EXPECT_NE(f.dialog.windowTitle(), QStringLiteral(" Optionen"));
    EXPECT_EQ(f.pages()->tabText(1), toQt(f.session.lists.caption(232)));
    EXPECT_EQ(f.find<QPushButton>("abbruch")->text(), toQt(f.session.lists.caption(256)));
}

TEST(OptionsDialog, ShowsTheSettingsTheFontAndThePrinterPortInHexadecimal) {
    Session session(LUMOR_PROGRAM_FOLDER "/", Random(1));
    session.settings.translationDelay = 350;
    session.settings.separator = '#';
    session.settings.printLabels = true;
    session.settings.protocolRegister1 = false;
    session.settings.language = Language::Italian;
    session.settings.lastOptionsPage = 3;
    OptionsDialog dialog(session, QFont(QStringLiteral("Courier New"), 12));
    dialog.show();
    EXPECT_EQ(dialog.findChild<QSpinBox*>("zwischenzeit")->value(), 350);
    EXPECT_EQ(dialog.findChild<QLineEdit*>("trennzeichen")->text(), QStringLiteral("#"));
    EXPECT_TRUE(dialog.findChild<QCheckBox*>("sprungmarkenverzeichnisdrucken")->isChecked());
    EXPECT_FALSE(dialog.findChild<QCheckBox*>("ausgabeR1")->isChecked());
    EXPECT_TRUE(dialog.findChild<QRadioButton*>("italienisch")->isChecked());
    // lastOptionsPage picks the page shown at opening.
    EXPECT_EQ(dialog.findChild<QTabWidget*>()->currentIndex(), 3);
    // The printer port address is shown in hexadecimal behind a "$".
    EXPECT_EQ(dialog.findChild<QLineEdit*>("druckerportadresse")->text(), QStringLiteral("$378"));
    // The font label begins with the family and ends with the point size.
    EXPECT_TRUE(dialog.findChild<QLabel*>("schriftfont")->text().startsWith("Courier New"));
    EXPECT_TRUE(dialog.findChild<QLabel*>("schriftfont")->text().endsWith("12"));
    // With nothing edited, the values read back from the widgets equal the session's settings, so
    // no field is lost on the way through the dialog.
    EXPECT_EQ(dialog.chosenSettings(), session.settings);
}

// Each box shows the setting its settings-file key names, and "OK" writes the clicked value back.
TEST(OptionsDialog, EachBoxStandsForTheSettingOfItsKey) {
    // These keys name both the settings-file entries and the check boxes' object names.
    const char* keys[] = {"befehlszeilennummerierung",
                          "unterprogrammbefehlszeilennummerierung",
                          "trennzeicheneinfuegen",
                          "unzeichenanzeigen",
                          "tabellenanzeigen",
                          "matrizentabelleanzeigen",
                          "variablentabelleanzeigen",
                          "sprungmarkentabelleanzeigen",
                          "programmzeilennummerdrucken",
                          "befehlszeilennummerdrucken",
                          "matrizenbelegungdrucken",
                          "variablenverzeichnisdrucken",
                          "sprungmarkenverzeichnisdrucken",
                          "druckerport",
                          "befehleinsprotokollausgeben",
                          "dzentschluesseltausgeben",
                          "tzentschluesseltausgeben",
                          "bitpositionenlisten",
                          "ausgabeR1",
                          "inbmpdateischreiben",
                          "schwellvektorzehnerskala"};
    for (const char* key : keys) {
        for (const bool on : {true, false}) {
            // A fresh session for each key and state keeps earlier rounds from leaking in;
            // readSettings gets a single "key=ein" or "key=aus" line.
            Session session(LUMOR_PROGRAM_FOLDER "/", Random(1));
            readSettings(std::string(key) + (on ? "=ein" : "=aus"), session.settings);
            OptionsDialog dialog(session, QFont());
            dialog.show();
            QCheckBox* box = dialog.findChild<QCheckBox*>(key);
            ASSERT_NE(box, nullptr) << key;
            EXPECT_EQ(box->isChecked(), on) << key;
            box->setEnabled(true);  // the table boxes may be disabled by "Tabellen anzeigen"
            // click toggles the box, so after accept the written value must be the opposite of the
            // one read.
            box->click();
            // accept takes the values over into the session's settings, as the OK button does.
            dialog.accept();
            const std::string written = writeSettings(session.settings, "", "");
            // The newline before the key keeps befehlszeilennummerierung from matching inside
            // unterprogrammbefehlszeilennummerierung.
            EXPECT_NE(written.find("\n" + std::string(key) + (on ? "=aus\n" : "=ein\n")),
                      std::string::npos)
                << key;
        }
    }
}

TEST(OptionsDialog, OkTakesTheChangedValuesOver) {
    OptionsFixture f;
    QSignalSpy applied(&f.dialog, &OptionsDialog::settingsApplied);
    // The page holding the clicked boxes is brought up first; the page shown when OK is pressed,
    // here 2, becomes lastOptionsPage.
    f.pages()->setCurrentIndex(1);
    f.click("variablenverzeichnisdrucken");
    f.click("programmzeilennummerdrucken");
    f.pages()->setCurrentIndex(0);
    QSpinBox* delay = f.find<QSpinBox>("zwischenzeit");
    // Selecting all lets the typed text replace the old value instead of being added to it.
    delay->selectAll();
    QTest::keyClicks(delay, "750");
    QLineEdit* separator = f.find<QLineEdit>("trennzeichen");
    separator->selectAll();
    QTest::keyClicks(separator, "_");
    f.pages()->setCurrentIndex(2);
    QLineEdit* address = f.find<QLineEdit>("druckerportadresse");
    address->selectAll();
    // Lowercase hex digits after "$" are accepted: "$3bc" becomes 0x3BC.
    QTest::keyClicks(address, "$3bc");
    f.press("ok");

    const Settings& s = f.session.settings;
    EXPECT_TRUE(s.printVariables);
    EXPECT_FALSE(s.printProgramLineNumbers);
    EXPECT_EQ(s.translationDelay, 750);
    EXPECT_EQ(s.separator, '_');
    EXPECT_EQ(s.lastOptionsPage, 2);
    EXPECT_EQ(f.dialog.printerPortAddress(), 0x3BC);
    EXPECT_EQ(f.dialog.result(), QDialog::Accepted);
    ASSERT_EQ(applied.count(), 1);
    // The signal's first argument tells whether the language changed.
    EXPECT_FALSE(applied.front().front().toBool());  // the language stayed
}

TEST(OptionsDialog, OkReportsAChangedLanguage) {
    OptionsFixture f;
    QSignalSpy applied(&f.dialog, &OptionsDialog::settingsApplied);
    f.pages()->setCurrentIndex(4);
    // The point (6, 8) hits the radio button's indicator rather than its centre.
    QTest::mouseClick(f.find<QRadioButton>("englisch"), Qt::LeftButton, {}, QPoint(6, 8));
    f.press("ok");
    EXPECT_EQ(f.session.settings.language, Language::English);
    ASSERT_EQ(applied.count(), 1);
    EXPECT_TRUE(applied.front().front().toBool());
}

TEST(OptionsDialog, AbbruchDiscardsTheChanges) {
    OptionsFixture f;
    QSignalSpy applied(&f.dialog, &OptionsDialog::settingsApplied);
    const Settings before = f.session.settings;
    f.click("befehlszeilennummerierung");
    f.click("tabellenanzeigen");
    f.pages()->setCurrentIndex(3);
    f.click("bitpositionenlisten");
    f.press("abbruch");
    EXPECT_EQ(f.dialog.result(), QDialog::Rejected);
    EXPECT_EQ(applied.count(), 0);
    Settings expected = before;
    expected.lastOptionsPage = 3;  // only the page shown last is remembered
    EXPECT_EQ(f.session.settings, expected);
    // Shown again, the dialog starts from the settings, not from the discarded values.
    f.dialog.show();
    // Both boxes are back at the values they had before their clicks.
    EXPECT_FALSE(f.find<QCheckBox>("befehlszeilennummerierung")->isChecked());
    EXPECT_TRUE(f.find<QCheckBox>("tabellenanzeigen")->isChecked());
    // The page remembered on Abbruch is the one shown again.
    EXPECT_EQ(f.pages()->currentIndex(), 3);
}

TEST(OptionsDialog, ClearingShowTablesDisablesTheThreeTableBoxes) {
    OptionsFixture f;
    const char* tables[] = {"matrizentabelleanzeigen", "variablentabelleanzeigen",
                            "sprungmarkentabelleanzeigen"};
    for (const char* box : tables) EXPECT_TRUE(f.find<QCheckBox>(box)->isEnabled()) << box;
    // Only the three table boxes follow it; the command-line numbering box stays enabled.
    f.click("tabellenanzeigen");
    for (const char* box : tables) EXPECT_FALSE(f.find<QCheckBox>(box)->isEnabled()) << box;
    EXPECT_TRUE(f.find<QCheckBox>("befehlszeilennummerierung")->isEnabled());
    // A second click sets it again and enables all three once more.
    f.click("tabellenanzeigen");
    for (const char* box : tables) EXPECT_TRUE(f.find<QCheckBox>(box)->isEnabled()) << box;
    // Opened with the tables off, the boxes start disabled.
    Session session(LUMOR_PROGRAM_FOLDER "/", Random(1));
    session.settings.showTables = false;
    OptionsDialog dialog(session, QFont());
    dialog.show();
    for (const char* box : tables)
        EXPECT_FALSE(dialog.findChild<QCheckBox*>(box)->isEnabled()) << box;
}

TEST(OptionsDialog, AnInvalidPrinterPortAddressKeepsThePreviousOne) {
    OptionsFixture f;
    // setPrinterPortAddress fills the field at once, in the same "$" hexadecimal form.
    f.dialog.setPrinterPortAddress(0x278);
    QLineEdit* address = f.find<QLineEdit>("druckerportadresse");
    EXPECT_EQ(address->text(), QStringLiteral("$278"));
    // "$" alone holds no hex digits, so on OK the address stays 0x278.
    address->setText(QStringLiteral("$"));
    f.press("ok");
    EXPECT_EQ(f.dialog.printerPortAddress(), 0x278);
}

}  // namespace
}  // namespace lumor
