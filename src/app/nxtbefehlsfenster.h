// The menu "NXT Direct Commands" and its command windows: one small window per command for
// trying the brick by hand, each with a "Status:" field that repeats the reply field.
#pragma once

#include <QString>
#include <array>
#include <map>
#include <memory>
#include <vector>

class QLineEdit;
class QMenu;
class QWidget;

namespace lumor {

class NxtLink;
class NxtWindow;
class Session;

class NxtCommandWindows {
  public:
    NxtCommandWindows(NxtLink& link, Session& session, NxtWindow& owner);
    ~NxtCommandWindows();

    // The menu's entries in their order, each with its action.
    void fillMenu(QMenu& menu);
    // Opens a command window by its title without the leading blank ("playtone", ...).
    QWidget* open(const QString& name);
    QWidget* window(const QString& name) const;
    // Every window's "Status:" field.
    void showStatus(const QString& text);
    void applyCaptions();

  private:
    QWidget* build(const QString& name);
    QWidget* frame(const QString& name, int number);
    QWidget* toneWindow();
    QWidget* setOutputStateWindow();
    QWidget* getOutputStateWindow();
    QWidget* setInputModeWindow();
    QWidget* getInputValuesWindow();
    QWidget* perSensorWindow(const QString& name, int number, bool withMessage);
    QWidget* messageWriteWindow();
    QWidget* messageReadWindow();
    void playSequence(bool melody);
    void rememberOutputChoices(int motor, int power, int ratio, int limit, bool ratioOk,
                               bool limitOk, bool exact, int regulation, int run);

    NxtLink& link_;
    Session& session_;
    NxtWindow& owner_;
    std::map<QString, QWidget*> windows_;
    std::vector<QLineEdit*> statusFields_;
    QLineEdit* frequency_ = nullptr;
    QLineEdit* duration_ = nullptr;
};

}  // namespace lumor
