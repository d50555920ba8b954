// The two views of the speech window: the waveform and the short-time spectra of the current
// speech file. Both draw per pixel column, never per sample, so the longest file paints fast.
#pragma once

#include <QWidget>
#include <functional>

#include "sound/sprachdatei.h"

namespace lumor {

// Black, a navy grid at the amplitudes -30000 to 30000, the red zero line and the samples from
// view first to view last in green, one point per pixel column. Reports the time under the
// pointer and wheel steps.
class WaveformView : public QWidget {
    Q_OBJECT
  public:
    WaveformView(const SpeechFile& speech, QWidget* parent = nullptr);

  signals:
    void pointerText(const QString& text);
    void wheelStep(bool in);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    const SpeechFile& speech_;
};

// stripeCount spectra, one above the other, of the frames from firstFrame on; each a white
// baseline with the amplitudes as a green curve. Reports the frequency under the pointer and
// the frame of a stripe clicked.
class SpectrumView : public QWidget {
    Q_OBJECT
  public:
    SpectrumView(const SpeechFile& speech, QWidget* parent = nullptr);
    void setFirstFrame(int frame);
    int firstFrame() const { return firstFrame_; }
    // The frame shown in the stripe at height y, or -1 where no frame is shown.
    int frameAt(int y) const;

  signals:
    void pointerText(const QString& text);
    void frameClicked(int frame);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    int binAt(int x) const;
    const SpeechFile& speech_;
    int firstFrame_ = 0;
};

}  // namespace lumor
