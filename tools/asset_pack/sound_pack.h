// Makes the sounds of the pack from assets/sounds.tsv with espeak-ng (voice lines spoken from
// their words) and sox (effects and music synthesised from a recipe), encoded as MP3. Both
// programs are optional: without sox (or without sox's MP3 support) the pack has no sounds,
// without espeak-ng it has no voice lines; either way one note says so and the build goes on.
#pragma once

#include <string>
#include <vector>

#include "pack_cache.h"

namespace pack {

struct SoundSpec {
    std::string file;
    std::string kind;      // voice, effect or music
    std::string source;    // the words, the sox recipe or the tune
    float maxSeconds = 0;  // 0 = no limit; longer voice lines are sped up to fit
    std::string post;      // sox effects applied last
    int line = 0;
};

class SoundPack {
  public:
    SoundPack(std::string outDir, PackCache& cache, unsigned jobs)
        : out_(std::move(outDir)), cache_(cache), jobs_(jobs) {}

    static bool read(const std::string& tsv, std::vector<SoundSpec>& out, std::string& error);

    // Returns whether sounds were made; `note` tells what was left out and why, `error` is
    // set for a broken source file (which stops the build).
    bool build(const std::string& tsv, std::string& note, std::string& error);
    // After build: whether espeak-ng was there to speak the voice lines.
    bool voicesMade() const { return !espeak_.empty(); }

  private:
    bool makeOne(const SoundSpec& s, const std::string& tmpDir, size_t n, std::string& why) const;
    bool voice(const SoundSpec& s, const std::string& tmp, const std::string& target,
               std::string& why) const;
    bool synth(const std::vector<std::vector<std::string>>& segments, const SoundSpec& s,
               const std::string& tmp, const std::string& target, std::string& why) const;

    std::string out_;
    PackCache& cache_;
    unsigned jobs_;
    std::string sox_, espeak_;
};

}  // namespace pack
