/*
 * Builds the window around the shared SpeechFile. At the top is a grid of header fields. In the
 * middle is a two-page stack: the waveform with a horizontal scroll bar, and the spectrum with a
 * vertical one. Range and pointer panels sit below. The views only draw from speech_. This window
 * changes it (file name, zoom, offset, chunk size, stripe count) and then calls refreshView or
 * refreshSpectrumRange, so that fields, scroll bars and views agree. Playback hands place(), built
 * from the session and device, to writeTempWave. Geometry is restored at construction and stored
 * on close.
 */
#include "app/sprachfenster.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMenuBar>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "app/fenstergeometrie.h"
#include "app/qttext.h"
#include "app/sprachansichten.h"
#include "sitzung/sitzung.h"
#include "sound/sprechen.h"

namespace lumor {

namespace {

// Every field is a sunken label at least 60 pixels wide, with an object name so it can be found by
// name.
QLabel* panel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setMinimumWidth(60);
    return label;
}

}  // namespace

SpeechWindow::SpeechWindow(Session& session, SpeechFile& speech, SoundDevice& device,
                           QWidget* parent)
    : QMainWindow(parent), session_(session), speech_(speech), device_(device) {
    setObjectName(QStringLiteral("sprachfenster"));
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(2);

    auto* fields = new QGridLayout;
    fields->setSpacing(2);
    // Nine names in the index order of info_, one per field.
    static constexpr const char* kNames[] = {"datei",       "format",          "kanaele",
                                             "abtastrate",  "bytesprosekunde", "bits",
                                             "abtastwerte", "groesse",         "zoom"};
    for (std::size_t i = 0; i < info_.size(); ++i) info_[i] = panel(central, kNames[i]);
    // The file name (or status) across the top, the header texts and the zoom below it.
    fields->addWidget(info_[0], 0, 0, 1, 4);
    // Positions k from 0 to 7 fill two rows of four. k = 0 (field 7) goes to row 1, column 0. k =
    // 4 (field 4) goes to row 2, column 0. k = 7 (field 8, the zoom) goes to row 2, column 3.
    const int order[] = {7, 1, 2, 3, 4, 5, 6, 8};  // size first, as the reader lists them
    for (int k = 0; k < 8; ++k)
        fields->addWidget(info_[static_cast<std::size_t>(order[k])], 1 + k / 4, k % 4);
    column->addLayout(fields);

    pages_ = new QStackedWidget(central);
    auto* wavePage = new QWidget(pages_);
    auto* waveColumn = new QVBoxLayout(wavePage);
    waveColumn->setContentsMargins(0, 0, 0, 0);
    waveColumn->setSpacing(0);
    waveform_ = new WaveformView(speech_, wavePage);
    waveform_->setObjectName(QStringLiteral("wellenform"));
    waveColumn->addWidget(waveform_, 1);
    waveScroll_ = new QScrollBar(Qt::Horizontal, wavePage);
    waveScroll_->setObjectName(QStringLiteral("wellenrollbalken"));
    waveColumn->addWidget(waveScroll_);
    // Page 0 is the waveform and page 1 the spectrum. spectrumShown, resetView and showSpectrum
    // all rely on this order.
    pages_->addWidget(wavePage);

    auto* spectrumPage = new QWidget(pages_);
    auto* spectrumRow = new QHBoxLayout(spectrumPage);
    spectrumRow->setContentsMargins(0, 0, 0, 0);
    spectrumRow->setSpacing(0);
    spectrum_ = new SpectrumView(speech_, spectrumPage);
    spectrum_->setObjectName(QStringLiteral("spektrum"));
    spectrumRow->addWidget(spectrum_, 1);
    spectrumScroll_ = new QScrollBar(Qt::Vertical, spectrumPage);
    spectrumScroll_->setObjectName(QStringLiteral("spektrumrollbalken"));
    spectrumRow->addWidget(spectrumScroll_);
    pages_->addWidget(spectrumPage);
    column->addWidget(pages_, 1);

    auto* bottom = new QHBoxLayout;
    range_ = panel(central, "bereich");
    pointer_ = panel(central, "zeiger");
    bottom->addWidget(range_, 1);
    bottom->addWidget(pointer_, 1);
    column->addLayout(bottom);
    setCentralWidget(central);

    buildMenus();
    // Runs after buildMenus, because the menus register their entries and caption numbers with
    // captions_, which this call then fills from the language lists.
    applyCaptions();
    dialogs = defaultEditorDialogs(this, session_);

    connect(waveform_, &WaveformView::wheelStep, this, &SpeechWindow::wheelStep);
    connect(waveform_, &WaveformView::pointerText, pointer_, &QLabel::setText);
    connect(spectrum_, &SpectrumView::pointerText, pointer_, &QLabel::setText);
    connect(spectrum_, &SpectrumView::frameClicked, this, &SpeechWindow::playFrame);
    connect(waveScroll_, &QScrollBar::valueChanged, this, &SpeechWindow::waveScrolled);
    // Scroll values start at 1 and frames at 0, hence position - 1.
    connect(spectrumScroll_, &QScrollBar::valueChanged, this,
            [this](int position) { spectrum_->setFirstFrame(position - 1); });

    resize(760, 520);
    // The default size is set first, then the stored geometry is applied on top of it.
    restoreWindowGeometry(*this, session_.settings, kWindowNumber);
}

SpeechWindow::~SpeechWindow() = default;

void SpeechWindow::buildMenus() {
    auto add = [this](QMenu* menu, const char* name, int caption, auto slot) {
        // Each entry is registered with captions_ under a caption number, so applyCaptions can
        // retitle it when the language changes.
        return captions_.entry(menu, name, caption, this, slot);
    };
    QMenu* file = captions_.menu(menuBar(), 381);
    add(file, "oeffnen", 382, [this] { open(); })->setShortcut(Qt::CTRL | Qt::Key_O);
    add(file, "schliessen", 383, [this] { close(); });

    QMenu* view = captions_.menu(menuBar(), 384);
    add(view, "zuruecksetzen", 385, [this] { resetView(); })->setShortcut(Qt::Key_F5);
    add(view, "fft", 386, [this] { showSpectrum(); })->setShortcut(Qt::Key_F6);
    QMenu* chunks = view->addMenu(QString());
    chunks->setObjectName(QStringLiteral("chunksize"));
    // Submenus are kept through their menu action, so they are retitled along with the entries.
    captions_.keep(chunks->menuAction(), 387);
    auto* chunkGroup = new QActionGroup(this);
    // Shortcut i goes with kChunkSizes[i]; four keys for four sizes.
    const Qt::Key chunkKeys[] = {Qt::Key_E, Qt::Key_Z, Qt::Key_F, Qt::Key_T};
    for (std::size_t i = 0; i < std::size(kChunkSizes); ++i) {
        const int size = kChunkSizes[i];
        QAction* a = chunks->addAction(QString::number(size));
        a->setObjectName(QStringLiteral("chunk%1").arg(size));
        a->setCheckable(true);
        // The check marks the current setting when the menu is built, and the group, exclusive by
        // default, keeps one item checked.
        a->setChecked(size == speech_.chunkSize);
        a->setShortcut(Qt::CTRL | chunkKeys[i]);
        chunkGroup->addAction(a);
        connect(a, &QAction::triggered, this, [this, size] { setChunkSize(size); });
    }
    QMenu* stripes = view->addMenu(QString());
    stripes->setObjectName(QStringLiteral("anzahlstreifen"));
    captions_.keep(stripes->menuAction(), 388);
    auto* stripeGroup = new QActionGroup(this);
    for (int count : kStripeCounts) {
        QAction* a = stripes->addAction(QString::number(count));
        a->setObjectName(QStringLiteral("streifen%1").arg(count));
        a->setCheckable(true);
        a->setChecked(count == speech_.stripeCount);
        stripeGroup->addAction(a);
        connect(a, &QAction::triggered, this, [this, count] { setStripeCount(count); });
    }
    add(view, "abspielen", 389, [this] { play(); })->setShortcut(Qt::Key_F7);
    add(view, "chunksabspielen", 390, [this] { playChunks(); });
}

void SpeechWindow::applyCaptions() {
    setWindowTitle(toQt(session_.lists.caption(380)));
    captions_.apply(session_.lists);
}

SpeechPlace SpeechWindow::place() const {
    return SpeechPlace{session_.programFolder(),
                       speech_,
                       device_,
                       {session_.params.matrixSize, session_.params.displayAlphabet},
                       {}};
}

void SpeechWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Only shows made by the program reread the file. Spontaneous ones from the window system,
    // such as un-minimising, keep the current zoom and scroll.
    if (!event->spontaneous()) readCurrentFile();
}

void SpeechWindow::readCurrentFile() {
    const std::string status = readWaveFile(speech_);
    // An empty status means the file was read, so the file name is shown; otherwise the status
    // text takes its place.
    info_[0]->setText(toQt(status.empty() ? speech_.fileName : status));
    // info[0] goes to field 7 and info[1] to info[6] to fields 1 to 6, matching the grid, which
    // places field 7 first.
    info_[7]->setText(toQt(speech_.info[0]));
    for (int i = 1; i < 7; ++i)
        info_[static_cast<std::size_t>(i)]->setText(
            toQt(speech_.info[static_cast<std::size_t>(i)]));
    pointer_->clear();
    resetView();
}

bool SpeechWindow::spectrumShown() const {
    return pages_->currentIndex() == 1;
}

void SpeechWindow::resetView() {
    // Qualified so it calls the free function on the file rather than this member.
    lumor::resetView(speech_);
    pages_->setCurrentIndex(0);
    refreshView();
}

void SpeechWindow::refreshView() {
    // placeView depends on the waveform's current width, which is why resizeEvent comes back here.
    placeView(speech_, waveform_->width());
    info_[8]->setText(toQt(zoomText(speech_)));
    range_->setText(QStringLiteral("%1 - %2").arg(speech_.first).arg(speech_.last));
    // setRange and setValue fire valueChanged. The flag makes waveScrolled ignore that signal;
    // otherwise it would recompute the offset and call refreshView again.
    settingScroll_ = true;
    waveScroll_->setRange(1, std::max(speech_.count(), 1));
    waveScroll_->setPageStep(std::max(speech_.count() / 20, 1));
    // The scroll value is the offset plus half the count, and waveScrolled subtracts the same
    // half. With 1000 samples, offset 0 becomes value 500 and value 500 becomes offset 0 again.
    waveScroll_->setValue(speech_.offset + speech_.count() / 2);
    settingScroll_ = false;
    refreshSpectrumRange();
    waveform_->update();
    spectrum_->update();
}

void SpeechWindow::refreshSpectrumRange() {
    spectrumScroll_->setRange(1, std::max(speech_.frameCount(), 1));
    // Sets the first frame from the value directly, because setRange can change the frame count
    // without changing the value and so without any signal.
    spectrum_->setFirstFrame(spectrumScroll_->value() - 1);
}

void SpeechWindow::wheelStep(bool in) {
    zoomStep(speech_, in, waveform_->width());
    refreshView();
}

void SpeechWindow::waveScrolled(int position) {
    if (settingScroll_) return;
    // Inverse of the mapping in refreshView.
    speech_.offset = position - speech_.count() / 2;
    refreshView();
}

void SpeechWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // A new width changes what placeView computes, so every resize refreshes the whole view.
    refreshView();
}

void SpeechWindow::showSpectrum() {
    pages_->setCurrentIndex(1);
    refreshSpectrumRange();
}

void SpeechWindow::setChunkSize(int size) {
    speech_.chunkSize = size;
    // Checks the menu item for this size when the method is called directly rather than from the
    // menu, finding it by the object name set in buildMenus.
    for (QAction* a : findChildren<QAction*>(QStringLiteral("chunk%1").arg(size)))
        a->setChecked(true);
    // The chunk size changes the frame count, so the spectrum scroll range follows.
    refreshSpectrumRange();
    spectrum_->update();
}

void SpeechWindow::setStripeCount(int count) {
    speech_.stripeCount = count;
    for (QAction* a : findChildren<QAction*>(QStringLiteral("streifen%1").arg(count)))
        a->setChecked(true);
    // The stripe count leaves the frame count alone, so only a repaint is needed.
    spectrum_->update();
}

void SpeechWindow::open() {
    const QString title = toQt(session_.lists.caption(391));
    const QString chosen =
        dialogs.openFile(title, toQt(session_.programFolder() + "wavs"),
                         toQt(session_.lists.caption(392)) + QStringLiteral(" (*.wav *.WAV)"));
    // An empty choice leaves the current file unchanged.
    if (chosen.isEmpty()) return;
    speech_.fileName = fromQt(chosen.trimmed());
    readCurrentFile();
    // Brings the window forward in case open was reached while it was hidden or behind other
    // windows.
    show();
    raise();
}

void SpeechWindow::play() {
    if (speech_.count() < 1) return;
    // first and last are both included: first 101 and last 600 play 600 - 101 + 1 = 500 samples.
    writeTempWave(place(), speech_.first, speech_.last - speech_.first + 1);
}

void SpeechWindow::playChunks() {
    const int s = speech_.chunkSize;
    // Frame k starts at 1-based sample k * s + 1, and the frames are written one after another in
    // order.
    for (int k = 0; k < speech_.frameCount(); ++k) writeTempWave(place(), k * s + 1, s);
}

void SpeechWindow::playFrame(int frame) {
    const int s = speech_.chunkSize;
    // Frames outside 0 to frameCount - 1 are ignored.
    if (frame >= 0 && frame < speech_.frameCount()) writeTempWave(place(), frame * s + 1, s);
}

void SpeechWindow::storeWindowPlace() {
    // A hidden window is skipped, so its last stored place is kept.
    if (isVisible()) storeWindowGeometry(*this, session_.settings, kWindowNumber);
}

void SpeechWindow::closeEvent(QCloseEvent* event) {
    storeWindowGeometry(*this, session_.settings, kWindowNumber);
    event->accept();
}

}  // namespace lumor
