// The options window (" Optionen"): five pages of settings, the editor font, the printer-port
// address and the language. "OK" takes the values over, "Abbruch" discards them.
#pragma once

#include <QDialog>
#include <QFont>
#include <optional>
#include <vector>

#include "sitzung/einstellungen.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QVBoxLayout;

namespace lumor {

class Session;

class OptionsDialog : public QDialog {
    Q_OBJECT
  public:
    // The address the printer port has until one is chosen: 888, shown as "$378".
    static constexpr int kDefaultPrinterPortAddress = 888;

    OptionsDialog(Session& session, QFont editorFont, QWidget* parent = nullptr);

    // The values as the dialog shows them; applied to the session by accept().
    Settings chosenSettings() const;
    QFont chosenFont() const;
    void applyCaptions();

    // The printer-port address is shown and stored only; the settings file has no key for it, so
    // it lives here for the run. The owner may hand it to a dialog it makes anew.
    int printerPortAddress() const { return printerPortAddress_; }
    void setPrinterPortAddress(int address);

  signals:
    // Emitted by accept() after the settings were taken over; languageChanged when the language
    // differs from before (the main window then reloads the lists and re-captions every window).
    void settingsApplied(bool languageChanged);

  public slots:
    void accept() override;
    void reject() override;

  protected:
    // Every showing starts from the session's settings and the last font taken over.
    void showEvent(QShowEvent* event) override;

  private:
    QWidget* editorPage();
    QWidget* printerPortPage();
    QWidget* otherPage();
    // The check boxes listed for a page, each in its own row; boxPage is a page of them alone.
    void addBoxes(QVBoxLayout* layout, int page);
    QWidget* boxPage(int page);
    QCheckBox* box(int option) const { return boxes_[static_cast<std::size_t>(option)]; }
    void showValues(const Settings& s);
    void chooseFont();
    void showFont();
    void tablesToggled(bool on);
    // The address field read as hexadecimal (a leading "$" allowed); nothing when it is not one.
    std::optional<int> shownAddress() const;

    Session& session_;
    QFont font_;          // as chosen in the dialog
    QFont acceptedFont_;  // as last taken over by "OK"
    int printerPortAddress_ = kDefaultPrinterPortAddress;

    QTabWidget* pages_ = nullptr;
    std::vector<QCheckBox*> boxes_;  // one for each boolean option, in the order of its table
    QLabel* fontCaption_ = nullptr;
    QLabel* fontName_ = nullptr;
    QPushButton* changeFont_ = nullptr;
    QLabel* separatorCaption_ = nullptr;
    QLineEdit* separator_ = nullptr;
    QLabel* delayCaption_ = nullptr;
    QSpinBox* delay_ = nullptr;
    QLabel* addressCaption_ = nullptr;
    QLineEdit* address_ = nullptr;
    QGroupBox* languageBox_ = nullptr;
    QButtonGroup* languages_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace lumor
