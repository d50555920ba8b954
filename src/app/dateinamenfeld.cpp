/*
 * Shows a file's folder and name in a label in one of three forms, cutting the text to the label's
 * width. setName and setForm store state and redraw through showText; a left click advances the
 * form and emits formChanged, and a resize redraws.
 */
#include "app/dateinamenfeld.h"

#include <QMouseEvent>

namespace lumor {

QString nameDisplayText(NameDisplay form, const QString& folder, const QString& relativeName) {
    if (form != NameDisplay::FileName)
        return QLatin1Char(' ') + folder + relativeName + QLatin1Char(' ');
    QString name = relativeName;
    // lastIndexOf gives -1 when there is no separator, so the name stays whole; "a/b\c.txt"
    // becomes " c.txt ".
    const qsizetype slash =
        std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    if (slash >= 0) name = name.mid(slash + 1);
    return QLatin1Char(' ') + name + QLatin1Char(' ');
}

NameDisplay nextNameDisplay(NameDisplay form) {
    // PathRight, PathLeft, FileName, then back to PathRight.
    switch (form) {
        case NameDisplay::PathRight:
            return NameDisplay::PathLeft;
        case NameDisplay::PathLeft:
            return NameDisplay::FileName;
        case NameDisplay::FileName:
            break;
    }
    return NameDisplay::PathRight;
}

FileNamePanel::FileNamePanel(QWidget* parent) : QLabel(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setMinimumWidth(40);
    // Ignored lets the layout shrink the panel below its text, which showText then elides.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setCursor(Qt::PointingHandCursor);
}

void FileNamePanel::setName(const QString& folder, const QString& relativeName) {
    folder_ = folder;
    name_ = relativeName;
    showText();
}

void FileNamePanel::setForm(NameDisplay form) {
    form_ = form;
    showText();
}

QString FileNamePanel::fullText() const {
    return nameDisplayText(form_, folder_, name_);
}

void FileNamePanel::showText() {
    const QString full = fullText();
    const bool right = form_ == NameDisplay::PathRight;
    setAlignment((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    // A panel narrower than its margins gives a negative room, clamped to 0.
    const int room = contentsRect().width() - 2 * margin();
    setText(
        fontMetrics().elidedText(full, right ? Qt::ElideLeft : Qt::ElideRight, std::max(room, 0)));
    // The tooltip always holds the whole path, whatever the form.
    setToolTip(folder_ + name_);
}

void FileNamePanel::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QLabel::mousePressEvent(event);
        return;
    }
    setForm(nextNameDisplay(form_));
    emit formChanged(form_);
}

void FileNamePanel::resizeEvent(QResizeEvent* event) {
    // The base handler runs first so contentsRect already has the new width.
    QLabel::resizeEvent(event);
    showText();
}

}  // namespace lumor
