// Reading WAV files into the speech file: the info texts, the status text of each wrong header,
// files whose header and data disagree, and the waveform view's place and zoom.
#include "sound/sprachdatei.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "klangproben.h"
#include "sound/wavdatei.h"

namespace lumor {
namespace {

using test::WaveBuilder;

// Passes the whole byte string with its full length to readWaveBytes and returns the status text
// it gives; the tests treat an empty status as a successful read.
std::string read(SpeechFile& speech, const std::string& bytes) {
    return readWaveBytes(speech, bytes, bytes.size());
}

TEST(WavLeser, InfoTexteUndAbtastwerte) {
    WaveBuilder w;
    // A default builder writes a 44-byte header, so with 6 data bytes the file is 50 bytes, which
    // info[0] reports, and 6 bytes of 16-bit mono make the 3 samples that info[6] reports.
    w.declared = w.dataBytes = 6;
    SpeechFile speech;
    // Zoom and offset are set before the read so that the checks below show that a successful read
    // resets the view.
    speech.zoom = 3;
    speech.offset = 7;
    EXPECT_EQ(read(speech, w.bytes()), "");
    // The bytes per second come from rate × channels × bits / 8 = 22050 × 1 × 16 / 8 = 44100.
    const std::array<std::string, 7> info = {
        "50 Bytes",           "PCM",          "Mono", "22050 Hz Abtastrate", "44100 Bytes/Sekunde",
        "16 Bits/Abtastwert", "3 Abtastwerte"};
    EXPECT_EQ(speech.info, info);
    EXPECT_EQ(speech.sampleRate, 22050);
    // Bytes 0 1 | 2 3 | 4 5 as little-endian 16-bit numbers.
    EXPECT_EQ(speech.samples, (std::vector<std::int16_t>{0x0100, 0x0302, 0x0504}));
    EXPECT_EQ(speech.zoom, 1.0);
    EXPECT_EQ(speech.offset, 0);
    // first and last count samples from 1: a fresh view spans all three samples, 1 to 3.
    EXPECT_EQ(speech.first, 1);
    EXPECT_EQ(speech.last, 3);
}

TEST(WavLeser, FalscheKoepfeGebenIhrenStatus) {
    const auto with = [](auto change) {
        WaveBuilder w;
        change(w);
        return w.bytes();
    };
    // The default builder's 52 bytes are cut at 30, which falls inside the byte-rate field of the
    // format block (bytes 28 to 31), and at 42, which falls inside the data length field (bytes 40
    // to 43).
    const std::string good = WaveBuilder().bytes();
    const struct {
        const char* what;
        std::string bytes;
        std::string status;
    } cases[] = {
        {"no RIFF", with([](WaveBuilder& w) { w.riff = "RIFX"; }), kUnknownFileFormat},
        {"no WAVE", with([](WaveBuilder& w) { w.wave = "AVI "; }), kUnknownFileFormat},
        {"no fmt", with([](WaveBuilder& w) { w.fmt = "fact"; }), kUnknownFileFormat},
        {"float samples", with([](WaveBuilder& w) { w.tag = 3; }), kUnknownFormat},
        {"no data", with([](WaveBuilder& w) { w.data = "dat?"; }), kUnknownFileFormat},
        {"empty file", "", kUnknownFileFormat},
        {"cut in the format", good.substr(0, 30), kUnknownFileFormat},
        {"cut before the data length", good.substr(0, 42), kUnknownFileFormat},
        {"fmt shorter than 16", with([](WaveBuilder& w) { w.fmtLength = 14; }), kUnknownFileFormat},
    };
    for (const auto& c : cases) {
        SpeechFile speech;
        // The leftover samples must be dropped by every failing read, which the count of 0 below
        // checks.
        speech.samples.assign(10, 1);  // left from an earlier file
        EXPECT_EQ(read(speech, c.bytes), c.status) << c.what;
        EXPECT_EQ(speech.count(), 0) << c.what;
    }
    // Float samples (tag 3) still get info[0] = 44 + 8 = "52 Bytes", because the size is filled in
    // before the format check fails; the format name in info[1] stays empty.
    SpeechFile speech;
    read(speech, with([](WaveBuilder& w) { w.tag = 3; }));
    EXPECT_EQ(speech.info[0], "52 Bytes") << "the size is read before the format";
    EXPECT_EQ(speech.info[1], "");
}

TEST(WavLeser, ZusatzbloeckeVorDenDatenWerdenUebersprungen) {
    WaveBuilder w;
    // An odd-length chunk is padded to an even length.
    w.extraChunks =
        std::string("LIST\x05\0\0\0INFOa\0", 14) + std::string("fact\x04\0\0\0\x01\0\0\0", 12);
    SpeechFile speech;
    EXPECT_EQ(read(speech, w.bytes()), "");
    EXPECT_EQ(speech.count(), 4);
    EXPECT_EQ(speech.samples[0], 0x0100);

    WaveBuilder longFormat;
    // The two extra zero bytes after the bits field must be skipped by the length that the format
    // block declares, not by a fixed 16. The same SpeechFile is reused, and its samples are
    // replaced.
    longFormat.fmtLength = 18;  // with the extension size field
    EXPECT_EQ(read(speech, longFormat.bytes()), "");
    EXPECT_EQ(speech.samples[1], 0x0302);

    WaveBuilder cutChunk;
    // The LIST chunk declares 255 bytes, which runs past the end of the file, so the read fails
    // instead of skipping into nothing.
    cutChunk.extraChunks = std::string("LIST\xFF\0\0\0INFO", 12);
    EXPECT_EQ(read(speech, cutChunk.bytes()), kUnknownFileFormat);
}

// Eight-bit stereo at 11025 Hz has a byte rate of 11025 × 2 × 8 / 8 = 22050, and 10 bytes over a
// 2-byte frame are 5 samples. The data is still taken two bytes at a time as little-endian 16-bit
// values, so the fifth sample is 0x0908, from bytes 8 and 9.
TEST(WavLeser, StereoUndAchtBitAlsSechzehnBitMono) {
    WaveBuilder w;
    w.channels = 2;
    w.bits = 8;
    w.rate = 11025;
    w.declared = w.dataBytes = 10;
    SpeechFile speech;
    EXPECT_EQ(read(speech, w.bytes()), "");
    EXPECT_EQ(speech.info[2], "Stereo");
    EXPECT_EQ(speech.info[3], "11025 Hz Abtastrate");
    EXPECT_EQ(speech.info[4], "22050 Bytes/Sekunde");
    EXPECT_EQ(speech.info[5], "8 Bits/Abtastwert");
    EXPECT_EQ(speech.info[6], "5 Abtastwerte");
    EXPECT_EQ(speech.count(), 5);
    EXPECT_EQ(speech.samples[4], 0x0908);

    // With more than two channels, info[2] gives the channel count as a number instead of a name.
    w.channels = 6;
    read(speech, w.bytes());
    EXPECT_EQ(speech.info[2], "6 Kan\xE4le");
}

// 300005 samples are declared and present. The kept samples and the view's last sample stop at
// kMaxSamples, while info[6] still reports the full count from the header.
TEST(WavLeser, LangeDateiGekuerztAberVollGezaehlt) {
    WaveBuilder w;
    w.declared = 2 * 300005;
    w.dataBytes = 2 * 300005;
    SpeechFile speech;
    EXPECT_EQ(read(speech, w.bytes()), "");
    EXPECT_EQ(speech.count(), SpeechFile::kMaxSamples);
    EXPECT_EQ(speech.info[6], "300005 Abtastwerte");
    EXPECT_EQ(speech.last, SpeechFile::kMaxSamples);
}

// The header declares 100 bytes (50 samples) but only 7 follow. Three whole samples are kept, the
// odd byte is dropped, and the sample text is marked as incomplete.
TEST(WavLeser, AbgeschnitteneDaten) {
    WaveBuilder w;
    w.declared = 100;
    w.dataBytes = 7;  // three whole samples and half a fourth
    SpeechFile speech;
    EXPECT_EQ(read(speech, w.bytes()), "");
    EXPECT_EQ(speech.count(), 3);
    EXPECT_EQ(speech.info[6], "50 Abtastwerte (Datei unvollst\xE4ndig)");
}

TEST(WavLeser, AusDerDatei) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("lumor-wav-" + std::to_string(getpid()));
    fs::create_directories(folder);
    SpeechFile speech;
    speech.fileName = (folder / "fehlt.wav").string();
    speech.samples.assign(4, 1);
    speech.info[0] = "alt";
    // A missing file gives an empty status but still clears the samples and the info texts left
    // from before.
    EXPECT_EQ(readWaveFile(speech), "") << "a missing file says nothing";
    EXPECT_EQ(speech.count(), 0);
    EXPECT_EQ(speech.info[0], "");

    // A long file is read only as far as the kept samples go, its length judged from its size.
    WaveBuilder w;
    // 800000 data bytes are 400000 samples. The file is written as "Lang.WAV" and opened as
    // "lang.wav", so the lookup must match names in any case.
    w.declared = w.dataBytes = 2 * 400000;
    std::ofstream(folder / "Lang.WAV", std::ios::binary) << w.bytes();
    speech.fileName = (folder / "lang.wav").string();  // any case, as the machine's names
    EXPECT_EQ(readWaveFile(speech), "");
    EXPECT_EQ(speech.count(), SpeechFile::kMaxSamples);
    EXPECT_EQ(speech.info[6], "400000 Abtastwerte");
    // sample takes an index counted from 1, so this is the last kept sample. The builder's data
    // bytes count k & 0xFF, which gives 0xBE for byte 599998 and 0xBF for byte 599999.
    EXPECT_EQ(speech.sample(SpeechFile::kMaxSamples),
              static_cast<std::int16_t>(0xBFBE));  // bytes 599998, 599999
    fs::remove_all(folder);
}

// The RIFF size is the file size minus 8: a 36-byte rest of the header plus 6 data bytes. The
// samples are written little-endian, so -2 becomes FE FF and 32767 becomes FF 7F. Reading the
// bytes back must give the same samples.
TEST(WavSchreiber, KopfUndDatenFeldFuerFeld) {
    const std::vector<std::int16_t> samples = {1, -2, 32767};
    const std::string bytes = waveFileBytes(samples, 22050);
    std::string expected = "RIFF";
    test::le(expected, 36 + 6, 4);
    expected += "WAVEfmt ";
    for (auto [v, size] :
         {std::pair{16u, 4}, {1u, 2}, {1u, 2}, {22050u, 4}, {44100u, 4}, {2u, 2}, {16u, 2}})
        test::le(expected, v, size);
    expected += "data";
    test::le(expected, 6, 4);
    expected += std::string("\x01\x00\xFE\xFF\xFF\x7F", 6);
    EXPECT_EQ(bytes, expected);
    SpeechFile speech;
    EXPECT_EQ(read(speech, bytes), "");
    EXPECT_EQ(speech.samples, samples);
}

// Each wheel step zooms in by 1.02, and 1.02^5 ≈ 1.104, which shows as "110 %". The view then
// spans 9057 of the 10000 samples, centred by starting at 471.
TEST(Wellenansicht, FuenfRadschritteZeigen110Prozent) {
    SpeechFile speech;
    speech.samples.assign(10000, 0);
    resetView(speech);
    for (int i = 0; i < 5; ++i) zoomStep(speech, true, 500);
    EXPECT_EQ(zoomText(speech), "110 %");
    // p = 10000 / 500 / 1.02^5 = 18.11...; c = round(10000 - 9057.3) div 2 = 471.
    EXPECT_EQ(speech.first, 471);
    EXPECT_EQ(speech.last, 9057 + 471);
    // An offset far past the end is clamped so that the view ends on the last sample, giving first
    // 9999 and last 10000.
    speech.offset = 100000;  // shifted beyond the end
    placeView(speech, 500);
    EXPECT_EQ(speech.first, 9999);
    EXPECT_EQ(speech.last, 10000);
    // Five steps back return to 100 %, and at that zoom the offset is reset to 0, so the whole
    // file is shown again.
    for (int i = 0; i < 5; ++i) zoomStep(speech, false, 500);
    EXPECT_EQ(zoomText(speech), "100 %");
    EXPECT_EQ(speech.offset, 0);
    EXPECT_EQ(speech.first, 1);
    EXPECT_EQ(speech.last, 10000);
}

// 22050 samples over 441 columns are 50 samples a column. Column 0 is sample 1 (0 ms), column 441
// is sample 22050 (1000 ms), and column 220 is sample 220 × 50 + 1 = 11001.
TEST(Wellenansicht, ZeitUnterDemZeiger) {
    SpeechFile speech;
    speech.samples.assign(22050, 0);
    speech.sampleRate = 22050;
    resetView(speech);
    EXPECT_EQ(timeText(speech, 0, 441), "0 ms");  // sample 1 of 22050 rounds to 0 ms
    EXPECT_EQ(timeText(speech, 441, 441), "1000 ms");
    EXPECT_EQ(sampleAtColumn(speech, 220, 441), 11001);
    // A sample rate of 0 must give "0 ms" rather than a division by zero.
    speech.sampleRate = 0;  // a header without a rate shows no time
    EXPECT_EQ(timeText(speech, 10, 441), "0 ms");
}

}  // namespace
}  // namespace lumor
