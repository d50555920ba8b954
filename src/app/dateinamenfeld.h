// The panel that shows a file's name: the whole path right-aligned ("pfadrechts"), left-aligned
// ("pfadlinks"), or the file name alone ("dateiname"). A click shows the next of the three.
#pragma once

#include <QLabel>

#include "sitzung/einstellungen.h"

namespace lumor {

// " " + folder + name + " " for both path forms, " " + the file name alone + " " otherwise.
QString nameDisplayText(NameDisplay form, const QString& folder, const QString& relativeName);
NameDisplay nextNameDisplay(NameDisplay form);

class FileNamePanel : public QLabel {
    Q_OBJECT
  public:
    explicit FileNamePanel(QWidget* parent = nullptr);

    void setName(const QString& folder, const QString& relativeName);
    void setForm(NameDisplay form);
    NameDisplay form() const { return form_; }
    // The whole text of the current form; the panel cuts it where it is too narrow, keeping the
    // end of a right-aligned path and the beginning of a left-aligned one.
    QString fullText() const;

  signals:
    void formChanged(NameDisplay form);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void showText();

    NameDisplay form_ = NameDisplay::PathRight;
    QString folder_;
    QString name_;
};

}  // namespace lumor
