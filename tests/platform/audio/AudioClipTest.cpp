/*
 * Checks the way from a sound file's bytes to a clip's samples. A builder makes WAV files in
 * memory, both good and unplayable, for the decoder tests, and the content test writes such bytes
 * to disk and loads them through the process-wide Content. Resampling to kAudioSampleRate is
 * judged with sine tones, whose level and shape can be worked out beforehand. The Vorbis test
 * decodes a ready-made tone and then feeds the decoder spoiled input.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>

#include "platform/audio/AudioClip.h"
#include "platform/audio/Register.h"
#include "platform/audio/VorbisFile.h"
#include "platform/audio/WavFile.h"
#include "platform/content/Content.h"
#include "platform/core/Log.h"

using namespace eng;

namespace {
// A WAV file's bytes: `format` 1 (PCM) or 3 (float), or 0xFFFE carrying `format` in its sub-format.
std::vector<uint8_t> Wav(int format, int bits, int channels, int rate, const std::vector<double>& samples,
                         bool extensible = false) {
    std::vector<uint8_t> b;
    // Appends the lowest bytes of v, least significant first, as RIFF stores numbers: put(0x1234,
    // 2) adds 0x34 and then 0x12. A negative sample arrives as 64-bit two's complement, and
    // cutting it to the sample's width keeps its value.
    auto put = [&](uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) b.push_back(uint8_t(v >> (8 * i)));
    };
    // Copies exactly four characters, so the tag "fmt " needs its trailing space.
    auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
    const int bytesPer = bits / 8;
    const uint32_t dataBytes = uint32_t(samples.size()) * uint32_t(bytesPer);
    const uint32_t fmtBytes = extensible ? 40 : 16;
    tag("RIFF");
    // Counts all that follows this field: 4 for "WAVE", 12 for the LIST chunk, then each further
    // chunk with its 8-byte header. Six 16-bit mono samples give 4 + 12 + 8 + 16 + 8 + 12 = 60.
    put(4 + 12 + 8 + fmtBytes + 8 + dataBytes, 4);
    tag("WAVE");
    tag("LIST");  // a chunk to skip, of odd size with its pad byte
    put(3, 4);
    // Four bytes for a stated size of 3: a reader that stepped by 3 would look for the next chunk
    // one byte early and miss "fmt ".
    put(0, 4);
    tag("fmt ");
    put(fmtBytes, 4);
    put(extensible ? 0xFFFE : uint32_t(format), 2);
    put(uint32_t(channels), 2);
    put(uint32_t(rate), 4);
    put(uint32_t(rate * channels * bytesPer), 4);
    put(uint32_t(channels * bytesPer), 2);
    put(uint32_t(bits), 2);
    if (extensible) {
        // The size of the rest of the chunk: 2 + 4 + 2 + 14 = 22. With this field's own 2 bytes it
        // makes up the 24 by which 40 exceeds 16.
        put(22, 2);
        put(uint32_t(bits), 2);
        put(channels == 2 ? 3 : 4, 4);
        put(uint32_t(format), 2);
        // Fills the 16-byte sub-format after its 2-byte code. The zeros mean that a decoder
        // comparing the whole identifier would refuse the extensible cases.
        for (int i = 0; i < 14; ++i) b.push_back(0);
    }
    tag("data");
    put(dataBytes, 4);
    for (double s : samples) {
        if (format == 3 && bits == 32) {
            float f = float(s);
            uint32_t u;
            // Copies the float's bit pattern unchanged; a cast would convert the value instead.
            std::memcpy(&u, &f, 4);
            put(u, 4);
        } else if (format == 3) {
            uint64_t u;
            std::memcpy(&u, &s, 8);
            put(u, 8);
        } else if (bits == 8) {
            // 8-bit samples are unsigned with silence at 128: -1 becomes 0 and 0.5 becomes 192.
            // There is no cap here, so samples must stay below 1, which would become 256 and wrap
            // to 0.
            put(uint64_t(std::lround(s * 128 + 128)), 1);
        } else {
            const double scale = std::pow(2.0, bits - 1);
            // For 16 bits the scale is 32768, so 0.5 becomes 16384. Only the top needs a cap: 1.0
            // would give 32768, one more than fits, while -1.0 gives -32768, which does fit.
            put(uint64_t(int64_t(std::lround(std::min(s * scale, scale - 1)))), bytesPer);
        }
    }
    return b;
}

// Root mean square over the samples from `from` up to but not including `to`, which must be
// greater than `from`. A sine of amplitude 0.5 comes to 0.5 / sqrt(2), about 0.354.
double ToneRms(const std::vector<float>& mono, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += double(mono[i]) * mono[i];
    return std::sqrt(sum / double(to - from));
}

std::vector<double> Sine(double hz, int rate, double seconds, double amplitude) {
    std::vector<double> s(size_t(std::lround(seconds * rate)));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = amplitude * std::sin(2 * std::numbers::pi * hz * double(i) / rate);
    return s;
}
}  // namespace

TEST(AudioClipWav, DecodesEverySampleFormat) {
    struct Case {
        const char* what;
        int format, bits, channels;
        bool extensible;
        // One step of the format for 8 and 16 bits. The test values are exact binary fractions, so
        // the wider formats can be held to far tighter limits.
        double tolerance;
    };
    const Case cases[] = {
        {"16-bit PCM mono", 1, 16, 1, false, 1.0 / 32768},
        {"16-bit PCM stereo", 1, 16, 2, false, 1.0 / 32768},
        {"8-bit PCM", 1, 8, 1, false, 1.0 / 128},
        {"24-bit PCM", 1, 24, 2, false, 1e-6},
        {"32-bit PCM", 1, 32, 1, false, 1e-7},
        {"32-bit float stereo", 3, 32, 2, false, 1e-7},
        {"64-bit float", 3, 64, 1, false, 1e-7},
        {"extensible float", 3, 32, 2, true, 1e-7},
        {"extensible 16-bit PCM", 1, 16, 1, true, 1.0 / 32768},
    };
    // Six values make six mono frames or three stereo ones, so one list serves both; -1.0 reaches
    // the lowest integer of each PCM format.
    const std::vector<double> values = {0.0, 0.5, -0.5, 0.25, -1.0, 0.75};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WavData wav;
        std::string error;
        ASSERT_TRUE(DecodeWav(Wav(c.format, c.bits, c.channels, 22050, values, c.extensible), wav, error))
            << error;
        EXPECT_EQ(wav.channels, c.channels);
        EXPECT_EQ(wav.sampleRate, 22050);
        ASSERT_EQ(wav.samples.size(), values.size());
        for (size_t i = 0; i < values.size(); ++i) EXPECT_NEAR(wav.samples[i], values[i], c.tolerance);
    }
}

TEST(AudioClipWav, RefusesWhatItCannotPlay) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* error;
    };
    auto noData = Wav(1, 16, 1, 44100, {});
    noData.resize(noData.size() - 8);  // drop the data chunk's header
    auto noFmt = Wav(1, 16, 1, 44100, {0.1});
    // The RIFF header and the LIST chunk take 12 bytes each, so "fmt " starts at byte 24. Only the
    // tag changes; the size stays valid, and the reader can still walk on to the data chunk.
    std::memcpy(noFmt.data() + 12 + 12, "junk", 4);
    // From the 12-bit case on, the data chunk is empty, so the message has to come from the format
    // fields.
    const Case cases[] = {
        {"text", std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'}, "not a RIFF/WAVE file"},
        {"no fmt", noFmt, "no fmt chunk"},
        {"no data", noData, "no data chunk"},
        {"12-bit", Wav(1, 12, 1, 44100, {}), "unsupported format: 12-bit PCM"},
        {"16-bit float", Wav(3, 16, 1, 44100, {}), "unsupported format: 16-bit float"},
        {"A-law", Wav(6, 8, 1, 44100, {}), "unsupported format: 8-bit format tag 6"},
        {"six channels", Wav(1, 16, 6, 44100, {}), "6 channels (only mono and stereo are played)"},
        {"rate 0", Wav(1, 16, 1, 0, {}), "sample rate 0 Hz is out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WavData wav;
        std::string error;
        EXPECT_FALSE(DecodeWav(c.bytes, wav, error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(AudioClipResample, KeepsPitchAndLengthAndDropsWhatTheNewRateCannotHold) {
    struct Case {
        int rate;
        double hz;
        bool kept;
    };
    // A rate can hold only tones below half of itself. 16000 Hz still fits the new rate, but 23000
    // and 30000 Hz do not and must be filtered out, or they would fold back as false lower tones.
    const Case cases[] = {{22050, 1000, true},   {48000, 1000, true}, {48000, 16000, true},
                          {48000, 23000, false}, {8000, 440, true},   {96000, 30000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hz) + " Hz at " + std::to_string(c.rate) + " Hz");
        auto in = Sine(c.hz, c.rate, 1.0, 0.5);
        auto clip = AudioClip::Create("s", std::vector<float>(in.begin(), in.end()), 1, c.rate);
        // The input lasts one second, so the number of samples equals the new rate.
        EXPECT_EQ(clip->samples(), kAudioSampleRate);
        EXPECT_FLOAT_EQ(clip->length(), 1.0f);
        const auto& out = clip->data()->samples;
        const double rms = ToneRms(out, 1000, out.size() - 1000);  // away from the edges
        if (!c.kept) {
            // Under 1% of the tone's own level, about 0.0035.
            EXPECT_LT(rms, 0.5 / std::numbers::sqrt2 * 0.01);
            continue;
        }
        EXPECT_NEAR(rms, 0.5 / std::numbers::sqrt2, 0.005);
        // Compare with the ideal tone at the new rate.
        double err = 0;
        // Level alone would miss a wrong pitch or a delay added by the filter. Output sample i
        // stands for the time i / kAudioSampleRate, so either would show here; 0.01 is 2% of the
        // amplitude.
        for (size_t i = 1000; i < out.size() - 1000; ++i)
            err = std::max(err, std::abs(out[i] - 0.5 * std::sin(2 * std::numbers::pi * c.hz * double(i) /
                                                                 kAudioSampleRate)));
        EXPECT_LT(err, 0.01);
    }
}

TEST(AudioClipContent, LoadsWavFilesAndNamesTheBrokenOnes) {
    namespace fs = std::filesystem;
    // The process id keeps test processes that run at the same time out of each other's folders.
    const fs::path dir = fs::temp_directory_path() / ("audio_clip_test_" + std::to_string(::getpid()));
    fs::create_directories(dir / "sound");
    auto write = [&](const char* name, const std::vector<uint8_t>& bytes) {
        std::ofstream f(dir / "sound" / name, std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    };
    write("hum.wav", Wav(1, 16, 2, 22050, std::vector<double>(2 * 11025, 0.25)));  // 0.5 s stereo
    write("broken.wav", {'R', 'I', 'F', 'F'});
    RegisterAudioTypes();
    Content& content = Content::Get();
    // Content outlives this test, so its roots are kept here and put back at the end, before the
    // folder they were swapped for is deleted.
    const auto roots = content.Roots();
    content.SetRoots({dir.string()});
    LogCapture log;
    auto* hum = content.Load<AudioClip>("sound/hum.wav");
    ASSERT_NE(hum, nullptr);
    EXPECT_EQ(hum->channels(), 2);
    EXPECT_FLOAT_EQ(hum->length(), 0.5f);
    EXPECT_EQ(hum->name, "hum");
    // Channels are interleaved, so this is the second channel of frame 10000. A constant input has
    // to stay constant through resampling.
    EXPECT_NEAR(hum->data()->samples[2 * 10000 + 1], 0.25f, 1e-4f);
    // The second argument says who asked for the asset; it leads the logged message.
    EXPECT_EQ(content.Load<AudioClip>("sound/broken.wav", "scene.json: clip"), nullptr);
    EXPECT_TRUE(
        log.Has("scene.json: clip: asset 'sound/broken.wav' could not be read: not a RIFF/WAVE file"));
    EXPECT_EQ(content.Load<AudioClip>("sound/none.wav"), nullptr);
    EXPECT_TRUE(log.Has("missing asset 'sound/none.wav'"));
    content.SetRoots(roots);
    content.Clear();
    fs::remove_all(dir);
}

// The built sounds ship as Ogg Vorbis: the exact length survives encoding, and a damaged file is refused
// with the reason rather than played as noise.
TEST(AudioClipContent, DecodesVorbisAndRefusesDamagedStreams) {
    std::ifstream f(TEST_FIXTURES "/audio/tone.ogg", std::ios::binary);
    // The extra parentheses around the first iterator matter: without them the line would declare
    // a function.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    WavData pcm;
    std::string error;
    ASSERT_TRUE(DecodeVorbis(bytes, pcm, error)) << error;
    EXPECT_EQ(pcm.channels, 1);
    EXPECT_EQ(pcm.sampleRate, 44100);
    EXPECT_EQ(pcm.samples.size(), 11025u);  // 0.25 s of a 440 Hz tone
    float peak = 0;
    for (float s : pcm.samples) peak = std::max(peak, std::abs(s));
    // Vorbis is lossy, so the peak is only held to within 10%.
    EXPECT_NEAR(peak, 0.5f, 0.05f);

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // This copy begins like a real stream and breaks off, while the garbage has the full length
    // but no valid content.
    std::vector<uint8_t> truncated(bytes.begin(), bytes.begin() + 40);
    std::vector<uint8_t> garbage(bytes.size(), 0x5a);
    for (const Case& c : {Case{"empty", {}}, Case{"truncated", truncated}, Case{"garbage", garbage}}) {
        WavData out;
        std::string why;
        EXPECT_FALSE(DecodeVorbis(c.bytes, out, why)) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
}
