// Makes the sounds of the pack: voice lines spoken by espeak-ng in every language of
// assets/voices.json, effects synthesised by sox from the recipes of assets/sounds.tsv, and
// music rendered from ABC notation by abc2midi and FluidSynth; everything encoded as MP3 by
// sox. All programs are optional: without sox (or its MP3 support) the pack has no sounds,
// without espeak-ng no voice lines, without abc2midi, FluidSynth or a soundfont no music;
// one note says what was left out and the build goes on.
#pragma once

#include <string>
#include <vector>

#include "music_render.h"
#include "pack_cache.h"

namespace pack {

struct SoundSpec {
    std::string file;      // the pack's name; a voice line in a language: "<code>/<file>"
    std::string kind;      // voice, effect or music
    std::string source;    // the words, the sox recipe, or the notation file (music)
    float maxSeconds = 0;  // 0 = no limit; longer voice lines are sped up to fit
    std::string post;      // sox effects applied last
    std::string origin;    // where it was written, for messages
    std::string language;  // voice lines: the language code
    std::vector<std::string> voiceArgs;  // voice lines: espeak-ng's voice, speed and pitch
};

struct SoundSources {
    std::string effects;  // sounds.tsv
    std::string voices;   // voices.json
    std::string folder;   // the assets folder (music notation files are named from it)
};

class SoundPack {
  public:
    SoundPack(std::string outDir, PackCache& cache, unsigned jobs)
        : out_(std::move(outDir)), cache_(cache), jobs_(jobs) {}

    // Effects and music from sounds.tsv.
    static bool read(const std::string& tsv, std::vector<SoundSpec>& out, std::string& error);

    // Returns whether sounds were made; `note` tells what was left out and why, `error` is
    // set for a broken source file (which stops the build).
    bool build(const SoundSources& sources, std::string& note, std::string& error);
    // After build: whether voice lines and music were made, and the languages spoken.
    bool voicesMade() const { return !spoken_.empty(); }
    bool musicMade() const { return musicMade_; }
    const std::vector<std::string>& spokenLanguages() const { return spoken_; }

  private:
    bool makeOne(const SoundSpec& s, const std::string& tmpDir, size_t n, std::string& why) const;
    bool voice(const SoundSpec& s, const std::string& tmp, const std::string& target,
               std::string& why) const;
    bool synth(const std::vector<std::vector<std::string>>& segments, const SoundSpec& s,
               const std::string& tmp, const std::string& target, std::string& why) const;
    bool music(const SoundSpec& s, const std::string& tmp, const std::string& target,
               std::string& why) const;
    // The languages whose espeak-ng voice speaks here; notes those it lacks.
    std::vector<std::string> probeVoices(const std::vector<SoundSpec>& specs,
                                         const std::string& tmpDir, std::string& missing) const;
    std::string recipe(const SoundSpec& s) const;

    std::string out_, folder_;
    PackCache& cache_;
    unsigned jobs_;
    // Every sox run is given -R (repeatable): its noise generators and dither then draw the same
    // samples each build, so a sound and its measured peak never change between builds.
    std::string sox_, espeak_;
    MusicRenderer musician_;
    bool musicMade_ = false;
    std::vector<std::string> spoken_;
};

}  // namespace pack
