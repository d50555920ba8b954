// The speech window over a copy of the bundled program folder: the header texts, zoom by the
// mouse wheel, the scroll bar, the spectrum view with its chunk sizes and stripes, what each way
// of playing hands to the sound device, and the main window's entry "Sprachdatei".
#include "app/sprachfenster.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <fstream>
#include <optional>

#include "app/hauptfenster.h"
#include "app/qttext.h"
#include "app/sprachansichten.h"
#include "core/textdatei.h"
#include "programmordnerkopie.h"
#include "sitzung/sitzung.h"
#include "sound/wavdatei.h"

namespace lumor {
namespace {

// Notes every file it is asked to play, with the samples that file holds.
class NotingDevice : public SoundDevice {
  public:
    // Reads back the wave file it is handed and keeps its samples. Because the test files hold
    // counting samples, each stored list shows which samples a play covered.
    void playWaveFile(const std::string& path) override {
        SpeechFile played;
        played.fileName = path;
        readWaveFile(played);
        plays.push_back(played.samples);
    }
    // Commands answer nothing and recording waits return at once, so only plays leave a trace.
    std::string command(const std::string&) override { return {}; }
    void waitRecording(int) override {}
    std::vector<std::vector<std::int16_t>> plays;
};

// Sends one notch of 120 units per step at the view's centre, forward for positive steps and
// backward for negative ones, so the zoom changes step by step.
void wheel(QWidget& view, int steps) {
    for (int i = 0; i < std::abs(steps); ++i) {
        const QPointF at(view.width() / 2.0, view.height() / 2.0);
        QWheelEvent event(at, view.mapToGlobal(at), QPoint(), QPoint(0, steps > 0 ? 120 : -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&view, &event);
    }
}

// A move without buttons updates the pointer readout without clicking anything.
void moveTo(QWidget& view, QPoint at) {
    QMouseEvent event(QEvent::MouseMove, at, view.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&view, &event);
}

class SpeechWindowTest : public ::testing::Test {
  protected:
    // The window is built over the fixture's session, speech file and device. The open dialog
    // records the folder it was offered and returns `chosen`. The fixed size of 700 × 500 gives
    // the views known sizes for the pixel arithmetic below.
    void SetUp() override {
        session.loadLanguage();
        ASSERT_TRUE(session.loadStartModel());
        window.emplace(session, speech, device);
        window->dialogs.openFile = [this](const QString&, const QString& folder, const QString&) {
            openedIn = folder;
            return chosen;
        };
        window->resize(700, 500);
    }
    QAction& action(const char* name) {
        auto* a = window->findChild<QAction*>(QLatin1String(name));
        EXPECT_NE(a, nullptr) << name;
        return *a;
    }
    std::string wav(const std::string& name) const { return copy.folder() + "wavs/" + name; }
    // A file of n samples counting 0, 1, 2, ...
    std::string counting(int n) {
        std::vector<std::int16_t> samples(static_cast<std::size_t>(n));
        for (int k = 0; k < n; ++k)
            samples[static_cast<std::size_t>(k)] = static_cast<std::int16_t>(k);
        std::ofstream(wav("zaehlen.wav"), std::ios::binary) << waveFileBytes(samples, 22050);
        return wav("zaehlen.wav");
    }

    test::ProgramFolderCopy copy{"sprachfenster"};
    Session session{copy.folder(), Random(3)};
    SpeechFile speech;
    NotingDevice device;
    std::optional<SpeechWindow> window;
    QString chosen;
    QString openedIn;
};

TEST_F(SpeechWindowTest, ZeigtDieDateiUndZoomtMitDemRad) {
    speech.fileName = wav("ja.wav");
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&*window));
    EXPECT_EQ(window->windowTitle(), QStringLiteral(" Sprachdatei anzeigen"));
    EXPECT_EQ(window->infoField(0).text(), toQt(speech.fileName));
    EXPECT_EQ(window->infoField(1).text(), QStringLiteral("PCM"));
    EXPECT_EQ(window->infoField(2).text(), QStringLiteral("Mono"));
    EXPECT_EQ(window->infoField(3).text(), QStringLiteral("22050 Hz Abtastrate"));
    EXPECT_EQ(window->infoField(6).text(), QStringLiteral("%1 Abtastwerte").arg(speech.count()));
    EXPECT_EQ(window->infoField(7).text(), toQt(speech.info[0]));
    EXPECT_EQ(window->infoField(8).text(), QStringLiteral("100 %"));
    EXPECT_EQ(window->rangeField().text(), QStringLiteral("1 - %1").arg(speech.count()));

    // Five forward notches give 110 % and narrow the view, so the first shown position rises above
    // 1 and the last falls below the count.
    wheel(window->waveform(), 5);
    EXPECT_EQ(window->infoField(8).text(), QStringLiteral("110 %"));
    EXPECT_GT(speech.first, 1);
    EXPECT_LT(speech.last, speech.count());
    EXPECT_EQ(window->rangeField().text(),
              QStringLiteral("%1 - %2").arg(speech.first).arg(speech.last));
    // The scroll bar moves the view; its middle is the centred view.
    const int width = speech.last - speech.first;
    window->waveScroll().setValue(window->waveScroll().maximum());
    EXPECT_EQ(speech.last, speech.count());
    // At the scroll maximum the view ends at the last sample, and the offset is the count minus
    // half of it. For 10000 samples that would be 10000 − 5000 = 5000.
    EXPECT_EQ(speech.offset, speech.count() - speech.count() / 2);
    wheel(window->waveform(), -5);
    EXPECT_EQ(window->infoField(8).text(), QStringLiteral("100 %"));
    EXPECT_EQ(window->rangeField().text(), QStringLiteral("1 - %1").arg(speech.count()));
    EXPECT_GT(width, 0);

    moveTo(window->waveform(), {window->waveform().width(), 10});
    // The sample rate is 22050 Hz, so there are 22.05 samples per millisecond. With the pointer at
    // the right edge, a count of 22049 would read (22049 + 1) / 22.05 = 1000 ms.
    EXPECT_EQ(window->pointerField().text(),
              QStringLiteral("%1 ms").arg(std::lround((speech.count() + 1) / 22.05)));
}

TEST_F(SpeechWindowTest, FalscherKopfErsetztDenDateinamen) {
    // The file begins like a RIFF wave file but can't be read as one.
    std::ofstream(wav("kaputt.wav"), std::ios::binary) << "RIFF\x10\0\0\0WAVEjunk";
    speech.fileName = wav("kaputt.wav");
    window->show();
    // A failed read puts the error text where the file name would go and leaves no samples. Both
    // views must then paint without failing.
    EXPECT_EQ(window->infoField(0).text(), QStringLiteral(" +++ unbekanntes Dateiformat"));
    EXPECT_EQ(speech.count(), 0);
    window->waveform().repaint();  // draws nothing, does not fail
    window->showSpectrum();
    window->spectrum().repaint();
}

TEST_F(SpeechWindowTest, SpektrumStreifenUndAbspielen) {
    // 10340 samples hold 10 whole chunks of 1024, so the spectrum scroll maximum is 10. At 256
    // samples per chunk there are 40 whole chunks (10240 samples), and the last 100 samples are
    // not counted as a frame.
    speech.fileName = counting(10 * 1024 + 100);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&*window));
    EXPECT_FALSE(window->spectrumShown());
    action("fft").trigger();
    EXPECT_TRUE(window->spectrumShown());
    EXPECT_EQ(window->spectrumScroll().maximum(), 10);
    action("chunk256").trigger();
    EXPECT_EQ(speech.chunkSize, 256);
    EXPECT_EQ(window->spectrumScroll().maximum(), 40);
    action("streifen4").trigger();
    EXPECT_EQ(speech.stripeCount, 4);

    // A click on the third stripe with the scroll bar at 6 plays frame 5 + 2.
    window->spectrumScroll().setValue(6);
    SpectrumView& view = window->spectrum();
    const int stripe = view.height() / 4;
    // The third stripe is index 2 and the scroll value is 6, so frame 5 + 2 = 7 plays. Its 256
    // samples start at 7 · 256 = 1792.
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(10, 2 * stripe + stripe / 2));
    ASSERT_EQ(device.plays.size(), 1u);
    ASSERT_EQ(device.plays[0].size(), 256u);
    EXPECT_EQ(device.plays[0].front(), 7 * 256);
    moveTo(view, {view.width(), 5});
    // The top of the view reads 11025 Hz, which is half of the 22050 Hz sample rate.
    EXPECT_EQ(window->pointerField().text(), QStringLiteral("11025 Hz"));
    // Beyond the last frame a stripe plays nothing.
    window->spectrumScroll().setValue(40);
    // With the scroll bar at 40, the fourth stripe is frame 39 + 3 = 42, past the last of the 40
    // frames.
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(10, 3 * stripe + 2));
    EXPECT_EQ(device.plays.size(), 1u);

    device.plays.clear();
    action("chunksabspielen").trigger();
    // Each whole chunk plays on its own. The 40th ends at sample 40 · 256 − 1 = 10239, and the
    // leftover 100 samples are never played.
    ASSERT_EQ(device.plays.size(), 40u);
    EXPECT_EQ(device.plays[39].back(), 40 * 256 - 1);

    // "zurücksetzen" shows the waveform; "abspielen" plays the view.
    action("zuruecksetzen").trigger();
    EXPECT_FALSE(window->spectrumShown());
    wheel(window->waveform(), 20);
    device.plays.clear();
    action("abspielen").trigger();
    ASSERT_EQ(device.plays.size(), 1u);
    // Positions in the view count from 1 while sample values count from 0, hence the −1. The play
    // covers exactly the shown range, both ends included.
    EXPECT_EQ(device.plays[0].front(), speech.first - 1);
    EXPECT_EQ(static_cast<int>(device.plays[0].size()), speech.last - speech.first + 1);
}

TEST_F(SpeechWindowTest, OeffnenImOrdnerWavs) {
    speech.fileName = wav("ja.wav");
    window->show();
    // The trailing space must be trimmed, since the loaded name is expected without it.
    chosen = toQt(wav("nein.wav")) + QLatin1Char(' ');
    action("oeffnen").trigger();
    // The dialog is offered the folder "wavs" of the program folder, without a trailing separator.
    EXPECT_EQ(openedIn, toQt(copy.folder() + "wavs"));
    EXPECT_EQ(speech.fileName, wav("nein.wav"));
    EXPECT_EQ(window->infoField(0).text(), toQt(wav("nein.wav")));
    chosen.clear();  // cancelled: the file stays
    action("oeffnen").trigger();
    EXPECT_EQ(speech.fileName, wav("nein.wav"));
}

TEST(SpeechFileInMainWindow, EintragOeffnetDasFenster) {
    test::ProgramFolderCopy copy("sprachhaupt");
    Session session(copy.folder(), Random(4));
    session.loadLanguage();
    ASSERT_TRUE(session.loadStartModel());
    ASSERT_TRUE(session.loadStartProgram());
    MainWindow window(session);
    window.dialogs.showError = [](const QString&) {};
    window.dialogs.askSave = [](const QString&) { return false; };
    // Whatever the entry asks for, the stub always returns the bundled file hust.wav.
    window.dialogs.openFile = [&](const QString&, const QString&, const QString&) {
        return toQt(copy.folder() + "wavs/hust.wav");
    };
    auto* entry = window.findChild<QAction*>(QStringLiteral("sprachdatei"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), QStringLiteral("Sprachdatei"));
    window.show();
    entry->trigger();
    ASSERT_TRUE(window.speechWindow().isVisible());
    // The entry loads the chosen file into the main window's speech file and shows the window over
    // it.
    EXPECT_EQ(window.speechFile().fileName, copy.folder() + "wavs/hust.wav");
    EXPECT_GT(window.speechFile().count(), 0);
    window.close();
    // Closing the main window also hides the speech window.
    EXPECT_FALSE(window.speechWindow().isVisible());
}

}  // namespace
}  // namespace lumor
