// One language everywhere: after a switch to English no window shows a German caption, every
// caption number has a text in each language's caption file, and Qt's own dialogs follow.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QTableView>
#include <algorithm>
#include <memory>
#include <optional>

#include "app/durovufenster.h"
#include "app/hauptfenster.h"
#include "app/hilfefenster.h"
#include "app/matrixansicht.h"
#include "app/protokollfenster.h"
#include "app/qttext.h"
#include "app/qtuebersetzung.h"
#include "app/rueckfragen.h"
#include "app/stoerungsdialog.h"
#include "core/textdatei.h"
#include "core/texte.h"
#include "programmordnerkopie.h"
#include "sitzung/sitzung.h"

namespace lumor {
namespace {

// Every text a widget shows as a caption: titles, labels, buttons, boxes, tabs, menus and their
// entries, table headers. Each comes with where it was found.
struct Shown {
    QString where;
    QString text;
};

QString nameOf(const QObject& object) {
    return QString::fromLatin1(object.metaObject()->className()) + QLatin1Char(' ') +
           object.objectName();
}

void addMenu(const QWidget& owner, const QList<QAction*>& actions, std::vector<Shown>& out) {
    for (const QAction* action : actions) {
        if (action->isSeparator()) continue;
        // The recent programs are file names, not captions.
        if (action->objectName().startsWith(QStringLiteral("wiederoeffnen")) &&
            action->objectName() != QStringLiteral("wiederoeffnen"))
            continue;
        out.push_back(
            {nameOf(owner) + QStringLiteral(" > ") + action->objectName(), action->text()});
        if (action->menu()) addMenu(*action->menu(), action->menu()->actions(), out);
    }
}

std::vector<Shown> captionsOf(const QWidget& window) {
    std::vector<Shown> out;
    out.push_back({nameOf(window) + QStringLiteral(" title"), window.windowTitle()});
    QList<const QWidget*> widgets{&window};
    for (const QWidget* w : window.findChildren<QWidget*>()) widgets.push_back(w);
    for (const QWidget* w : widgets) {
        if (const auto* label = qobject_cast<const QLabel*>(w))
            out.push_back({nameOf(*w), label->text()});
        if (const auto* button = qobject_cast<const QAbstractButton*>(w))
            out.push_back({nameOf(*w), button->text()});
        if (const auto* group = qobject_cast<const QGroupBox*>(w))
            out.push_back({nameOf(*w), group->title()});
        if (const auto* tabs = qobject_cast<const QTabWidget*>(w))
            for (int i = 0; i < tabs->count(); ++i) out.push_back({nameOf(*w), tabs->tabText(i)});
        if (const auto* bar = qobject_cast<const QMenuBar*>(w)) addMenu(*w, bar->actions(), out);
        if (const auto* table = qobject_cast<const QTableView*>(w); table && table->model())
            for (int c = 0; c < table->model()->columnCount(); ++c)
                out.push_back(
                    {nameOf(*w), table->model()->headerData(c, Qt::Horizontal).toString()});
    }
    return out;
}

// A text holds the word (or words) when they stand in it with no letter or digit next to them.
bool holdsWord(const QString& text, const QString& word) {
    return QRegularExpression(QStringLiteral("(^|\\W)") + QRegularExpression::escape(word) +
                              QStringLiteral("($|\\W)"))
        .match(text)
        .hasMatch();
}

// The German texts of the caption and message lists that no English text holds ("Parameter"
// stays out: it is a word of "Parameter 1" in English too). A window that shows one of them
// still speaks German.
QStringList germanOnly(const LanguageLists& german, const LanguageLists& english) {
    QStringList germanTexts, englishTexts;
    for (int n = 1; n <= LanguageLists::kMaxCaption; ++n) {
        germanTexts << toQt(german.caption(n)).trimmed() << toQt(german.message(n)).trimmed();
        englishTexts << toQt(english.caption(n)).trimmed() << toQt(english.message(n)).trimmed();
    }
    QStringList result;
    for (const QString& text : germanTexts) {
        if (text.isEmpty() || result.contains(text)) continue;
        if (std::none_of(englishTexts.begin(), englishTexts.end(),
                         [&](const QString& e) { return holdsWord(e, text); }))
            result << text;
    }
    return result;
}

// The numbers that have a line in a caption file.
QSet<int> numbersInFile(const std::string& path) {
    QSet<int> numbers;
    const auto file = readTextFile(path);
    if (!file) return numbers;
    for (const std::string& line : splitLines(file->bytes)) {
        bool ok = false;
        const int n = toQt(line).section(QLatin1Char('='), 0, 0).toInt(&ok);
        if (ok) numbers.insert(n);
    }
    return numbers;
}

class LanguageSwitchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        copy.emplace("sprachwechsel");
        session = std::make_unique<Session>(copy->folder(), Random(3));
        loadSettingsFile(settingsFolder(copy->folder()), session->settings);
        session->loadLanguage();
        ASSERT_TRUE(session->loadStartModel());
        ASSERT_TRUE(session->loadStartProgram());
        window = std::make_unique<MainWindow>(*session);
        window->dialogs.showError = [](const QString&) {};
        window->show();
    }
    void TearDown() override {
        useQtTranslation(Language::German);
        window.reset();
        session.reset();
        copy.reset();
    }
    QAction& action(const char* name) const {
        QAction* a = window->findChild<QAction*>(QLatin1String(name));
        EXPECT_NE(a, nullptr) << name;
        return *a;
    }

    std::optional<test::ProgramFolderCopy> copy;
    std::unique_ptr<Session> session;
    std::unique_ptr<MainWindow> window;
};

// Every window is opened, the language switched to English, and every caption of every window
// is compared with the German and English lists (the captions of our own numbers included).
TEST_F(LanguageSwitchTest, NoWindowKeepsAGermanCaptionInEnglish) {
    const LanguageLists german = LanguageLists::load(copy->folder(), Language::German);
    const LanguageLists english = LanguageLists::load(copy->folder(), Language::English);
    const QStringList germanTexts = germanOnly(german, english);
    ASSERT_TRUE(germanTexts.contains(QStringLiteral("Wieder \u00f6ffnen...")));
    ASSERT_TRUE(germanTexts.contains(QStringLiteral("Filtertext:")));

    action("programmeintragen").trigger();
    for (const char* name : {"programmtabelle", "unterprogramme", "befehle", "matrizen"}) {
        if (std::string(name) == "matrizen") action(name).setChecked(true);
        action(name).trigger();
    }
    window->protocolWindow().show();
    window->durovuWindow().show();
    window->showOptions();
    window->showAbout();
    MatrixView* view = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<MatrixView*>(w); v && v->viewNumber() == 1) view = v;
    ASSERT_NE(view, nullptr);
    view->openZoom(1, 1);
    view->openThreshold(1);

    session->settings.language = Language::English;
    window->languageChanged();

    // The windows made for one question are made in the language of the moment.
    SingleStepPrompt step(session->lists);
    ContinuePrompt waiting(session->lists, toQt(session->lists.message(37)));
    DisturbanceDialog disturbance(session->lists, session->settings);
    std::vector<Shown> shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        for (Shown& s : captionsOf(*w)) shown.push_back(std::move(s));

    int checked = 0;
    for (const Shown& s : shown) {
        const QString text = QString(s.text).remove(QLatin1Char('&')).trimmed();
        if (text.isEmpty()) continue;
        ++checked;
        for (const QString& word : germanTexts)
            EXPECT_FALSE(holdsWord(text, word))
                << s.where.toStdString() << ": \"" << text.toStdString() << "\" holds \""
                << word.toStdString() << "\"";
    }
    EXPECT_GT(checked, 150);  // the walk reached the windows' widgets

    // A few the lists name, as the learner sees them.
    auto showsText = [&shown](const QString& text) {
        return std::any_of(shown.begin(), shown.end(),
                           [&](const Shown& s) { return s.text.trimmed() == text; });
    };
    for (const char* text :
         {"Reopen...", "Tables", "Program table", "Subroutines", "Subroutine editor", "Other",
          "Filter text:", "Single step", "Continue?", "Zoom box: Sequence matrix",
          "Value:", "Calls", "Show command line numbers in the subroutine editor"})
        EXPECT_TRUE(showsText(QString::fromLatin1(text))) << text;
}

// Each of the four caption files has a line for every caption number, our own included, and
// is Windows-1252 text as every list file.
TEST(CaptionFiles, NameEveryCaptionInEveryLanguage) {
    QSet<int> numbers;
    for (int n = 1; n <= LanguageLists::kMaxCaption; ++n)
        if (isCaptionNumber(n)) numbers.insert(n);
    for (const char letter : {'d', 'e', 'i', 'f'}) {
        const std::string file =
            std::string(LUMOR_PROGRAM_FOLDER "/listen/menue") + letter + ".txt";
        const auto bytes = readFileBytes(file);
        ASSERT_TRUE(bytes.has_value()) << file;
        EXPECT_FALSE(readTextFile(file)->convertedFromUtf8) << file << " is not Windows-1252";
        const QSet<int> named = numbersInFile(file);
        for (int n : numbers) EXPECT_TRUE(named.contains(n)) << file << ": " << n;
    }
}

// Qt's standard buttons and dialogs speak the chosen language through Qt's translations.
TEST(QtTranslation, StandardButtonsFollowTheLanguage) {
    const struct {
        Language language;
        const char* cancel;
    } cases[] = {{Language::German, "Abbrechen"},
                 {Language::French, "Annuler"},
                 {Language::Italian, "Annulla"},
                 {Language::English, "Cancel"}};
    for (const auto& c : cases) {
        if (!useQtTranslation(c.language)) GTEST_SKIP() << "Qt's translations are not installed";
        QDialogButtonBox box(QDialogButtonBox::Cancel);
        EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')),
                  QString::fromUtf8(c.cancel))
            << c.cancel;
    }
    useQtTranslation(Language::German);
}

}  // namespace
}  // namespace lumor
