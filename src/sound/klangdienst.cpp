/*
 * Plays WAV files and records sound through Qt Multimedia, driven by short text commands. Playback
 * blocks in a local event loop until the sink has drained and the sound's length has passed, or
 * until a time limit is reached. Recordings are kept by alias. OPEN makes one, SET changes its
 * sample rate, RECORD starts a source whose readyRead signal appends PCM, STOP collects the rest,
 * SAVE writes 16-bit mono WAV, and CLOSE drops it. A missing output or input device is reported at
 * most once per service for each kind.
 */
#include "sound/klangdienst.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QAudioSource>
#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMediaDevices>
#include <QTimer>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <span>
#include <sstream>
#include <vector>

#include "core/textdatei.h"
#include "sound/wavdatei.h"

namespace lumor {

namespace {

// Interval, in milliseconds, at which playback checks whether it is done.
constexpr int kPollMs = 10;

std::string upper(std::string word) {
    // Goes through unsigned char so that bytes above 127 do not reach toupper as negative values.
    std::transform(word.begin(), word.end(), word.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return word;
}

// The format a WAV header describes, as far as the sink can play it: 8-bit PCM is unsigned,
// 16 and 32 bits are signed; anything else is taken as 16-bit, as the reader takes it.
QAudioFormat formatOf(const WaveHeader& h) {
    QAudioFormat f;
    // A rate of 0 becomes 22050 and 500000 is capped at 384000; a channel count outside 1 to 8
    // becomes 1.
    f.setSampleRate(
        h.sampleRate > 0 ? static_cast<int>(std::min<std::uint32_t>(h.sampleRate, 384000)) : 22050);
    f.setChannelCount(h.channels >= 1 && h.channels <= 8 ? h.channels : 1);
    f.setSampleFormat(h.bitsPerSample == 8    ? QAudioFormat::UInt8
                      : h.bitsPerSample == 32 ? QAudioFormat::Int32
                                              : QAudioFormat::Int16);
    return f;
}

}  // namespace

struct SoundService::Recording {
    QAudioFormat format;
    std::unique_ptr<QAudioSource> source;
    // The device that source->start() returned; it is not owned here and is set back to null when
    // recording stops.
    QIODevice* input = nullptr;
    QByteArray pcm;
};

SoundService::SoundService(std::function<void(const std::string&)> report)
    : report_(std::move(report)) {}

SoundService::~SoundService() = default;

void SoundService::reportOnce(bool& reported, const char* text) {
    // The flag is per device kind, so repeated failures are reported only once; an empty report_
    // only sets the flag.
    if (reported) return;
    reported = true;
    if (report_) report_(text);
}

void SoundService::playWaveFile(const std::string& path) {
    // Reset on each call; unreadable files and bad headers return silently.
    timedOut_ = false;
    const std::optional<std::string> bytes = readFileBytes(path);
    if (!bytes) return;
    const WaveHeader h = readWaveHeader(*bytes);
    if (h.status != WaveStatus::Ok) return;
    const QAudioFormat format = formatOf(h);
    const std::size_t frameBytes = static_cast<std::size_t>(format.bytesPerFrame());
    const std::size_t available = bytes->size() - h.dataOffset;
    // The declared data or what the file really holds, whichever is smaller, rounded down to whole
    // frames: 1001 bytes of 16-bit stereo (4-byte frames) gives 1000.
    const std::size_t length =
        std::min<std::size_t>(h.dataPresent, available) / frameBytes * frameBytes;
    if (length == 0) return;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        reportOnce(outputReported_, kNoOutputDevice);
        return;
    }
    // pcm, buffer and sink are declared in this order, so the sink is destroyed before the data it
    // reads.
    QByteArray pcm(bytes->data() + h.dataOffset, static_cast<qsizetype>(length));
    QBuffer buffer(&pcm);
    buffer.open(QIODevice::ReadOnly);
    QAudioSink sink(device, format);
    // durationForBytes gives microseconds: 44100 bytes of 22050 Hz 16-bit mono is 1000000, which
    // is 1000 ms here.
    const int soundMs =
        static_cast<int>(format.durationForBytes(static_cast<qint32>(length)) / 1000);
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    // Done once the sink has taken all the data and the sound's own length has passed, so that
    // what the device still holds is heard to its end.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        const QAudio::State state = sink.state();
        const bool drained = state == QAudio::IdleState || state == QAudio::StoppedState;
        if ((drained && clock.elapsed() >= soundMs) ||
            clock.elapsed() >= playbackLimitMs(soundMs)) {
            // Set when the limit ends playback before the sink drained.
            timedOut_ = !drained;
            loop.quit();
        }
    });
    sink.start(&buffer);
    // If the sink could not start, it returns before the loop runs, so the call does not wait.
    if (sink.error() != QAudio::NoError && sink.state() == QAudio::StoppedState) {
        reportOnce(outputReported_, kNoOutputDevice);
        return;
    }
    poll.start(kPollMs);
    // Blocks the caller; user input is held back while the sound plays.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    sink.stop();
}

std::string SoundService::command(const std::string& text) {
    std::istringstream words(text);
    std::string verb, alias;
    // For OPEN the second word is "NEW", not the alias; the alias is the last of the five words
    // checked below.
    words >> verb >> alias;
    verb = upper(verb);
    if (verb == "OPEN") {
        // OPEN NEW TYPE WAVEAUDIO ALIAS name
        std::vector<std::string> rest{alias};
        for (std::string w; words >> w;) rest.push_back(w);
        // Needs exactly five words after OPEN; opening an alias that exists replaces its
        // Recording.
        if (rest.size() != 5 || upper(rest[0]) != "NEW" || upper(rest[1]) != "TYPE" ||
            upper(rest[2]) != "WAVEAUDIO" || upper(rest[3]) != "ALIAS")
            return "unknown device: " + text;
        auto r = std::make_unique<Recording>();
        r->format.setSampleRate(22050);
        r->format.setChannelCount(1);
        r->format.setSampleFormat(QAudioFormat::Int16);
        recordings_[rest[4]] = std::move(r);
        // OPEN succeeds without an input device; the missing device is only reported.
        if (QMediaDevices::defaultAudioInput().isNull()) reportOnce(inputReported_, kNoInputDevice);
        return {};
    }
    const auto found = recordings_.find(alias);
    if (found == recordings_.end()) return "not open: " + alias;
    Recording& r = *found->second;
    std::string rest;
    // The rest of the line after the alias, used by SET and SAVE.
    std::getline(words, rest);
    if (verb == "SET") return setFormat(r, rest);
    if (verb == "RECORD") {
        // A new RECORD discards what was recorded before.
        r.pcm.clear();
        const QAudioDevice device = QMediaDevices::defaultAudioInput();
        if (device.isNull()) {
            reportOnce(inputReported_, kNoInputDevice);
            return {};
        }
        r.source = std::make_unique<QAudioSource>(device, r.format);
        r.input = r.source->start();
        if (r.input == nullptr) {
            r.source.reset();
            reportOnce(inputReported_, kNoInputDevice);
            return {};
        }
        // Capturing r by reference works because each Recording sits behind a unique_ptr, so its
        // address stays fixed while it is in the map.
        QObject::connect(r.input, &QIODevice::readyRead, this, [this, &r] { collect(r); });
        return {};
    }
    if (verb == "STOP") {
        if (r.source) {
            // Delivers pending readyRead signals so the last data arrives before the final
            // collect.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            collect(r);
            r.source->stop();
            r.source.reset();
            r.input = nullptr;
        }
        return {};
    }
    if (verb == "SAVE") {
        // The name lies between the first and the last quote: SAVE a "x y.wav" saves "x y.wav". A
        // single quote leaves close equal to open and is refused.
        const std::size_t open = rest.find('"');
        const std::size_t close = rest.rfind('"');
        if (open == std::string::npos || close <= open) return "no file name: " + text;
        return save(r, rest.substr(open + 1, close - open - 1));
    }
    if (verb == "CLOSE") {
        // Destroys the Recording, its source included.
        recordings_.erase(found);
        return {};
    }
    return "unknown command: " + text;
}

void SoundService::collect(Recording& r) {
    if (r.input) r.pcm.append(r.input->readAll());
}

std::string SoundService::setFormat(Recording& r, const std::string& settings) {
    std::istringstream words(settings);
    // Bits and channels start at 16 and 1 and the rate at its current value, so a SET without
    // SAMPLESPERSEC keeps the rate.
    int bits = 16, channels = 1, rate = r.format.sampleRate();
    int bytesPerSecond = -1, alignment = -1;
    for (std::string w; words >> w;) {
        w = upper(w);
        if (w == "TIME") {
            std::string format, unit;
            // TIME and its two words are read and ignored.
            words >> format >> unit;
            continue;
        }
        int value = 0;
        // Every other keyword must be followed by a whole number.
        if (!(words >> value)) return "missing value: " + w;
        if (w == "BITSPERSAMPLE")
            bits = value;
        else if (w == "CHANNELS")
            channels = value;
        else if (w == "SAMPLESPERSEC")
            rate = value;
        else if (w == "BYTESPERSEC")
            bytesPerSecond = value;
        else if (w == "ALIGNMENT")
            alignment = value;
        else
            return "unknown setting: " + w;
    }
    // Recordings are written as 16-bit mono; other forms are refused rather than mislabelled.
    if (bits != 16 || channels != 1 || rate < 1000 || rate > 192000 ||
        (bytesPerSecond >= 0 && bytesPerSecond != 2 * rate) || (alignment >= 0 && alignment != 2))
        return "unsupported recording format";
    // Only the rate can change, since the check above allows 16-bit mono only; "SAMPLESPERSEC
    // 11025 BYTESPERSEC 22050 ALIGNMENT 2" is accepted.
    r.format.setSampleRate(rate);
    return {};
}

std::string SoundService::save(Recording& r, const std::string& fileName) {
    std::error_code error;
    // Any old file is removed first; a failure to remove it is ignored.
    std::filesystem::remove(fileName, error);
    const std::string_view bytes(r.pcm.constData(), static_cast<std::size_t>(r.pcm.size()));
    // An odd trailing byte is dropped; each sample is read from byte offset 2k.
    std::vector<std::int16_t> samples(bytes.size() / 2);
    for (std::size_t k = 0; k < samples.size(); ++k) samples[k] = sampleAt(bytes, 2 * k);
    if (!writeFileAtomically(
            fileName, waveFileBytes(samples, static_cast<std::uint32_t>(r.format.sampleRate()))))
        return "cannot write: " + fileName;
    return {};
}

void SoundService::waitRecording(int milliseconds) {
    QEventLoop loop;
    // Other events still run while it waits, so readyRead keeps adding data to a recording.
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace lumor
