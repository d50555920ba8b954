/*
 * Builds the bare machine's window, keeps its hand-placed layout and shows a run as the host
 * reports it. The constructor creates every child and reads the saved speed. layOut places the
 * children by pixel, runs again on each resize and caption change, and ends by fitting the address
 * and output fonts to their text. During run, the host calls showCycle for each fetched command
 * and showOutput for each output change, while the slider writes its value into the session's run
 * control and settings. Clicks on the address and output fields come back through the event filter
 * as signals.
 */
#include "app/durovufenster.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <algorithm>
#include <cmath>

#include "app/fenstergeometrie.h"
#include "app/fensterwirt.h"
#include "app/protokollfenster.h"
#include "app/qttext.h"
#include "app/rueckfragen.h"
#include "core/anzeige.h"
#include "machine/protokoll.h"
#include "sitzung/sitzung.h"

namespace lumor {

namespace {

// Pixel layout of the window: fields from the left edge, the percentages at their right ends,
// the buttons in a row along the bottom.
constexpr int kMargin = 2;
constexpr int kMinWidth = 320;
constexpr int kHeight = 270;
constexpr int kLabelHeight = 15;
constexpr int kBigFieldHeight = 40;    // address and output, whose font grows with the width
constexpr int kSmallFieldHeight = 22;  // command and input
constexpr int kPercentWidth = 50;
constexpr int kPercentHeight = 17;
constexpr int kSliderHeight = 20;
constexpr int kButtonWidth = 57;
constexpr int kButtonHeight = 25;
constexpr int kDefaultSpeed = 500;
constexpr int kEmptyFontSize = 9;
constexpr int kSmallestFontSize = 8;  // still legible; a longer text scrolls instead
// Fast runs show the running line at most this often; slower ones at every cycle.
constexpr int kRunningLineEveryMs = 40;

// Shown while no run goes on; run replaces it with a caption that names the matrix size, and
// showEvent restores it.
const QString kIdleCaption = QStringLiteral(" Durovu 9 ");

QString percentText(double percent) {
    return toQt(formatPercent(percent)) + QStringLiteral(" %");
}

QLineEdit* readOnlyField(QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::NoFocus);
    return field;
}

// Panel for a percentage; its 8 point font is what layOut measures to size the percentage fields.
QLabel* percentField(QWidget* parent) {
    auto* field = new QLabel(parent);
    field->setFrameShape(QFrame::Panel);
    field->setFrameShadow(QFrame::Sunken);
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont font = field->font();
    font.setPointSize(8);
    field->setFont(font);
    return field;
}

QPushButton* button(QWidget* parent) {
    auto* b = new QPushButton(parent);
    b->setAutoDefault(false);
    return b;
}

}  // namespace

Durovu9Window::Durovu9Window(Session& session, ProtocolWindow& protocol, QWidget* parent)
    : ModelWindow(session, protocol, kDurovuWindowNumber, parent) {
    addressLabel_ = new QLabel(this);
    commandLabel_ = new QLabel(this);
    inputLabel_ = new QLabel(this);
    outputLabel_ = new QLabel(this);
    speedLabel_ = new QLabel(this);
    address_ = readOnlyField(this);
    address_->setObjectName(QStringLiteral("ablaufadresse"));
    addressPercent_ = percentField(this);
    command_ = readOnlyField(this);
    input_ = readOnlyField(this);
    output_ = readOnlyField(this);
    output_->setObjectName(QStringLiteral("ausgabe"));
    outputPercent_ = percentField(this);
    outputPercent_->setObjectName(QStringLiteral("ausgabeprozent"));
    // Both big fields get a fixed-pitch font, since fitFont sizes it by character count, and the
    // filter lets clicks on them reach eventFilter.
    for (QLineEdit* field : {address_, output_}) {
        QFont font(QStringLiteral("Courier New"));
        font.setStyleHint(QFont::Monospace);
        font.setPointSize(kEmptyFontSize);
        field->setFont(font);
        field->installEventFilter(this);
    }

    speed_ = new QSlider(Qt::Horizontal, this);
    speed_->setRange(1, 2000);
    speed_->setPageStep(100);
    // A saved speed outside the slider's range is clamped, e.g. 5000 becomes 2000; with none saved
    // the slider starts at 500 ms.
    speed_->setValue(std::clamp(session_.settings.durovuSpeed.value_or(kDefaultSpeed), 1, 2000));
    connect(speed_, &QSlider::valueChanged, this, &Durovu9Window::speedChanged);

    stop_ = button(this);
    start_ = button(this);
    protocolButton_ = button(this);
    close_ = button(this);
    stop_->setDefault(true);
    connect(stop_, &QPushButton::clicked, this, &Durovu9Window::stop);
    connect(start_, &QPushButton::clicked, this, &Durovu9Window::run);
    connect(protocolButton_, &QPushButton::clicked, this, &Durovu9Window::toggleProtocol);
    connect(close_, &QPushButton::clicked, this, &Durovu9Window::closeButton);

    setWindowTitle(kIdleCaption);
    setMinimumWidth(kMinWidth);
    // Only the width may change; the fixed height is what the rows placed by layOut and the bottom
    // button row are fitted to.
    setFixedHeight(kHeight);
    resize(400, kHeight);
    // Saved geometry overrides the default size; applyCaptions then lays out the children at
    // whatever size results.
    restoreWindowGeometry(*this, session_.settings, kDurovuWindowNumber);
    applyCaptions();
}

void Durovu9Window::applyCaptions() {
    const LanguageLists& lists = session_.lists;
    addressLabel_->setText(toQt(lists.caption(124)));
    commandLabel_->setText(toQt(lists.caption(125)));
    inputLabel_->setText(toQt(lists.caption(126)));
    outputLabel_->setText(toQt(lists.caption(127)));
    speedLabel_->setText(toQt(lists.caption(128)));
    stop_->setText(toQt(lists.caption(129)));
    start_->setText(toQt(lists.caption(130)));
    protocolButton_->setText(toQt(lists.caption(131)));
    close_->setText(toQt(lists.caption(132)));
    layOut();
}

void Durovu9Window::layOut() {
    // Everything hangs off the current width. With width 400: w is 396, percentages are 50 wide at
    // x 348, fields are 344 wide. Rows take 16 per label, 42 per big field and 24 per small field,
    // so the slider lands at y 214 and ends at 234, clear of the buttons at y 243 in the 270
    // height.
    const int w = width() - 2 * kMargin;
    // The sizes are the least; a caption or percentage that needs more room gets it.
    const int percentWidth =
        std::max(kPercentWidth,
                 addressPercent_->fontMetrics().horizontalAdvance(QStringLiteral("100.00 %")) +
                     2 * addressPercent_->frameWidth() + 4);
    const int fieldWidth = w - percentWidth - kMargin;
    const int percentX = width() - kMargin - percentWidth;
    // Centres the percentage on its big field: (40 - 17) / 2 gives 11 pixels down.
    const int percentOffset = (kBigFieldHeight - kPercentHeight) / 2;
    int y = kMargin;
    auto label = [&](QLabel* l) {
        l->setGeometry(kMargin, y, w, kLabelHeight);
        y += kLabelHeight + 1;
    };
    auto bigField = [&](QLineEdit* field, QLabel* percent) {
        field->setGeometry(kMargin, y, fieldWidth, kBigFieldHeight);
        percent->setGeometry(percentX, y + percentOffset, percentWidth, kPercentHeight);
        y += kBigFieldHeight + kMargin;
    };
    auto smallField = [&](QLineEdit* field) {
        field->setGeometry(kMargin, y, fieldWidth, kSmallFieldHeight);
        y += kSmallFieldHeight + kMargin;
    };
    label(addressLabel_);
    bigField(address_, addressPercent_);
    label(commandLabel_);
    smallField(command_);
    label(inputLabel_);
    smallField(input_);
    label(outputLabel_);
    bigField(output_, outputPercent_);
    label(speedLabel_);
    speed_->setGeometry(kMargin, y, w, kSliderHeight);

    const int buttonY = height() - kMargin - kButtonHeight;
    int x = kMargin;
    // Buttons run left to right, each as wide as its caption plus 12 pixels but at least 57, so a
    // longer caption pushes the later buttons right.
    for (QPushButton* b : {stop_, start_, protocolButton_, close_}) {
        const int buttonWidth =
            std::max(kButtonWidth, b->fontMetrics().horizontalAdvance(b->text()) + 12);
        b->setGeometry(x, buttonY, buttonWidth, kButtonHeight);
        x += buttonWidth + kMargin;
    }
    // Field widths just changed, so the character-based font sizes must be recomputed.
    fitFont(*address_);
    fitFont(*output_);
}

// round(field width / characters) points, 8 to 26; 9 for an empty field.
void Durovu9Window::fitFont(QLineEdit& field) {
    // For a 300 pixel field: 20 characters give 15 points, 100 give 3 and so 8, 5 give 60 and so
    // 26.
    const qsizetype characters = field.text().size();
    int size = kEmptyFontSize;
    if (characters > 0)
        size = std::clamp(static_cast<int>(std::lrint(static_cast<double>(field.width()) /
                                                      static_cast<double>(characters))),
                          kSmallestFontSize, 26);
    // An unchanged size returns early, so the font is not set again on every cycle.
    if (field.font().pointSize() == size) return;
    QFont font = field.font();
    font.setPointSize(size);
    field.setFont(font);
}

void Durovu9Window::showFieldText(QLineEdit& field, const QString& text) {
    field.setText(text);
    // Texts stand at the right end of a vector; when the field is too narrow the end shows.
    field.setCursorPosition(static_cast<int>(text.size()));
    fitFont(field);
}

void Durovu9Window::showCycle(const RunState& state) {
    const ModelParams& params = session_.params;
    showFieldText(*address_,
                  toQt(vectorToDisplay(state.address, params.matrixSize, params.displayAlphabet,
                                       session_.displayOptions())));
    // The command field is plain: a leading blank and no font fitting.
    command_->setText(QStringLiteral(" ") + toQt(state.word));
    addressPercent_->setText(percentText(state.nextPercent));
    // Cycles with no command line (0 or less) leave the running line as it is.
    if (state.commandLine > 0) reportRunningLine(state.commandLine);
}

void Durovu9Window::reportRunningLine(int commandLine) {
    // Nothing to report when no listener is set.
    if (!showRunningLine) return;
    const RunControl& c = session_.control;
    // Throttling only applies when cycles come faster than 40 ms; in single steps and at 40 ms or
    // slower every cycle shows its line. At 10 ms per cycle the line shows about every fourth
    // cycle. An invalid timer, as run leaves it, lets the first report through.
    const bool everyCycle = c.singleStep || c.speedMs >= kRunningLineEveryMs;
    if (!everyCycle && runningLineShown_.isValid() &&
        runningLineShown_.elapsed() < kRunningLineEveryMs)
        return;
    runningLineShown_.restart();
    showRunningLine(commandLine);
}

// A text output stands right-aligned in its N / 8 characters: the field shows it without the
// blanks in front, in a font fitted to what is left, and keeps the whole text as its tooltip.
void Durovu9Window::showOutput(const RunState& state) {
    const ModelParams& params = session_.params;
    fullOutput_ = toQt(vectorToDisplay(state.output, params.matrixSize, params.displayAlphabet,
                                       session_.displayOptions()));
    qsizetype blanks = 0;
    while (blanks < fullOutput_.size() && fullOutput_.at(blanks) == QLatin1Char(' ')) ++blanks;
    showFieldText(*output_, fullOutput_.mid(blanks));
    output_->setToolTip(fullOutput_);
    // Only the recalling commands give the output a new percentage.
    if (state.isOutputCommand) outputPercent_->setText(percentText(state.outputPercent));
}

void Durovu9Window::clearFields() {
    // Text, kept full output and tooltip are emptied together, so outputClicked cannot send an
    // earlier run's text; the fonts go back to 9 points.
    for (QLineEdit* field : {address_, command_, input_, output_}) field->clear();
    fullOutput_.clear();
    output_->setToolTip(QString());
    addressPercent_->clear();
    outputPercent_->clear();
    fitFont(*address_);
    fitFont(*output_);
}

QString Durovu9Window::addressText() const {
    return address_->text();
}
QString Durovu9Window::outputText() const {
    return output_->text();
}

int Durovu9Window::speed() const {
    return speed_->value();
}
void Durovu9Window::setSpeed(int ms) {
    speed_->setValue(ms);
}

void Durovu9Window::speedChanged(int ms) {
    session_.control.speedMs = ms;  // a run in progress pauses by the new value from now on
    // Also stored in the settings, which the constructor reads its starting speed from.
    session_.settings.durovuSpeed = ms;
}

void Durovu9Window::run() {
    takeRunRequest();
    Session& s = session_;
    if (!s.matrices.programEntered || s.control.running) return;
    // The caption names the matrix size while running; showEvent leaves it as long as the run
    // continues.
    setWindowTitle(QStringLiteral(" Durovu 9 [%1]").arg(s.params.matrixSize));
    clearFields();

    // Forgets the last report time so the new run's first command line shows at once.
    runningLineShown_.invalidate();
    runModel(bareMachine(), speed());
    // After runModel returns, 0 tells the listener the run is over, and runFinished follows.
    if (showRunningLine) showRunningLine(0);
    emit runFinished();
}

bool Durovu9Window::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        // The address sends its text as shown; the output sends the full text with its leading
        // blanks, not the trimmed field text.
        if (watched == address_) emit addressClicked(address_->text());
        if (watched == output_) emit outputClicked(fullOutput_);
    }
    // The press is passed on, so the field still receives it.
    return QWidget::eventFilter(watched, event);
}

void Durovu9Window::showEvent(QShowEvent* event) {
    // A running window keeps its caption with the matrix size.
    if (!session_.control.running) setWindowTitle(kIdleCaption);
    QWidget::showEvent(event);
}

void Durovu9Window::resizeEvent(QResizeEvent* event) {
    // The base handles the resize first; then the children are laid out for the new width.
    ModelWindow::resizeEvent(event);
    layOut();
}

}  // namespace lumor
