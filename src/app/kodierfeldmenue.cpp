/*
 * Carries out the coding-field menu on a field and a file name that the world owns and hands over
 * by pointer. Every file question, edit and error message goes through the replaceable
 * CodingFieldDialogs. Files are read and written through the world-file functions under names
 * relative to the program folder, and the two signals tell the window when the name or the field
 * changed.
 */
#include "app/kodierfeldmenue.h"

#include <QDir>
#include <QFileDialog>
#include <cassert>

#include "app/kodierfelddialog.h"
#include "app/qttext.h"
#include "app/rueckfragen.h"
#include "worlds/weltdateien.h"

namespace lumor {

namespace {

constexpr int kLoadTitle = 46;   // "Kodierfeld laden"
constexpr int kSaveTitle = 47;   // "Kodierfeld sichern als"
constexpr int kFilterText = 48;  // "Kodierfelddateien"

}  // namespace

CodingFieldDialogs defaultCodingFieldDialogs(QWidget* parent, const LanguageLists& lists) {
    CodingFieldDialogs d;
    d.openFile = [parent](const QString& title, const QString& folder, const QString& filter) {
        return QFileDialog::getOpenFileName(parent, title, folder, filter);
    };
    d.saveFile = [parent](const QString& title, const QString& folder, const QString& filter) {
        return QFileDialog::getSaveFileName(parent, title, folder, filter);
    };
    d.edit = [parent](CodingField& field) { return editCodingField(field, parent); };
    // The lambda keeps lists by reference, so the lists must outlive the returned dialogs.
    d.showError = [parent, &lists](const QString& text) { showErrorWindow(parent, lists, text); };
    return d;
}

CodingFieldMenu::CodingFieldMenu(std::string programFolder, const LanguageLists& lists,
                                 CodingFieldSource source, QWidget* parent)
    : QMenu(QStringLiteral("Kodierfeld"), parent),
      programFolder_(std::move(programFolder)),
      lists_(lists),
      source_(std::move(source)),
      dialogs_(defaultCodingFieldDialogs(parent, lists)) {
    // Every action dereferences both pointers; defaultName is used only by Bearbeiten.
    assert(source_.field && source_.fileName);
    new_ = addAction(QStringLiteral("Neu"), this, &CodingFieldMenu::newFile);
    load_ = addAction(QStringLiteral("Laden..."), this, &CodingFieldMenu::load);
    edit_ = addAction(QStringLiteral("Bearbeiten"), this, &CodingFieldMenu::edit);
    saveAs_ = addAction(QStringLiteral("Sichern als..."), this, &CodingFieldMenu::saveAs);
    // Replaces the German texts given above with captions 360 to 364 at once.
    applyCaptions();
}

void CodingFieldMenu::applyCaptions() {
    setTitle(toQt(lists_.caption(360)));
    new_->setText(toQt(lists_.caption(361)));
    load_->setText(toQt(lists_.caption(362)));
    edit_->setText(toQt(lists_.caption(363)));
    saveAs_->setText(toQt(lists_.caption(364)));
}

QString CodingFieldMenu::folder() const {
    return QDir(QString::fromStdString(programFolder_)).filePath(QStringLiteral("felderundwege"));
}

QString CodingFieldMenu::filter() const {
    // Both letter cases of the extension are listed, so files written either way show in the
    // dialog.
    return toQt(lists_.message(kFilterText)) + QStringLiteral(" (*.kod.txt *.KOD.TXT)");
}

std::string CodingFieldMenu::storedName(const QString& chosen) const {
    const QDir programFolder(QString::fromStdString(programFolder_));
    // With program folder /p, a chosen "/p/felderundwege/a.kod.txt " becomes
    // "felderundwege/a.kod.txt"; a path outside the folder comes out with leading ".." parts, and
    // native separators become forward slashes.
    return fromQt(QDir::fromNativeSeparators(programFolder.relativeFilePath(chosen.trimmed())));
}

void CodingFieldMenu::useName(const std::string& name) {
    *source_.fileName = name;
    emit fileNameChanged();
}

void CodingFieldMenu::write(const std::string& name) {
    // A failed write only shows the message; the name and the field in memory stay as they are.
    const WorldFileStatus status = writeCodingFieldFile(programFolder_, name, *source_.field);
    if (!status.ok()) dialogs_.showError(toQt(status.message));
}

void CodingFieldMenu::newFile() {
    const QString chosen = dialogs_.saveFile(toQt(lists_.message(kSaveTitle)), folder(), filter());
    if (chosen.trimmed().isEmpty()) return;
    const std::string name = withExtension(storedName(chosen), kCodingFieldExtension);
    // The name is taken before the dialog opens, and the dialog's answer is ignored: fieldChanged
    // is emitted and the file written either way.
    useName(name);
    source_.field->clear();
    dialogs_.edit(*source_.field);
    emit fieldChanged();
    write(name);
}

void CodingFieldMenu::load() {
    const QString chosen = dialogs_.openFile(toQt(lists_.message(kLoadTitle)), folder(), filter());
    if (chosen.trimmed().isEmpty()) return;
    // No extension is added here, and the name is taken only after a read that succeeded.
    const std::string name = storedName(chosen);
    const WorldFileStatus status = readCodingFieldFile(programFolder_, name, *source_.field);
    if (!status.ok()) {
        dialogs_.showError(toQt(status.message));
        return;
    }
    useName(name);
    emit fieldChanged();
}

void CodingFieldMenu::edit() {
    if (!dialogs_.edit(*source_.field)) return;
    emit fieldChanged();
    // A cancelled dialog returns before any signal or write; with no file name yet, the default
    // name becomes the file's name.
    if (source_.fileName->empty()) useName(source_.defaultName);
    write(*source_.fileName);
}

void CodingFieldMenu::saveAs() {
    const QString chosen = dialogs_.saveFile(toQt(lists_.message(kSaveTitle)), folder(), filter());
    if (chosen.trimmed().isEmpty()) return;
    const std::string name = withExtension(storedName(chosen), kCodingFieldExtension);
    // The field is unchanged, so only fileNameChanged is emitted before the write.
    useName(name);
    write(name);
}

}  // namespace lumor
