/*
 * Two painters for the speech window that only read the shared SpeechFile and compute one value
 * per pixel column. WaveformView maps each column to a sample and plots it against a fixed
 * amplitude range. It emits the time under the pointer and the direction of wheel steps.
 * SpectrumView stacks stripeCount spectra of consecutive chunkSize-sample frames, starting at
 * firstFrame_. It emits the frequency under the pointer and the frame of a clicked stripe. The
 * owning window changes the file in response to these signals and calls update.
 */
#include "app/sprachansichten.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <span>
#include <vector>

#include "app/qttext.h"
#include "core/zahlen.h"
#include "sound/spektrum.h"

namespace lumor {

namespace {

// The view height spans 65536 amplitude steps, half above and half below the middle line.
constexpr double kAmplitudeRange = 65536.0;
constexpr int kSpectrumScale = 5000;  // the amplitude that fills a stripe's height

}  // namespace

WaveformView::WaveformView(const SpeechFile& speech, QWidget* parent)
    : QWidget(parent), speech_(speech) {
    setMouseTracking(true);
    // Each paintEvent first fills its whole rect black, so Qt is told it need not clear the
    // background.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(200, 120);
}

void WaveformView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int w = width();
    const int h = height();
    painter.fillRect(rect(), Qt::black);
    const int count = speech_.count();
    // With fewer than two samples only the black background is drawn; this also keeps the clamp
    // range 1 to count below valid.
    if (count < 2) return;
    const double scale = h / kAmplitudeRange;
    const auto yOf = [&](double amplitude) {
        // Maps an amplitude to a row with zero in the middle and positive values upward. For h =
        // 256 the scale is 1/256, so amplitude 10000 lands at 128 - 39.06, which rounds to row 89.
        return static_cast<int>(roundHalfEven(h / 2.0 - amplitude * scale));
    };
    painter.setPen(QColor(0, 0, 128));
    for (int a = -30000; a <= 30000; a += 10000) painter.drawLine(0, yOf(a), w, yOf(a));
    // At the whole-file zoom, marks every d pixels, d from the file's length.
    if (speech_.zoom == 1.0 && speech_.sampleRate > 0) {
        const double p = static_cast<double>(count) / w;
        // p is samples per pixel. For 8000 samples at 8000 per second on a width of 800, p = 10
        // and d = 1 / 5 * 100 * 10 = 200, giving marks at x = 200, 400 and 600. The d > 0 test
        // stops an endless loop when d rounds to 0.
        const long long d =
            roundHalfEven(static_cast<double>(count) / speech_.sampleRate / 5 * 100 * p);
        for (long long x = d; d > 0 && x < w; x += d)
            painter.drawLine(static_cast<int>(x), 0, static_cast<int>(x), h);
    }
    painter.setPen(Qt::red);
    painter.drawLine(0, h / 2, w, h / 2);
    std::vector<QPoint> points;
    points.reserve(static_cast<std::size_t>(w));
    for (int x = 0; x < w; ++x) {
        // Clamped so that sample always receives a 1-based index inside the file, whatever the
        // column mapping gives.
        const int k = std::clamp(sampleAtColumn(speech_, x, w), 1, count);
        points.emplace_back(x, yOf(speech_.sample(k)));
    }
    painter.setPen(Qt::green);
    painter.drawPoints(points.data(), static_cast<int>(points.size()));
}

void WaveformView::mouseMoveEvent(QMouseEvent* event) {
    if (speech_.count() >= 2)
        emit pointerText(toQt(timeText(speech_, event->position().toPoint().x(), width())));
}

void WaveformView::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    // Only vertical wheel motion counts, and a positive delta signals true. The event is accepted
    // either way, so it does not travel on to the parent.
    if (delta != 0) emit wheelStep(delta > 0);
    event->accept();
}

SpectrumView::SpectrumView(const SpeechFile& speech, QWidget* parent)
    : QWidget(parent), speech_(speech) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(200, 120);
}

void SpectrumView::setFirstFrame(int frame) {
    // Negative values become 0. The window passes the spectrum scroll value minus 1, so a scroll
    // value of 1 means frame 0.
    firstFrame_ = std::max(frame, 0);
    update();
}

int SpectrumView::frameAt(int y) const {
    const int stripes = std::max(speech_.stripeCount, 1);
    const int h = height() / stripes;
    if (h <= 0 || y < 0) return -1;
    // Stripes are height / stripes pixels tall, and any y below the last full stripe belongs to
    // the last one. For example, height 300 with 4 stripes gives h = 75, so y = 160 is stripe 2,
    // which shows frame firstFrame_ + 2. h is 0 when the view is shorter than the stripe count,
    // and then no frame is found.
    const int stripe = std::min(y / h, stripes - 1);
    const int frame = firstFrame_ + stripe;
    return frame < speech_.frameCount() ? frame : -1;
}

int SpectrumView::binAt(int x) const {
    const int w = std::max(width(), 1);
    // Spreads chunkSize / 2 bins across the width. With chunkSize 512 and width 400, x = 200 gives
    // 200 * 256 / 400 = bin 128.
    return static_cast<int>(roundHalfEven(static_cast<double>(x) * (speech_.chunkSize / 2) / w));
}

void SpectrumView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (speech_.count() < 2) return;
    const int w = width();
    const int stripes = std::max(speech_.stripeCount, 1);
    const int h = height() / stripes;
    const int s = speech_.chunkSize;
    // One Spectrum sized to the current chunkSize serves every stripe in this paint. If it cannot
    // be set up, only the black fill is drawn.
    Spectrum spectrum(s);
    if (!spectrum.ok()) return;
    std::vector<QPoint> curve(static_cast<std::size_t>(std::max(w, 0)));
    for (int stripe = 1; stripe <= stripes; ++stripe) {
        // Each stripe's baseline is its bottom edge, at h, 2h and so on.
        const int baseline = stripe * h;
        painter.setPen(Qt::white);
        painter.drawLine(0, baseline, w, baseline);
        const int frame = firstFrame_ + stripe - 1;
        // Stripes past the last frame keep only their baseline.
        if (frame >= speech_.frameCount()) continue;
        spectrum.compute(
            std::span(speech_.samples)
                .subspan(static_cast<std::size_t>(frame) * s, static_cast<std::size_t>(s)));
        for (int x = 0; x < w; ++x) {
            const double a = spectrum.amplitude(binAt(x));
            curve[static_cast<std::size_t>(x)] =
                QPoint(x, static_cast<int>(roundHalfEven(baseline - a * h / kSpectrumScale)));
        }
        painter.setPen(Qt::green);
        painter.drawPolyline(curve.data(), static_cast<int>(curve.size()));
    }
}

void SpectrumView::mouseMoveEvent(QMouseEvent* event) {
    const int bin = binAt(event->position().toPoint().x());
    // Reports the frequency of the bin under the pointer, rounded to whole hertz.
    emit pointerText(QStringLiteral("%1 Hz").arg(
        roundHalfEven(binFrequency(bin, speech_.sampleRate, speech_.chunkSize))));
}

void SpectrumView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const int frame = frameAt(event->position().toPoint().y());
    if (frame >= 0) emit frameClicked(frame);
}

}  // namespace lumor
