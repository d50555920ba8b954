/*
 * Builds and runs the NXT window's three modal dialogs and keeps the lists of recent names. Each
 * dialog is a QDialog on the stack, so its child widgets go away when the function returns.
 * execAtPlace restores the dialog's stored geometry before exec and stores it again afterwards,
 * whatever button closed it. The motor and paper dialogs read from and write straight into
 * session.settings, so callers find the result there rather than in a return value. Their captions
 * come from session.lists by number.
 */
#include "app/nxteinstellungen.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/fenstergeometrie.h"
#include "app/qttext.h"
#include "core/texte.h"
#include "sitzung/sitzung.h"

namespace lumor {

namespace {

// Strips every byte up to and including the blank from both ends. The cast to unsigned char keeps
// bytes of 0x80 and above, so multibyte characters stay. Example: " robo\t" becomes "robo". An
// all-blank name becomes empty.
std::string trimmedName(const std::string& name) {
    std::size_t a = 0, b = name.size();
    while (a < b && static_cast<unsigned char>(name[a]) <= ' ') ++a;
    while (b > a && static_cast<unsigned char>(name[b - 1]) <= ' ') --b;
    return name.substr(a, b - a);
}

// Gives index i access to one of the nine NxtMoves fields, in the same order as the rows of
// askMotorSettings. i must be 0 to 8.
int& amountRef(NxtMoves& m, int i) {
    int* all[] = {&m.forward,     &m.littleForward, &m.backward,   &m.littleBackward, &m.right,
                  &m.littleRight, &m.left,          &m.littleLeft, &m.turnAround};
    return *all[i];
}

// Runs a dialog at its stored place and keeps the place.
int execAtPlace(QDialog& dialog, Session& session, int number) {
    // The geometry is stored after exec even when the dialog was cancelled, so a moved window
    // keeps its place either way.
    restoreWindowGeometry(dialog, session.settings, number);
    const int result = dialog.exec();
    storeWindowGeometry(dialog, session.settings, number);
    return result;
}

}  // namespace

// The comparison is on trimmed names, but the name is inserted as given. A name already in the
// list keeps its stored spelling.
void rememberNxtName(std::vector<std::string>& recent, const std::string& name) {
    const std::string key = trimmedName(name);
    const auto found = std::find_if(recent.begin(), recent.end(),
                                    [&](const std::string& e) { return trimmedName(e) == key; });
    if (found != recent.end()) {
        // std::rotate moves the found entry to the front and shifts the ones before it back by
        // one. Example: [a, b, c] with b found becomes [b, a, c]. The list size does not change.
        std::rotate(recent.begin(), found, found + 1);
    } else if (recent.size() < 10) {
        recent.insert(recent.begin(), name);
    }
}

// The combo box is editable, so a name that is not in the recent list can be typed in. On accept
// the typed or chosen text is returned as it stands.
std::optional<QString> askNxtName(QWidget* parent, Session& session, const QString& label,
                                  const QStringList& recent) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral(" Eingabe "));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(label, &dialog));
    auto* names = new QComboBox(&dialog);
    names->setEditable(true);
    names->addItems(recent);
    layout->addWidget(names);
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(toQt(session.lists.caption(583)), QDialogButtonBox::AcceptRole);
    buttons->addButton(toQt(session.lists.caption(584)), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (execAtPlace(dialog, session, kNxtTextInputWindowNumber) != QDialog::Accepted)
        return std::nullopt;
    return names->currentText();
}

// Rows are built from settings.nxtMoves, one label, edit and "Test" button per movement. Row i's
// button runs Movement value i.
void askMotorSettings(QWidget* parent, Session& session,
                      const std::function<void(Movement)>& test) {
    static const char* kNames[] = {" vorwaerts",    " wenigvor",   " rueckwaerts",
                                   " wenigzurueck", " rechts",     " wenigrechts",
                                   " links",        " weniglinks", " umkehren"};
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("nxteinstellungen"));
    dialog.setWindowTitle(toQt(session.lists.caption(581)));
    auto* grid = new QGridLayout(&dialog);
    std::vector<QLineEdit*> edits;
    // A text that does not parse as an integer falls back to kDefaultAmounts[i]. Example: "abc" in
    // row 2 yields kDefaultAmounts[2].
    const auto valueOf = [&](int i) {
        bool ok = false;
        const int v = edits[static_cast<std::size_t>(i)]->text().trimmed().toInt(&ok);
        return ok ? v : kDefaultAmounts[static_cast<std::size_t>(i)];
    };
    for (int i = 0; i < 9; ++i) {
        grid->addWidget(new QLabel(QLatin1String(kNames[i]), &dialog), i, 0);
        auto* edit =
            new QLineEdit(QString::number(amountRef(session.settings.nxtMoves, i)), &dialog);
        edits.push_back(edit);
        grid->addWidget(edit, i, 1);
        auto* button = new QPushButton(toQt(session.lists.caption(582)), &dialog);
        button->setAutoDefault(false);
        grid->addWidget(button, i, 2);
        // The lambda captures by reference, which holds only while exec runs. "Test" writes its
        // amount into the settings at once, so that amount stays stored even if the dialog is
        // later cancelled.
        QObject::connect(button, &QPushButton::clicked, &dialog, [&, i] {
            amountRef(session.settings.nxtMoves, i) = valueOf(i);
            if (test) test(static_cast<Movement>(i));
        });
    }
    auto* ok = new QPushButton(toQt(session.lists.caption(583)), &dialog);
    auto* cancel = new QPushButton(toQt(session.lists.caption(584)), &dialog);
    grid->addWidget(ok, 9, 1);
    grid->addWidget(cancel, 9, 2);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    if (execAtPlace(dialog, session, kNxtSettingsWindowNumber) != QDialog::Accepted) return;
    // On OK all nine amounts are written, each falling back to its default when it does not parse.
    for (int i = 0; i < 9; ++i) amountRef(session.settings.nxtMoves, i) = valueOf(i);
}

bool askPaperSettings(QWidget* parent, Session& session) {
    Settings& s = session.settings;
    const LanguageLists& lists = session.lists;
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("zufallspapiereinstellungen"));
    dialog.setWindowTitle(toQt(lists.caption(585)));
    auto* layout = new QGridLayout(&dialog);
    auto* width = new QLineEdit(QString::number(s.paperBoxWidth, 'f', 2), &dialog);
    auto* height = new QLineEdit(QString::number(s.paperBoxHeight, 'f', 2), &dialog);
    layout->addWidget(new QLabel(toQt(lists.caption(586)), &dialog), 0, 0);
    layout->addWidget(width, 0, 1);
    layout->addWidget(new QLabel(toQt(lists.caption(587)), &dialog), 1, 0);
    layout->addWidget(height, 1, 1);

    auto* shapeBox = new QGroupBox(toQt(lists.caption(588)), &dialog);
    auto* shapeLayout = new QVBoxLayout(shapeBox);
    // The button groups live on the stack and only make the radio buttons exclusive and give each
    // one an id. The id is the enum value that is written back on OK.
    QButtonGroup shapes;
    const std::pair<int, PaperShape> shapeChoices[] = {{591, PaperShape::Rectangles},
                                                       {592, PaperShape::Hexagons},
                                                       {593, PaperShape::Octagons},
                                                       {594, PaperShape::Triangles}};
    for (const auto& [caption, shape] : shapeChoices) {
        auto* b = new QRadioButton(toQt(lists.caption(caption)), shapeBox);
        // An unset shape is shown as Octagons.
        b->setChecked(shape == s.paperShape.value_or(PaperShape::Octagons));
        shapes.addButton(b, static_cast<int>(shape));
        shapeLayout->addWidget(b);
    }
    auto* sizeBox = new QGroupBox(toQt(lists.caption(589)), &dialog);
    auto* sizeLayout = new QVBoxLayout(sizeBox);
    QButtonGroup sizes;
    for (int i = 0; i < 5; ++i) {
        // Button i is labelled "DIN A" with (4 - i) and has id i. Example: i = 1 gives "DIN A3".
        auto* b = new QRadioButton(QStringLiteral("DIN A%1").arg(4 - i), sizeBox);
        b->setChecked(static_cast<PaperSize>(i) == s.paperSize.value_or(PaperSize::A0));
        sizes.addButton(b, i);
        sizeLayout->addWidget(b);
    }
    layout->addWidget(shapeBox, 2, 0);
    layout->addWidget(sizeBox, 2, 1);
    auto* grey = new QCheckBox(toQt(lists.caption(590)), &dialog);
    grey->setChecked(s.paperColours.value_or(PaperColours::Coloured) ==
                     PaperColours::BlackAndWhite);
    layout->addWidget(grey, 3, 0);
    auto* ok = new QPushButton(toQt(lists.caption(595)), &dialog);
    auto* cancel = new QPushButton(toQt(lists.caption(584)), &dialog);
    layout->addWidget(ok, 4, 0);
    layout->addWidget(cancel, 4, 1);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    if (execAtPlace(dialog, session, kPaperSettingsWindowNumber) != QDialog::Accepted) return false;
    bool okWidth = false, okHeight = false;
    // A comma is accepted as the decimal sign: "12,5" reads as 12.5.
    const double w =
        width->text().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&okWidth);
    const double h =
        height->text().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&okHeight);
    // A value that does not parse, or is zero or negative, leaves the stored size unchanged.
    if (okWidth && w > 0) s.paperBoxWidth = w;
    if (okHeight && h > 0) s.paperBoxHeight = h;
    s.paperShape = static_cast<PaperShape>(shapes.checkedId());
    s.paperSize = static_cast<PaperSize>(sizes.checkedId());
    s.paperColours = grey->isChecked() ? PaperColours::BlackAndWhite : PaperColours::Coloured;
    return true;
}

}  // namespace lumor
