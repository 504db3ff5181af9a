/*
 * Plays generated silent sounds and one small OGG file to check clips, sources and the audio
 * device. The source tests share one silent device and move engine time by hand, so whether a
 * source still plays follows from clip lengths and not from real time. Where the sound channels
 * themselves matter, the tests ask SDL_mixer directly. The device tests open and close the
 * process-wide device on their own and change the driver variable only for the length of a test.
 */
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioDevice.h"
#include "engine/media/AudioSource.h"
#include "engine/core/FileBytes.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace engine {
namespace {

// 16-bit PCM WAV of silence; its length in seconds is exact at any rate.
std::vector<std::uint8_t> SilentWav(double seconds, std::uint32_t rate = 44100, std::uint16_t channels = 1)
{
    // The cast drops any part of a frame: 0.5 s at 44100 gives 22050 frames.
    const auto frames = static_cast<std::uint32_t>(seconds * rate);
    const std::uint32_t blockAlign = channels * 2u;
    const std::uint32_t dataBytes = frames * blockAlign;
    std::vector<std::uint8_t> wav;
    // Appends a value's bytes as they lie in memory, which on a little-endian machine is the order
    // WAV needs.
    auto put = [&wav](const void* data, std::size_t size) {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        wav.insert(wav.end(), bytes, bytes + size);
    };
    auto u32 = [&put](std::uint32_t v) { put(&v, 4); };
    auto u16 = [&put](std::uint16_t v) { put(&v, 2); };
    put("RIFF", 4);
    // The RIFF size leaves out its own eight bytes, so the 44-byte header counts as 36. Half a
    // second of mono at 44100 has 44100 data bytes and gives 44136.
    u32(36 + dataBytes);
    put("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(channels);
    u32(rate);
    // Bytes per second; stereo at 22050 gives 22050 * 4 = 88200.
    u32(rate * blockAlign);
    u16(static_cast<std::uint16_t>(blockAlign));
    u16(16);
    put("data", 4);
    u32(dataBytes);
    // Zero samples are silence in signed 16-bit PCM.
    wav.resize(wav.size() + dataBytes, 0);
    return wav;
}

// Made with: sox -n -r 22050 -c 1 -C 0 tone.ogg synth 0.75 sine 440 vol 0.5
const char* const ToneOgg = TOBRIN_SOURCE_DIR "/tests/engine/media/data/tone.ogg";
// Must match the synth length in the command above.
constexpr double ToneOggSeconds = 0.75;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name)) {
            // Copied, because setenv may invalidate the pointer that getenv returned.
            old_ = old;
        }
        ::setenv(name, value, 1);
    }
    ~ScopedEnv()
    {
        // A variable that was not set before is removed again, which differs from leaving it
        // empty.
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

class MediaAudioSource : public ::testing::Test {
protected:
    // Opened once for the suite, so the tests share its mixer channels.
    static void SetUpTestSuite() { AudioDevice::Open(AudioMode::Silent); }
    static void TearDownTestSuite() { AudioDevice::Close(); }

    // The engine refers to the clock and the source lives in the engine's scene, so this order
    // must stay.
    ManualClock clock_;
    Engine engine_{clock_};
    AudioSource& source_ = engine_.scene().CreateGameObject("Voice").AddComponent<AudioSource>();
    std::shared_ptr<AudioClip> half_ = AudioClip::FromBytes(SilentWav(0.5), "half");
    std::shared_ptr<AudioClip> second_ = AudioClip::FromBytes(SilentWav(1.0), "second");
};

TEST_F(MediaAudioSource, ClipLengthIsTheSoundsDurationWhateverItsFormat)
{
    const auto ogg = ReadFileBytes(ToneOgg);
    // The case table below dereferences the bytes, so a missing file has to end the test here.
    ASSERT_TRUE(ogg) << ToneOgg;
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        double seconds;
    };
    const Case cases[] = {
        {"WAV mono at the device rate", SilentWav(0.5), 0.5},
        {"WAV stereo at half the rate", SilentWav(1.25, 22050, 2), 1.25},
        {"WAV mono at 8 kHz", SilentWav(2.0, 8000, 1), 2.0},
        {"OGG Vorbis mono at 22 kHz", *ogg, ToneOggSeconds},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto clip = AudioClip::FromBytes(c.bytes, c.name);
        ASSERT_NE(clip, nullptr);
        // Two milliseconds of slack leave room for rounding when a sound is converted to the
        // device's format.
        EXPECT_NEAR(clip->length(), c.seconds, 2e-3);
    }
}

TEST_F(MediaAudioSource, LoadsAnOggFileNamedAfterIt)
{
    const auto clip = AudioClip::FromFile(ToneOgg);
    ASSERT_NE(clip, nullptr);
    // The name is the file name without folder and extension.
    EXPECT_EQ(clip->name, "tone");
    EXPECT_NEAR(clip->length(), ToneOggSeconds, 2e-3);
}

TEST_F(MediaAudioSource, PlaysForTheClipLengthInEngineTime)
{
    engine_.Step();
    EXPECT_FALSE(source_.isPlaying());
    source_.clip = half_;
    source_.Play();
    EXPECT_TRUE(source_.isPlaying());
    engine_.StepSeconds(0.4);
    EXPECT_TRUE(source_.isPlaying());
    // 0.6 s in all, past the end of the 0.5 s clip.
    engine_.StepSeconds(0.2);
    EXPECT_FALSE(source_.isPlaying());
}

TEST_F(MediaAudioSource, PlayRestartsTheClip)
{
    engine_.Step();
    source_.clip = half_;
    source_.Play();
    engine_.StepSeconds(0.4);
    source_.Play();
    engine_.StepSeconds(0.4);  // 0.8 s after the first start, 0.4 s after the second
    EXPECT_TRUE(source_.isPlaying());
    engine_.StepSeconds(0.2);
    EXPECT_FALSE(source_.isPlaying());
}

TEST_F(MediaAudioSource, OneShotPlaysOverAndExtendsPlaying)
{
    engine_.Step();
    source_.clip = half_;
    source_.Play();
    engine_.StepSeconds(0.3);
    source_.PlayOneShot(second_);
    engine_.StepSeconds(0.5);  // the clip has ended, the one-shot has not
    EXPECT_TRUE(source_.isPlaying());
    // The one-shot started at 0.3 s and lasts 1 s, so it ends at 1.3 s; this step reaches 1.4 s.
    engine_.StepSeconds(0.6);
    EXPECT_FALSE(source_.isPlaying());
}

TEST_F(MediaAudioSource, ShortOneShotDoesNotCutTheClipShort)
{
    engine_.Step();
    source_.clip = second_;
    source_.Play();
    source_.PlayOneShot(half_);
    // At 0.7 s the one-shot is over, but the one-second clip still runs. The source plays until
    // the later of the two ends.
    engine_.StepSeconds(0.7);
    EXPECT_TRUE(source_.isPlaying());
    engine_.StepSeconds(0.4);
    EXPECT_FALSE(source_.isPlaying());
}

TEST_F(MediaAudioSource, StopHaltsTheMixerChannels)
{
    // Long enough that the silent driver cannot finish it during the test.
    const auto longClip = AudioClip::FromBytes(SilentWav(30.0), "long");
    ASSERT_NE(longClip, nullptr);
    engine_.Step();
    source_.clip = longClip;
    source_.Play();
    source_.PlayOneShot(longClip);
    // Channel -1 makes SDL_mixer count all playing channels: one for the clip and one for the
    // one-shot.
    EXPECT_EQ(Mix_Playing(-1), 2);
    source_.Play();  // restarting stops the one-shot too
    EXPECT_EQ(Mix_Playing(-1), 1);
    source_.Stop();
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_FALSE(source_.isPlaying());
}

TEST_F(MediaAudioSource, StopDisableAndMissingClipsMeanSilence)
{
    engine_.Step();
    // A one-shot needs no clip on the source, and Stop ends it as well.
    source_.PlayOneShot(second_);
    source_.Stop();
    EXPECT_FALSE(source_.isPlaying());

    source_.Play();  // no clip set
    source_.PlayOneShot(nullptr);
    EXPECT_FALSE(source_.isPlaying());

    source_.clip = second_;
    source_.Play();
    source_.SetEnabled(false);
    EXPECT_FALSE(source_.isPlaying());
    // Disabling must free the mixer channel too, not just change what the source reports.
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(MediaAudioSource, BadSoundsGiveNoClipAndAnErrorLine)
{
    std::vector<std::uint8_t> truncatedWav = SilentWav(0.1);
    // 20 bytes end right after the size field of the format chunk, before any format data.
    truncatedWav.resize(20);
    auto truncatedOgg = ReadFileBytes(ToneOgg).value_or(std::vector<std::uint8_t>{});
    truncatedOgg.resize(truncatedOgg.size() / 8);
    const std::vector<std::uint8_t> noise(64, 0x5A);
    const std::vector<std::uint8_t> empty;
    struct Case {
        const char* name;
        const std::vector<std::uint8_t>* bytes;
    };
    for (const Case& c : {Case{"truncated WAV", &truncatedWav}, Case{"truncated OGG", &truncatedOgg},
                          Case{"not a sound", &noise}, Case{"empty", &empty}}) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so an error from an earlier one cannot satisfy the check.
        LogCapture capture;
        EXPECT_EQ(AudioClip::FromBytes(*c.bytes, "bad"), nullptr);
        EXPECT_FALSE(capture.ErrorLines().empty());
    }
    LogCapture capture;
    EXPECT_EQ(AudioClip::FromFile("/nonexistent/voice.ogg"), nullptr);
    EXPECT_TRUE(capture.Contains("/nonexistent/voice.ogg"));
}

// Each case opens and closes the process-wide device itself.
class MediaAudioDevice : public ::testing::Test {
protected:
    // Closes first as well, so that a device left open elsewhere cannot affect the test.
    void SetUp() override { AudioDevice::Close(); }
    void TearDown() override { AudioDevice::Close(); }
};

TEST_F(MediaAudioDevice, SilentModeIgnoresTheDriverFromTheEnvironment)
{
    const ScopedEnv driver("SDL_AUDIODRIVER", "pulseaudio");
    AudioDevice::Open(AudioMode::Silent);
    ASSERT_TRUE(AudioDevice::isOpen());
    EXPECT_EQ(AudioDevice::mode(), AudioMode::Silent);
    // The variable names another driver, yet silent mode has to end up on SDL's dummy driver.
    EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "dummy");
}

TEST_F(MediaAudioDevice, MissingSoundCardFallsBackToSilentWithALogLine)
{
    // SDL has no driver of this name, so opening the real device fails on any machine.
    const ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    LogCapture capture;
    AudioDevice::Open(AudioMode::Device);
    ASSERT_TRUE(AudioDevice::isOpen());
    EXPECT_EQ(AudioDevice::mode(), AudioMode::Silent);
    EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "dummy");
    // The fallback is reported once, and the silent device still has the usual 44100 Hz stereo
    // format.
    EXPECT_EQ(capture.ErrorLines().size(), 1u);
    EXPECT_EQ(AudioDevice::frequency(), 44100);
    EXPECT_EQ(AudioDevice::channels(), 2);
}

TEST_F(MediaAudioDevice, ClipsLoadWithoutAnOpenDeviceAndOutliveIt)
{
    // Loading opens the silent device; the clip is freed after the device
    // closed (LeakSanitizer reports the sound if that step is skipped).
    auto clip = AudioClip::FromBytes(SilentWav(0.5), "late");
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(AudioDevice::isOpen());
    EXPECT_EQ(AudioDevice::mode(), AudioMode::Silent);
    // Returns the channel used, which is 0 as nothing else plays. The chunk is therefore still in
    // use when the device closes.
    ASSERT_EQ(Mix_PlayChannel(-1, clip->chunk(), 0), 0);
    AudioDevice::Close();
    clip.reset();
    AudioDevice::Open(AudioMode::Silent);
    // The device works again after a close that came while a clip was alive.
    EXPECT_NE(AudioClip::FromBytes(SilentWav(0.1), "again"), nullptr);
}

} // namespace
} // namespace engine
