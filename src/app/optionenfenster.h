// The options window (" Optionen"): five pages of settings, the editor font, the printer-port
// address and the language. "OK" takes the values over, "Abbruch" discards them.
#pragma once

#include <QDialog>
#include <QFont>

#include "sitzung/einstellungen.h"

namespace lumor {

class Session;

class OptionsDialog : public QDialog {
    Q_OBJECT
public:
    OptionsDialog(Session& session, QFont editorFont, QWidget* parent = nullptr);

    // The values as the dialog shows them; applied to the session by accept().
    Settings chosenSettings() const;
    QFont chosenFont() const;
    void applyCaptions();

signals:
    // Emitted by accept() after the settings were taken over; languageChanged when the language
    // differs from before (the main window then reloads the lists and re-captions every window).
    void settingsApplied(bool languageChanged);

public slots:
    void accept() override;
};

}  // namespace lumor
