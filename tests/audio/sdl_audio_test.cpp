// The SDL_mixer back-end on SDL's dummy audio driver: effects really play on mixer channels,
// stop by id without touching other effects, and unreadable files stay silent with one line.
#include "platform/audio/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/services/event_log.h"
#include "platform/services/platform.h"

namespace eng {
namespace {

// A mono 16-bit PCM WAV of a sine tone.
void writeTone(const std::filesystem::path& path, double seconds) {
    // A length of 2.0 seconds gives 44100 samples, which take 88200 bytes.
    const uint32_t rate = 22050, samples = static_cast<uint32_t>(rate * seconds);
    std::vector<int16_t> pcm(samples);
    for (uint32_t i = 0; i < samples; ++i)
        pcm[i] = static_cast<int16_t>(8000 * std::sin(i * 2 * M_PI * 440 / rate));
    std::ofstream out(path, std::ios::binary);
    // Copies the integer in host byte order, which on a little-endian machine is the order WAV
    // needs.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t bytes = samples * 2;
    // The RIFF size counts what follows its own 8 bytes: 36 bytes of header and the samples, so
    // 88236 for two seconds.
    out.write("RIFF", 4), u32(36 + bytes), out.write("WAVEfmt ", 8), u32(16), u16(1), u16(1);
    u32(rate), u32(rate * 2), u16(2), u16(16), out.write("data", 4), u32(bytes);
    out.write(reinterpret_cast<const char*>(pcm.data()), bytes);
}

class SdlAudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // SDL reads the driver's name when its audio starts, so this has to come before the
        // back-end is built.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        dir_ =
            std::filesystem::temp_directory_path() / ("glimmora-audio-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        // Long enough that an effect is still playing when a test counts the channels.
        writeTone(dir_ / "tone.wav", 2.0);
        std::ofstream(dir_ / "broken.mp3") << "not a sound";
        platform_ = std::make_unique<Platform>(events_, "en", dir_.string() + "/");
        platform_->setQuietStderr(true);
        audio_ = std::make_unique<SdlAudio>(events_, dir_.string() + "/", platform_.get());
        // Skipping here leaves out the test body, but TearDown still runs and removes the folder.
        if (!audio_->isOpen()) GTEST_SKIP() << "SDL's dummy audio driver is not available";
    }
    void TearDown() override {
        // The back-end was given a plain pointer to platform_, so it goes first, and before its
        // sound files are deleted.
        audio_.reset();
        std::filesystem::remove_all(dir_);
    }

    EventLog events_;
    std::filesystem::path dir_;
    std::unique_ptr<Platform> platform_;
    std::unique_ptr<SdlAudio> audio_;
};

TEST_F(SdlAudioTest, EffectsPlayAndStopByIdOnly) {
    // Both loop: the mixer plays in real time, so a stall on a busy machine could end a single
    // play before it is counted.
    const unsigned a = audio_->playEffect("tone.wav", true);
    const unsigned b = audio_->playEffect("tone.wav", true);
    EXPECT_NE(a, b);
    EXPECT_EQ(Mix_Playing(-1), 2);
    audio_->stopEffect(a);
    EXPECT_EQ(Mix_Playing(-1), 1) << "only the effect with that id stops";
    audio_->stopAllEffects();
    EXPECT_EQ(Mix_Playing(-1), 0);
    ASSERT_GE(events_.sounds.size(), 4u);
    EXPECT_EQ(events_.sounds[0].op, "effect");
    EXPECT_EQ(events_.sounds[2].op, "stop-effect");
    EXPECT_EQ(events_.sounds[2].id, a);
}

TEST_F(SdlAudioTest, VolumesApplyToWhatPlaysNowAndLater) {
    audio_->playEffect("tone.wav", true);
    audio_->setEffectsVolume(0.f);
    EXPECT_EQ(Mix_Volume(-1, -1), 0);
    audio_->playEffect("tone.wav");
    // With -1 for both arguments Mix_Volume changes nothing and returns the average over all
    // channels. Asking again after a second play shows that the new effect did not bring its
    // channel's volume back.
    EXPECT_EQ(Mix_Volume(-1, -1), 0);
    audio_->setEffectsVolume(1.f);
    EXPECT_EQ(Mix_Volume(-1, -1), MIX_MAX_VOLUME);
    audio_->setBackgroundMusicVolume(0.5f);
    EXPECT_NEAR(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2, 1);
}

TEST_F(SdlAudioTest, UnreadableAndMissingSoundsStaySilentWithOneLineEach) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(audio_->playEffect("broken.mp3"), 0u);
        EXPECT_NE(audio_->playEffect("missing.mp3"), 0u);
        audio_->playBackgroundMusic("missing music.mp3");
    }
    EXPECT_EQ(Mix_Playing(-1), 0);
    // Three different names fail in each of three rounds: nine requests are recorded, but a name
    // is logged only the first time.
    EXPECT_EQ(events_.logs.size(), 3u);
    EXPECT_EQ(events_.sounds.size(), 9u) << "every request is still recorded";
}

// A language's folder wins where it has the file; anything else plays under its own name. The
// French copy is broken, so a real play shows which of the two was read.
TEST_F(SdlAudioTest, SoundsComeFromTheLanguagesFolderFirst) {
    std::filesystem::create_directories(dir_ / "fr");
    std::ofstream(dir_ / "fr" / "tone.wav") << "not a sound";
    struct Case {
        const char* folder;
        const char* file;
        const char* played;
        int playing;
    };
    const Case cases[] = {
        {"", "tone.wav", "tone.wav", 1},         {"fr", "tone.wav", "fr/tone.wav", 0},
        {"de", "tone.wav", "tone.wav", 1},       {"fr", "missing.wav", "missing.wav", 0},
        {"fr", "../tone.wav", "../tone.wav", 0},
    };
    for (const Case& c : cases) {
        audio_->setLanguageFolder(c.folder);
        EXPECT_EQ(audio_->getLanguageFolder(), c.folder);
        audio_->playEffect(c.file, true);
        EXPECT_EQ(events_.sounds.back().file, c.file);
        EXPECT_EQ(events_.sounds.back().played, c.played) << c.folder << " " << c.file;
        EXPECT_EQ(Mix_Playing(-1), c.playing) << c.folder << " " << c.file;
        audio_->stopAllEffects();
    }
    // Music is looked up the same way.
    audio_->setLanguageFolder("fr");
    audio_->playBackgroundMusic("tone.wav");
    EXPECT_EQ(events_.sounds.back().played, "fr/tone.wav");
}

// The recording back-end (headless runs) resolves like the real one, so scripts see the file
// that would play.
TEST(RecordingAudio, ResolvesTheLanguagesFolderLikeThePlayingBackEnd) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("glimmora-audio-rec-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "ko");
    std::ofstream(dir / "ko" / "line.mp3") << "x";
    std::ofstream(dir / "line.mp3") << "x";
    EventLog events;
    RecordingAudio audio(events, dir.string() + "/");
    audio.playEffect("line.mp3");
    audio.setLanguageFolder("ko");
    audio.playEffect("line.mp3");
    audio.playEffect("other.mp3");
    std::filesystem::remove(dir / "ko" / "line.mp3");
    audio.setLanguageFolder("ja");
    audio.setLanguageFolder("ko");  // a change of folder looks again
    audio.playEffect("line.mp3");
    ASSERT_EQ(events.sounds.size(), 4u);
    EXPECT_EQ(events.sounds[0].played, "line.mp3");
    EXPECT_EQ(events.sounds[1].played, "ko/line.mp3");
    EXPECT_EQ(events.sounds[2].played, "other.mp3");
    EXPECT_EQ(events.sounds[3].played, "line.mp3");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace eng
