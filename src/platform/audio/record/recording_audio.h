// Audio back-end that plays nothing and records every request into the event log (headless
// runs and tests). Also the base of real back-ends, which record the same way.
#pragma once

#include "platform/audio/audio_engine.h"

namespace eng {

class EventLog;

class RecordingAudio : public AudioEngine {
  public:
    explicit RecordingAudio(EventLog& log) : log_(log) {}
    unsigned playEffect(const std::string& file, bool loop = false) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void playBackgroundMusic(const std::string& file, bool loop = true) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void setEffectsVolume(float v) override;
    float getEffectsVolume() const override { return effectsVolume_; }
    void setBackgroundMusicVolume(float v) override;
    float getBackgroundMusicVolume() const override { return musicVolume_; }
    bool isBackgroundMusicPlaying() const override { return musicPlaying_ && !musicPaused_; }

  protected:
    EventLog& log_;
    unsigned nextId_ = 1;
    float effectsVolume_ = 1.f, musicVolume_ = 1.f;
    bool musicPlaying_ = false, musicPaused_ = false;
};

}  // namespace eng
