// Audio on SDL2_mixer: effects on mixer channels with ids, background music, two volumes.
// It records every request like the recording back-end, so the driver's log stays the same
// whichever back-end plays. Without an audio device it stays silent (one log line).
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/record/recording_audio.h"

namespace eng {

class Platform;

class SdlAudio : public RecordingAudio {
  public:
    // assetRoot ends with '/'; log may be null.
    SdlAudio(EventLog& events, std::string assetRoot, Platform* log);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // False when no audio device could be opened (everything is silent then).
    bool isOpen() const { return open_; }

    unsigned playEffect(const std::string& file, bool loop = false) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void playBackgroundMusic(const std::string& file, bool loop = true) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void setEffectsVolume(float v) override;
    void setBackgroundMusicVolume(float v) override;

    // Sound files may arrive after the start (a browser page loads them once the game shows):
    // reads again, at their next play, the effects that could not be read, and starts the
    // music now when it is due but could not be read.
    void retryUnread();

  private:
    struct Chunk;
    struct Music;
    Chunk* chunkFor(const std::string& file);
    void startMusic();
    // why: the reason when known, else SDL_mixer's own error.
    void logOnce(const std::string& file, const char* what, const std::string& why);

    std::string root_;
    Platform* log_;
    bool open_ = false;
    std::map<std::string, std::shared_ptr<Chunk>> chunks_;
    std::shared_ptr<Music> music_;
    std::string musicFile_;
    bool musicLoop_ = true;
    std::vector<unsigned> channelOwner_;  // effect id playing on each channel (0: none)
    std::set<std::string> reported_;
};

}  // namespace eng
