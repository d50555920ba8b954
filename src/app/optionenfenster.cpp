/*
 * Builds the options dialog, which edits the session's settings on five tabs. Each check box comes
 * from one kBoolOptions entry that binds it, through a pointer to member, to a bool in Settings
 * and names the tab it sits on. showValues copies settings into the widgets, and chosenSettings
 * copies them back into a copy of the session's settings. All texts come from the session's
 * caption list by number, so applyCaptions can run again after a language change. Accepting stores
 * the settings, the printer port address and the font and then emits settingsApplied, while
 * cancelling keeps only the last shown page.
 */
#include "app/optionenfenster.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

#include "app/qttext.h"
#include "sitzung/sitzung.h"

namespace lumor {

namespace {

// Caption numbers of the window, its pages and its fields other than the check boxes.
enum Caption : int {
    // Each value is a number in the session's caption list, which applyCaptions resolves.
    kTitle = 230,
    kEditorCaption = 231,
    kPrintCaption = 232,
    kPrinterPortCaption = 233,
    // The four language captions follow one another from here: applyCaptions uses kFirstLanguage +
    // i, so the third radio button takes caption 248.
    kFirstLanguage = 246,  // "deutsch" ... "französisch"
    kPrinterPortAddress = 250,
    kFont = 251,
    kSeparator = 252,
    kLanguage = 253,
    kChange = 254,
    kOk = 255,
    kCancel = 256,
    kDelay = 257,
    kProtocolCaption = 259,
    kOtherCaption = 340,
};

// The order matches the order in which the constructor adds the tabs, so each value is also a tab
// index; kPages (5) bounds the remembered page.
enum Page : int { kEditor, kPrint, kPrinterPort, kProtocol, kOther, kPages };

// A setting shown as a check box.
struct BoolOption {
    const char* key;  // the settings key, also the box's object name
    int caption;
    // A pointer to member lets one loop both read every box's value in showValues and write it
    // back in chosenSettings.
    bool Settings::*value;
    Page page;
};

// The editor page places its boxes itself, by these indexes into kBoolOptions.
enum EditorBox : int {
    // These values are positions in kBoolOptions and must match the first eight entries there;
    // reordering the table would give the editor page the wrong boxes.
    kCommandLineNumbersBox,
    kSubroutineNumbersBox,
    kInsertSeparatorBox,
    kShowAllCharactersBox,
    kShowTablesBox,
    kShowMatrixTableBox,
    kShowVariableTableBox,
    kShowLabelTableBox,
};

// The order of this table fixes the boxes_ indexes: boxes_[i] belongs to kBoolOptions[i], and
// addBoxes shows the boxes of a tab in this order.
constexpr BoolOption kBoolOptions[] = {
    {"befehlszeilennummerierung", 239, &Settings::commandLineNumbers, kEditor},
    {"unterprogrammbefehlszeilennummerierung", 344, &Settings::subroutineCommandLineNumbers,
     kEditor},
    {"trennzeicheneinfuegen", 240, &Settings::insertSeparator, kEditor},
    {"unzeichenanzeigen", 258, &Settings::showAllCharacters, kEditor},
    {"tabellenanzeigen", 244, &Settings::showTables, kEditor},
    {"matrizentabelleanzeigen", 241, &Settings::showMatrixTable, kEditor},
    {"variablentabelleanzeigen", 242, &Settings::showVariableTable, kEditor},
    {"sprungmarkentabelleanzeigen", 243, &Settings::showLabelTable, kEditor},
    {"programmzeilennummerdrucken", 234, &Settings::printProgramLineNumbers, kPrint},
    {"befehlszeilennummerdrucken", 235, &Settings::printCommandLineNumbers, kPrint},
    {"matrizenbelegungdrucken", 236, &Settings::printMatrixContents, kPrint},
    {"variablenverzeichnisdrucken", 237, &Settings::printVariables, kPrint},
    {"sprungmarkenverzeichnisdrucken", 245, &Settings::printLabels, kPrint},
    {"druckerport", 238, &Settings::printerPort, kPrinterPort},
    {"befehleinsprotokollausgeben", 260, &Settings::protocolCommands, kProtocol},
    {"dzentschluesseltausgeben", 261, &Settings::protocolPairsDecoded, kProtocol},
    {"tzentschluesseltausgeben", 262, &Settings::protocolTriplesDecoded, kProtocol},
    {"bitpositionenlisten", 263, &Settings::protocolBitPositions, kProtocol},
    {"ausgabeR1", 341, &Settings::protocolRegister1, kProtocol},
    {"inbmpdateischreiben", 342, &Settings::textsIntoDrawing, kOther},
    {"schwellvektorzehnerskala", 343, &Settings::thresholdScaleOfTen, kOther},
};

// Index i is the radio button's id in languages_ and also the Language value that showValues and
// chosenSettings convert to and from.
constexpr const char* kLanguageKeys[] = {"deutsch", "englisch", "italienisch", "franzoesisch"};

// Prints the address in upper-case hexadecimal after a '$', e.g. 888 gives "$378".
QString hexAddress(int address) {
    return QLatin1Char('$') + QString::number(address, 16).toUpper();
}

QVBoxLayout* pageLayout(QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    layout->setSpacing(6);
    return layout;
}

}  // namespace

OptionsDialog::OptionsDialog(Session& session, QFont editorFont, QWidget* parent)
    : QDialog(parent), session_(session), font_(editorFont), acceptedFont_(editorFont) {
    pages_ = new QTabWidget(this);
    // All five page names stay in sight: the window grows to fit them instead of scrolling.
    pages_->setUsesScrollButtons(false);
    pages_->setElideMode(Qt::ElideNone);
    // All boxes are made before any tab is built, because the tab builders take them from boxes_
    // by index.
    for (const BoolOption& option : kBoolOptions) {
        auto* box = new QCheckBox;
        box->setObjectName(QLatin1String(option.key));
        boxes_.push_back(box);
    }
    // showValues also calls tablesToggled itself, since setChecked to an unchanged value emits no
    // toggled signal.
    connect(box(kShowTablesBox), &QCheckBox::toggled, this, &OptionsDialog::tablesToggled);
    // The tabs start without text; applyCaptions sets it by Page index once all widgets exist.
    pages_->addTab(editorPage(), QString());
    pages_->addTab(boxPage(kPrint), QString());
    pages_->addTab(printerPortPage(), QString());
    pages_->addTab(boxPage(kProtocol), QString());
    pages_->addTab(otherPage(), QString());

    ok_ = new QPushButton(this);
    ok_->setObjectName(QStringLiteral("ok"));
    // As the default button, OK is pressed by Enter.
    ok_->setDefault(true);
    cancel_ = new QPushButton(this);
    cancel_->setObjectName(QStringLiteral("abbruch"));
    connect(ok_, &QPushButton::clicked, this, &OptionsDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &OptionsDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    layout->addLayout(buttons);

    // Captions come before values, and both need every widget that the tab builders made.
    applyCaptions();
    showValues(session_.settings);
}

// Adds only the entries of the given tab, which keeps the editor's boxes off the generic tabs.
void OptionsDialog::addBoxes(QVBoxLayout* layout, int page) {
    for (std::size_t i = 0; i < std::size(kBoolOptions); ++i)
        if (kBoolOptions[i].page == page) layout->addWidget(boxes_[i]);
}

QWidget* OptionsDialog::boxPage(int page) {
    auto* widget = new QWidget;
    auto* layout = pageLayout(widget);
    addBoxes(layout, page);
    layout->addStretch(1);
    return widget;
}

QWidget* OptionsDialog::editorPage() {
    auto* page = new QWidget;
    auto* layout = pageLayout(page);

    fontCaption_ = new QLabel;
    fontName_ = new QLabel;
    fontName_->setObjectName(QStringLiteral("schriftfont"));
    fontName_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    fontName_->setMinimumWidth(160);
    changeFont_ = new QPushButton;
    changeFont_->setObjectName(QStringLiteral("aendern"));
    connect(changeFont_, &QPushButton::clicked, this, &OptionsDialog::chooseFont);
    auto* fontRow = new QHBoxLayout;
    fontRow->addWidget(fontCaption_);
    fontRow->addWidget(fontName_, 1);
    fontRow->addWidget(changeFont_);
    layout->addLayout(fontRow);

    layout->addWidget(box(kCommandLineNumbersBox));
    layout->addWidget(box(kSubroutineNumbersBox));

    separatorCaption_ = new QLabel;
    separator_ = new QLineEdit;
    separator_->setObjectName(QStringLiteral("trennzeichen"));
    // One character only; chosenSettings turns an empty field into a space.
    separator_->setMaxLength(1);
    separator_->setFixedWidth(32);
    separatorCaption_->setBuddy(separator_);
    auto* separatorRow = new QHBoxLayout;
    separatorRow->addWidget(box(kInsertSeparatorBox));
    separatorRow->addSpacing(12);
    separatorRow->addWidget(separatorCaption_);
    separatorRow->addWidget(separator_);
    separatorRow->addStretch(1);
    layout->addLayout(separatorRow);

    layout->addWidget(box(kShowAllCharactersBox));

    delayCaption_ = new QLabel;
    delay_ = new QSpinBox;
    delay_->setObjectName(QStringLiteral("zwischenzeit"));
    // 0 to 100000 ms in steps of 50.
    delay_->setRange(0, 100000);
    delay_->setSingleStep(50);
    delay_->setSuffix(QStringLiteral(" ms"));
    delayCaption_->setBuddy(delay_);
    auto* delayRow = new QHBoxLayout;
    delayRow->addWidget(delayCaption_);
    delayRow->addWidget(delay_);
    delayRow->addStretch(1);
    layout->addLayout(delayRow);

    layout->addWidget(box(kShowTablesBox));
    auto* tables = new QVBoxLayout;
    // Indents the three table boxes by 24 px under "show tables", which enables and disables them.
    tables->setContentsMargins(24, 0, 0, 0);
    for (int table : {kShowMatrixTableBox, kShowVariableTableBox, kShowLabelTableBox})
        tables->addWidget(box(table));
    layout->addLayout(tables);
    layout->addStretch(1);
    return page;
}

QWidget* OptionsDialog::printerPortPage() {
    auto* page = new QWidget;
    auto* layout = pageLayout(page);
    addBoxes(layout, kPrinterPort);
    addressCaption_ = new QLabel;
    address_ = new QLineEdit;
    address_->setObjectName(QStringLiteral("druckerportadresse"));
    // Accepts an optional '$' and one to four hex digits, such as "$378" or "3f8"; shownAddress
    // parses the text on accept.
    address_->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\$?[0-9A-Fa-f]{1,4}")), address_));
    address_->setFixedWidth(70);
    addressCaption_->setBuddy(address_);
    auto* row = new QHBoxLayout;
    row->addWidget(addressCaption_);
    row->addWidget(address_);
    row->addStretch(1);
    layout->addLayout(row);
    layout->addStretch(1);
    return page;
}

QWidget* OptionsDialog::otherPage() {
    auto* page = new QWidget;
    auto* layout = pageLayout(page);
    languageBox_ = new QGroupBox;
    languages_ = new QButtonGroup(this);
    auto* choices = new QVBoxLayout(languageBox_);
    // The ids 0 to 3 match kLanguageKeys and the Language values.
    for (int i = 0; i < 4; ++i) {
        auto* choice = new QRadioButton;
        choice->setObjectName(QLatin1String(kLanguageKeys[i]));
        languages_->addButton(choice, i);
        choices->addWidget(choice);
    }
    auto* row = new QHBoxLayout;
    row->addWidget(languageBox_);
    row->addStretch(1);
    layout->addLayout(row);
    addBoxes(layout, kOther);
    layout->addStretch(1);
    return page;
}

void OptionsDialog::applyCaptions() {
    auto caption = [this](int n) { return toQt(session_.lists.caption(n)); };
    setWindowTitle(caption(kTitle));
    pages_->setTabText(kEditor, caption(kEditorCaption));
    pages_->setTabText(kPrint, caption(kPrintCaption));
    pages_->setTabText(kPrinterPort, caption(kPrinterPortCaption));
    pages_->setTabText(kProtocol, caption(kProtocolCaption));
    pages_->setTabText(kOther, caption(kOtherCaption));
    for (std::size_t i = 0; i < std::size(kBoolOptions); ++i)
        boxes_[i]->setText(caption(kBoolOptions[i].caption));
    fontCaption_->setText(caption(kFont));
    changeFont_->setText(caption(kChange));
    separatorCaption_->setText(caption(kSeparator));
    delayCaption_->setText(caption(kDelay));
    addressCaption_->setText(caption(kPrinterPortAddress));
    languageBox_->setTitle(caption(kLanguage));
    for (int i = 0; i < 4; ++i) languages_->button(i)->setText(caption(kFirstLanguage + i));
    ok_->setText(caption(kOk));
    cancel_->setText(caption(kCancel));
}

void OptionsDialog::showValues(const Settings& s) {
    for (std::size_t i = 0; i < std::size(kBoolOptions); ++i)
        boxes_[i]->setChecked(s.*kBoolOptions[i].value);
    // Sets the enabled state of the sub-table boxes to match the value just shown.
    tablesToggled(s.showTables);
    showFont();
    separator_->setText(toQt(std::string(1, s.separator)));
    delay_->setValue(s.translationDelay);
    // The address comes from printerPortAddress_, not from the settings.
    address_->setText(hexAddress(printerPortAddress_));
    languages_->button(static_cast<int>(s.language))->setChecked(true);
    // A stored page outside 0..4 is clamped, e.g. 7 shows the "other" tab and -1 the editor tab.
    pages_->setCurrentIndex(std::clamp(s.lastOptionsPage, 0, kPages - 1));
}

Settings OptionsDialog::chosenSettings() const {
    // Starts from the current settings, so any setting without a widget here keeps its value.
    Settings s = session_.settings;
    for (std::size_t i = 0; i < std::size(kBoolOptions); ++i)
        s.*kBoolOptions[i].value = boxes_[i]->isChecked();
    const std::string separator = fromQt(separator_->text());
    s.separator = separator.empty() ? ' ' : separator.front();
    s.translationDelay = delay_->value();
    // checkedId is -1 while no button is checked; the language then stays as it was.
    if (const int id = languages_->checkedId(); id >= 0) s.language = static_cast<Language>(id);
    s.lastOptionsPage = pages_->currentIndex();
    return s;
}

QFont OptionsDialog::chosenFont() const {
    return font_;
}

void OptionsDialog::setPrinterPortAddress(int address) {
    printerPortAddress_ = address;
    address_->setText(hexAddress(address));
}

// Drops a leading '$' and parses the rest as hex: "$378" gives 888, while an empty or non-hex text
// gives nothing.
std::optional<int> OptionsDialog::shownAddress() const {
    QString text = address_->text().trimmed();
    if (text.startsWith(QLatin1Char('$'))) text.remove(0, 1);
    bool ok = false;
    const int value = text.toInt(&ok, 16);
    if (!ok) return std::nullopt;
    return value;
}

void OptionsDialog::accept() {
    const Settings chosen = chosenSettings();
    // Compared before the session's settings are overwritten, otherwise the change could not be
    // seen.
    const bool languageChanged = chosen.language != session_.settings.language;
    session_.settings = chosen;
    // An address that does not parse leaves the previous one in place.
    if (const auto address = shownAddress()) printerPortAddress_ = *address;
    acceptedFont_ = font_;
    QDialog::accept();
    // Emitted after the dialog has closed, so receivers can reload captions for a new language.
    emit settingsApplied(languageChanged);
}

void OptionsDialog::reject() {
    // The values are discarded; only the page shown last is remembered.
    session_.settings.lastOptionsPage = pages_->currentIndex();
    QDialog::reject();
}

void OptionsDialog::showEvent(QShowEvent* event) {
    // Only a show requested by the program resets the widgets, so an unaccepted font choice and
    // unaccepted box changes are dropped the next time the dialog opens; a show caused by the
    // window system keeps the edits in progress.
    if (!event->spontaneous()) {
        font_ = acceptedFont_;
        showValues(session_.settings);
    }
    QDialog::showEvent(event);
}

void OptionsDialog::chooseFont() {
    bool ok = false;
    QString title = toQt(session_.lists.caption(kFont));
    // A trailing ':' in the caption is dropped for the font dialog's title.
    if (title.endsWith(QLatin1Char(':'))) title.chop(1);
    const QFont chosen = QFontDialog::getFont(&ok, font_, this, title);
    // A cancelled font dialog leaves the font unchanged.
    if (!ok) return;
    font_ = chosen;
    showFont();
}

void OptionsDialog::showFont() {
    // Shows family and point size, e.g. family "Sans" at 10.5 points reads "Sans, 10.5".
    fontName_->setText(font_.family() + QStringLiteral(", ") + QString::number(font_.pointSizeF()));
}

// The three table boxes can be changed only while "show tables" is on.
void OptionsDialog::tablesToggled(bool on) {
    for (int table : {kShowMatrixTableBox, kShowVariableTableBox, kShowLabelTableBox})
        box(table)->setEnabled(on);
}

}  // namespace lumor
