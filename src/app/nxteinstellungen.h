// The NXT window's small dialogs: the text-input window with its recent names, the motor
// settings " Lego NXT Einstellungen" and the random paper settings " Zufallspapier Einstellungen".
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "nxt/nxt.h"

class QWidget;

namespace lumor {

class Session;

// " Eingabe ": the label, a drop-down of the recent names; the name, or nothing when cancelled.
std::optional<QString> askNxtName(QWidget* parent, Session& session, const QString& label,
                                  const QStringList& recent);

// A confirmed name moves to the front of its list (compared without blanks and control
// characters at both ends); a new one goes to the front of a list of fewer than 10 names and is
// not taken into a full one.
void rememberNxtName(std::vector<std::string>& recent, const std::string& name);

// The motor settings: "Test" stores its amount and runs the movement at once; "Ok" stores all.
void askMotorSettings(QWidget* parent, Session& session, const std::function<void(Movement)>& test);

// The random paper settings; the choices go into the settings on "OK". False when cancelled.
bool askPaperSettings(QWidget* parent, Session& session);

}  // namespace lumor
