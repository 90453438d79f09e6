// Plays nothing; every request becomes a SoundEvent so headless runs can be checked.
#include "platform/audio/record/recording_audio.h"

#include <algorithm>
#include <filesystem>

#include "platform/services/event_log.h"

namespace eng {

namespace {
float clampVolume(float v) {
    // Comparisons with NaN are false, so the negated test catches it where v < 0 would let it
    // through.
    if (!(v >= 0.f)) return 0.f;  // NaN included
    return std::min(v, 1.f);
}

// Builds the record of a request that names no file; the fields not set here keep SoundEvent's
// defaults.
SoundEvent event(const char* op, unsigned id = 0, float volume = 0.f) {
    SoundEvent e;
    e.op = op;
    e.id = id;
    e.volume = volume;
    return e;
}
}  // namespace

void RecordingAudio::setLanguageFolder(const std::string& folder) {
    if (folder == folder_) return;
    folder_ = folder;
    resolved_.clear();
}

// Looks on disk once per name and remembers misses as well as hits. The returned reference points
// into the map, so it holds until setLanguageFolder() clears it.
const std::string& RecordingAudio::resolve(const std::string& file) {
    auto it = resolved_.find(file);
    if (it == resolved_.end()) {
        // A name that climbs out of its folder is never looked for in the language's one.
        const bool plain = !folder_.empty() && file.find('/') == std::string::npos;
        const std::string local = folder_ + "/" + file;
        std::error_code ec;
        // With ec passed, a file system error counts as not found instead of throwing.
        const bool found = plain && std::filesystem::is_regular_file(assetRoot_ + local, ec);
        it = resolved_.emplace(file, found ? local : file).first;
    }
    return it->second;
}

unsigned RecordingAudio::playEffect(const std::string& file, bool loop) {
    const unsigned id = nextId_++;
    if (nextId_ == 0) nextId_ = 1;  // never hand out 0, even after wrapping
    // Keeps both the name asked for and the one it resolves to, with the volume at this moment.
    log_.add(SoundEvent{0, "effect", file, loop, id, effectsVolume_, resolve(file)});
    return id;
}

void RecordingAudio::stopEffect(unsigned id) {
    log_.add(event("stop-effect", id));
}

void RecordingAudio::stopAllEffects() {
    log_.add(event("stop-all-effects"));
}

void RecordingAudio::playBackgroundMusic(const std::string& file, bool loop) {
    musicPlaying_ = true;
    musicPaused_ = false;
    log_.add(SoundEvent{0, "music", file, loop, 0, musicVolume_, resolve(file)});
}

void RecordingAudio::stopBackgroundMusic() {
    musicPlaying_ = false;
    musicPaused_ = false;
    log_.add(event("stop-music"));
}

void RecordingAudio::pauseBackgroundMusic() {
    // Without music there is nothing to pause, yet the request is still recorded.
    if (musicPlaying_) musicPaused_ = true;
    log_.add(event("pause-music"));
}

void RecordingAudio::resumeBackgroundMusic() {
    // Leaves musicPlaying_ alone, so resuming after a stop does not count as playing.
    musicPaused_ = false;
    log_.add(event("resume-music"));
}

void RecordingAudio::setEffectsVolume(float v) {
    // The clamped value is stored and logged: 1.7 is recorded as 1.
    effectsVolume_ = clampVolume(v);
    log_.add(event("effects-volume", 0, effectsVolume_));
}

void RecordingAudio::setBackgroundMusicVolume(float v) {
    musicVolume_ = clampVolume(v);
    log_.add(event("music-volume", 0, musicVolume_));
}

}  // namespace eng
