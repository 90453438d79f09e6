// Plays nothing; every request becomes a SoundEvent so headless runs can be checked.
#include "platform/audio/record/recording_audio.h"

#include <algorithm>

#include "platform/services/event_log.h"

namespace eng {

namespace {
float clampVolume(float v) {
    if (!(v >= 0.f)) return 0.f;  // NaN included
    return std::min(v, 1.f);
}
}  // namespace

unsigned RecordingAudio::playEffect(const std::string& file, bool loop) {
    const unsigned id = nextId_++;
    if (nextId_ == 0) nextId_ = 1;  // never hand out 0, even after wrapping
    log_.add(SoundEvent{0, "effect", file, loop, id, effectsVolume_});
    return id;
}

void RecordingAudio::stopEffect(unsigned id) {
    SoundEvent e;
    e.op = "stop-effect";
    e.id = id;
    log_.add(std::move(e));
}

void RecordingAudio::stopAllEffects() {
    SoundEvent e;
    e.op = "stop-all-effects";
    log_.add(std::move(e));
}

void RecordingAudio::playBackgroundMusic(const std::string& file, bool loop) {
    musicPlaying_ = true;
    musicPaused_ = false;
    log_.add(SoundEvent{0, "music", file, loop, 0, musicVolume_});
}

void RecordingAudio::stopBackgroundMusic() {
    musicPlaying_ = false;
    musicPaused_ = false;
    SoundEvent e;
    e.op = "stop-music";
    log_.add(std::move(e));
}

void RecordingAudio::pauseBackgroundMusic() {
    if (musicPlaying_) musicPaused_ = true;
    SoundEvent e;
    e.op = "pause-music";
    log_.add(std::move(e));
}

void RecordingAudio::resumeBackgroundMusic() {
    musicPaused_ = false;
    SoundEvent e;
    e.op = "resume-music";
    log_.add(std::move(e));
}

void RecordingAudio::setEffectsVolume(float v) {
    effectsVolume_ = clampVolume(v);
    SoundEvent e;
    e.op = "effects-volume";
    e.volume = effectsVolume_;
    log_.add(std::move(e));
}

void RecordingAudio::setBackgroundMusicVolume(float v) {
    musicVolume_ = clampVolume(v);
    SoundEvent e;
    e.op = "music-volume";
    e.volume = musicVolume_;
    log_.add(std::move(e));
}

}  // namespace eng
