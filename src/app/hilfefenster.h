// "Befehle": the help text of the current model; "Über...": the About window.
#pragma once

#include <QDialog>
#include <QWidget>
#include <string>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace lumor {

class Session;

// The help file of a model name: "hilfe/befehle9.txt" for the bare machine, "befehle9t.txt" for
// the Turtle, "befehle9r.txt" for the Robot, "befehle9h.txt" for the Homunkulus and
// "befehle9l.txt" for the LEGO robot.
QString helpFileOf(const std::string& modelName);

class HelpWindow : public QWidget {
    Q_OBJECT
  public:
    HelpWindow(Session& session, QWidget* parent = nullptr);
    // Loads the current model's help text and sets the title "Lumor 5.15 Durovu 9: " + name.
    // A help file that cannot be read leaves the window empty.
    void showForModel();
    QString text() const;

  protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    Session& session_;
    QPlainTextEdit* text_ = nullptr;
};

class AboutDialog : public QDialog {
    Q_OBJECT
  public:
    AboutDialog(Session& session, QWidget* parent = nullptr);
    void applyCaptions();

  private:
    Session& session_;
    QLabel* description_ = nullptr;
    QPushButton* ok_ = nullptr;
};

}  // namespace lumor
