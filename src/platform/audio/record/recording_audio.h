// Audio back-end that plays nothing and records every request into the event log (headless
// runs and tests). Also the base of real back-ends, which record the same way.
#pragma once

#include <map>
#include <string>

#include "platform/audio/audio_engine.h"

namespace eng {

class EventLog;

class RecordingAudio : public AudioEngine {
  public:
    // assetRoot (ending with '/') is where language folders are looked for.
    explicit RecordingAudio(EventLog& log, std::string assetRoot = {})
        : log_(log), assetRoot_(std::move(assetRoot)) {}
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
    void setLanguageFolder(const std::string& folder) override;
    const std::string& getLanguageFolder() const override { return folder_; }

  protected:
    // The asset name a file plays from: the language folder's copy when there is one.
    const std::string& resolve(const std::string& file);

    EventLog& log_;
    unsigned nextId_ = 1;
    float effectsVolume_ = 1.f, musicVolume_ = 1.f;
    bool musicPlaying_ = false, musicPaused_ = false;

  private:
    std::string assetRoot_, folder_;
    std::map<std::string, std::string> resolved_;  // file -> asset name, for folder_
};

}  // namespace eng
