/*
 * Builds two windows around the session. The first is a help window that shows the text file
 * helpFileOf picks for the current model name, read-only and unwrapped. The second is an About
 * dialog whose texts come from the session's language lists. The help window reads its file again
 * on each showForModel call and stores its geometry in the session settings when it moves or
 * resizes while visible. The About dialog sets its captions at construction and again on each
 * applyCaptions call.
 */
#include "app/hilfefenster.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/druck.h"
#include "app/fenstergeometrie.h"
#include "app/qttext.h"
#include "core/textdatei.h"
#include "core/texte.h"
#include "sitzung/sitzung.h"

namespace lumor {

namespace {

const char* const kProductName = "Lumor 5.15";
constexpr int kAboutTitle = 190;
constexpr int kAboutText = 350;  // two paragraphs, 350 and 351
constexpr int kAboutOk = 352;

}  // namespace

// The prefix test runs before modelKindOf, so a name starting with "LEGO-Roboter " gets the LEGO
// help whatever kind it would map to. Durovu9 and None fall through to the bare-machine file.
QString helpFileOf(const std::string& modelName) {
    // The LEGO robot's model is named "LEGO NXT-Roboter ..."; "LEGO-Roboter ..." is taken too.
    if (startsWith(modelName, "LEGO-Roboter ")) return QStringLiteral("hilfe/befehle9l.txt");
    switch (modelKindOf(modelName)) {
        case ModelKind::Turtle:
            return QStringLiteral("hilfe/befehle9t.txt");
        case ModelKind::Robot:
            return QStringLiteral("hilfe/befehle9r.txt");
        case ModelKind::Homunkulus:
            return QStringLiteral("hilfe/befehle9h.txt");
        case ModelKind::Nxt:
            return QStringLiteral("hilfe/befehle9l.txt");
        case ModelKind::Durovu9:
        case ModelKind::None:
            break;
    }
    return QStringLiteral("hilfe/befehle9.txt");
}

HelpWindow::HelpWindow(Session& session, QWidget* parent)
    : QWidget(parent, Qt::Window), session_(session) {
    text_ = new QPlainTextEdit(this);
    text_->setReadOnly(true);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setFont(courierNew(10));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(text_);
    resize(780, 560);
    // This follows the default size of 780 by 560, so any geometry restored for kHelpWindowNumber
    // overrides that size.
    restoreWindowGeometry(*this, session_.settings, kHelpWindowNumber);
}

void HelpWindow::showForModel() {
    const std::string& name = session_.params.name;
    setWindowTitle(QString::fromUtf8(kProductName) + QStringLiteral(" Durovu 9: ") + toQt(name));
    const auto file =
        readTextFile(session_.programFolder() + fromQt(helpFileOf(session_.params.name)));
    text_->setPlainText(file ? toQt(file->bytes) : QString());
    // Each new text starts at its first line, not where the previous help was scrolled to.
    text_->moveCursor(QTextCursor::Start);
}

QString HelpWindow::text() const {
    return text_->toPlainText();
}

void HelpWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // Storing only while visible keeps the resize in the constructor and the restored geometry
    // from being written back before the window is shown.
    if (isVisible()) storeWindowGeometry(*this, session_.settings, kHelpWindowNumber);
}

void HelpWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (isVisible()) storeWindowGeometry(*this, session_.settings, kHelpWindowNumber);
}

AboutDialog::AboutDialog(Session& session, QWidget* parent) : QDialog(parent), session_(session) {
    auto* name = new QLabel(QString::fromUtf8(kProductName));
    name->setObjectName(QStringLiteral("name"));
    QFont big = name->font();
    // The product name uses 1.6 times the label's default size, so 9 pt becomes 14.4 pt.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    name->setFont(big);
    description_ = new QLabel;
    description_->setObjectName(QStringLiteral("beschreibung"));
    description_->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(name);
    layout->addWidget(description_);
    layout->addWidget(buttons);
    setMinimumWidth(380);
    applyCaptions();
}

void AboutDialog::applyCaptions() {
    const LanguageLists& lists = session_.lists;
    setWindowTitle(toQt(lists.caption(kAboutTitle)));
    // Captions 350 and 351 are joined with one blank line between them.
    description_->setText(toQt(lists.caption(kAboutText)) + QStringLiteral("\n\n") +
                          toQt(lists.caption(kAboutText + 1)));
    ok_->setText(toQt(lists.caption(kAboutOk)));
}

}  // namespace lumor
