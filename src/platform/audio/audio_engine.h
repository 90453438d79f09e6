// The audio engine: effects with ids, looping effects, background music, two volumes.
// Every back-end records what it is asked into the event log, so headless runs can be checked.
#pragma once

#include <string>

namespace eng {

class AudioEngine {
  public:
    virtual ~AudioEngine() = default;
    // Returns the effect's id (never 0).
    virtual unsigned playEffect(const std::string& file, bool loop = false) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void playBackgroundMusic(const std::string& file, bool loop = true) = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    // 0..1; applies to what plays now and later.
    virtual void setEffectsVolume(float v) = 0;
    virtual float getEffectsVolume() const = 0;
    virtual void setBackgroundMusicVolume(float v) = 0;
    virtual float getBackgroundMusicVolume() const = 0;
    virtual bool isBackgroundMusicPlaying() const = 0;
    // Sounds spoken in a language: a file is looked up in this folder of the assets first
    // ("fr" finds "fr/<file>"), and under its own name when the folder has no such file.
    // Empty: own names only.
    virtual void setLanguageFolder(const std::string& folder) = 0;
    virtual const std::string& getLanguageFolder() const = 0;
};

}  // namespace eng
