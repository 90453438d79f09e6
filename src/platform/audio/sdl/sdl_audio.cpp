// The one place sound meets SDL: SDL2_mixer chunks for effects, a Mix_Music for the music.
#include "platform/audio/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "platform/services/asset_limits.h"
#include "platform/services/platform.h"
#include "platform/services/regular_file.h"

namespace eng {

namespace {
constexpr int kChannels = 32;

// SDL keeps per-thread state (its error text) until SDL_Quit; once the last subsystem is down,
// quit fully so nothing is left behind.
void quitAudioSubsystem() {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}
int mixVolume(float v) {
    return static_cast<int>(v * MIX_MAX_VOLUME + 0.5f);
}
}  // namespace

struct SdlAudio::Chunk {
    Mix_Chunk* chunk = nullptr;  // null: the file could not be read, stay silent
    ~Chunk() {
        if (chunk) Mix_FreeChunk(chunk);
    }
};

struct SdlAudio::Music {
    std::string bytes;  // the file: SDL_mixer streams the music from it while it plays
    Mix_Music* music = nullptr;
    ~Music() {
        if (music) Mix_FreeMusic(music);
    }
};

SdlAudio::SdlAudio(EventLog& events, std::string assetRoot, Platform* log)
    : RecordingAudio(events, assetRoot), root_(std::move(assetRoot)), log_(log) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (log_) log_->log("audio: no audio device (%s); the game stays silent", SDL_GetError());
        quitAudioSubsystem();
        return;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        if (log_)
            log_->log("audio: cannot open the mixer (%s); the game stays silent", Mix_GetError());
        quitAudioSubsystem();
        return;
    }
    open_ = true;
    channelOwner_.assign(static_cast<size_t>(Mix_AllocateChannels(kChannels)), 0);
}

SdlAudio::~SdlAudio() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    // Chunks and music must go before the mixer closes.
    chunks_.clear();
    music_.reset();
    Mix_CloseAudio();
    Mix_Quit();
    quitAudioSubsystem();
}

void SdlAudio::logOnce(const std::string& file, const char* what, const std::string& why) {
    if (!reported_.insert(file).second || !log_) return;
    log_->log("audio: cannot read %s \"%s\" (%s); it stays silent", what, file.c_str(),
              why.empty() ? Mix_GetError() : why.c_str());
}

SdlAudio::Chunk* SdlAudio::chunkFor(const std::string& file) {
    auto it = chunks_.find(file);
    if (it == chunks_.end()) {
        auto chunk = std::make_shared<Chunk>();
        const FileBytes bytes = readRegularFile(root_ + file, kMaxSoundFileBytes);
        // The stream is ours to close: SDL_mixer leaks it when it cannot decode the file.
        if (SDL_RWops* rw = bytes.ok ? SDL_RWFromConstMem(bytes.bytes.data(),
                                                          static_cast<int>(bytes.bytes.size()))
                                     : nullptr) {
            chunk->chunk = Mix_LoadWAV_RW(rw, 0);
            SDL_RWclose(rw);
        }
        if (!chunk->chunk) logOnce(file, "sound", bytes.error);
        it = chunks_.emplace(file, std::move(chunk)).first;
    }
    return it->second.get();
}

unsigned SdlAudio::playEffect(const std::string& file, bool loop) {
    const unsigned id = RecordingAudio::playEffect(file, loop);
    if (!open_) return id;
    Chunk* chunk = chunkFor(resolve(file));
    if (!chunk->chunk) return id;
    const int channel = Mix_PlayChannel(-1, chunk->chunk, loop ? -1 : 0);
    if (channel < 0 || static_cast<size_t>(channel) >= channelOwner_.size()) return id;
    Mix_Volume(channel, mixVolume(effectsVolume_));
    channelOwner_[static_cast<size_t>(channel)] = id;
    return id;
}

void SdlAudio::stopEffect(unsigned id) {
    RecordingAudio::stopEffect(id);
    if (!open_ || id == 0) return;
    for (size_t ch = 0; ch < channelOwner_.size(); ++ch) {
        // A channel that finished may since carry another effect: only stop our own.
        if (channelOwner_[ch] == id) {
            Mix_HaltChannel(static_cast<int>(ch));
            channelOwner_[ch] = 0;
        }
    }
}

void SdlAudio::stopAllEffects() {
    RecordingAudio::stopAllEffects();
    if (!open_) return;
    Mix_HaltChannel(-1);
    std::fill(channelOwner_.begin(), channelOwner_.end(), 0u);
}

void SdlAudio::playBackgroundMusic(const std::string& file, bool loop) {
    RecordingAudio::playBackgroundMusic(file, loop);
    musicFile_ = file;
    musicLoop_ = loop;
    startMusic();
}

void SdlAudio::retryUnread() {
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        if (it->second->chunk)
            ++it;
        else
            it = chunks_.erase(it);
    }
    if (!open_ || !music_ || music_->music || !musicPlaying_) return;
    startMusic();
    if (musicPaused_ && music_->music) Mix_PauseMusic();
}

void SdlAudio::startMusic() {
    if (!open_) return;
    const std::string& file = musicFile_;
    Mix_HaltMusic();
    music_ = std::make_shared<Music>();
    FileBytes bytes = readRegularFile(root_ + resolve(file), kMaxSoundFileBytes);
    if (bytes.ok) {
        music_->bytes = std::move(bytes.bytes);
        // Closed by SDL_mixer with the music, or at once when it cannot decode it.
        if (SDL_RWops* rw =
                SDL_RWFromConstMem(music_->bytes.data(), static_cast<int>(music_->bytes.size())))
            music_->music = Mix_LoadMUS_RW(rw, 1);
    }
    if (!music_->music) {
        logOnce(file, "music", bytes.error);
        return;
    }
    Mix_VolumeMusic(mixVolume(musicVolume_));
    Mix_PlayMusic(music_->music, musicLoop_ ? -1 : 1);
}

void SdlAudio::stopBackgroundMusic() {
    RecordingAudio::stopBackgroundMusic();
    if (open_) Mix_HaltMusic();
}

void SdlAudio::pauseBackgroundMusic() {
    RecordingAudio::pauseBackgroundMusic();
    if (open_) Mix_PauseMusic();
}

void SdlAudio::resumeBackgroundMusic() {
    RecordingAudio::resumeBackgroundMusic();
    if (open_) Mix_ResumeMusic();
}

void SdlAudio::setEffectsVolume(float v) {
    RecordingAudio::setEffectsVolume(v);
    if (open_) Mix_Volume(-1, mixVolume(effectsVolume_));  // what plays now, and later
}

void SdlAudio::setBackgroundMusicVolume(float v) {
    RecordingAudio::setBackgroundMusicVolume(v);
    if (open_) Mix_VolumeMusic(mixVolume(musicVolume_));
}

}  // namespace eng
