// The speech window (" Sprachdatei anzeigen"): the current speech file's header texts, its
// waveform with zoom and scroll bar, its spectra in stripes, and playing the whole view, the
// frames one after the other or the frame of a stripe clicked.
#pragma once

#include <QMainWindow>
#include <array>
#include <utility>
#include <vector>

#include "app/menuebeschriftung.h"
#include "app/rueckfragen.h"
#include "sound/sprachdatei.h"
#include "sound/tongeraet.h"

class QLabel;
class QScrollBar;
class QStackedWidget;

namespace lumor {

class Session;
class SpectrumView;
class WaveformView;
struct SpeechPlace;

class SpeechWindow : public QMainWindow {
    Q_OBJECT
  public:
    static constexpr int kWindowNumber = 30;
    static constexpr int kChunkSizes[] = {128, 256, 512, 1024};
    static constexpr int kStripeCounts[] = {1, 2, 4, 6, 8, 10, 12, 14, 16};

    SpeechWindow(Session& session, SpeechFile& speech, SoundDevice& device,
                 QWidget* parent = nullptr);
    ~SpeechWindow() override;

    EditorDialogs dialogs;

    // Reads the current file and shows it from the start (as showing the window does).
    void readCurrentFile();
    // Menu "Datei".
    void open();  // "Öffnen": a WAV file of "wavs" becomes the current file
    // Menu "Anzeige".
    void resetView();     // "zurücksetzen"
    void showSpectrum();  // "FFT"
    void setChunkSize(int size);
    void setStripeCount(int count);
    void play();                // "abspielen": view first to view last
    void playChunks();          // "Chunks abspielen"
    void playFrame(int frame);  // a click on a stripe

    void applyCaptions();
    void storeWindowPlace();

    // The fields: 0 the file name or the reader's status, 1 to 7 the header texts, 8 the zoom.
    QLabel& infoField(int i) const { return *info_[static_cast<std::size_t>(i)]; }
    QLabel& rangeField() const { return *range_; }      // first " - " last
    QLabel& pointerField() const { return *pointer_; }  // time or frequency under the pointer
    WaveformView& waveform() const { return *waveform_; }
    SpectrumView& spectrum() const { return *spectrum_; }
    QScrollBar& waveScroll() const { return *waveScroll_; }
    QScrollBar& spectrumScroll() const { return *spectrumScroll_; }
    bool spectrumShown() const;

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void buildMenus();
    void wheelStep(bool in);
    void waveScrolled(int position);
    void refreshView();
    void refreshSpectrumRange();
    SpeechPlace place() const;

    Session& session_;
    SpeechFile& speech_;
    SoundDevice& device_;
    std::array<QLabel*, 9> info_{};
    QLabel* range_ = nullptr;
    QLabel* pointer_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    WaveformView* waveform_ = nullptr;
    SpectrumView* spectrum_ = nullptr;
    QScrollBar* waveScroll_ = nullptr;
    QScrollBar* spectrumScroll_ = nullptr;
    bool settingScroll_ = false;
    MenuCaptions captions_;
};

}  // namespace lumor
