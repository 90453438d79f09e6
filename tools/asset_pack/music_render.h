// Tunes written in ABC notation (assets/music/*.abc), rendered at build time: abc2midi writes
// the MIDI file, FluidSynth plays it with a General MIDI soundfont into a WAV file. The three
// are optional; without one of them the pack has no music, and find() says which is missing.
#pragma once

#include <string>

namespace pack {

class MusicRenderer {
  public:
    // Looks for abc2midi, fluidsynth and a soundfont (GLIMMORA_SOUNDFONT, else Debian's
    // General MIDI ones). False, with `missing` naming what is not there and its package.
    bool find(std::string& missing);
    // What the sound of a rendering depends on beyond the notation: the soundfont.
    const std::string& fingerprint() const { return fingerprint_; }
    // Renders the ABC file into a 44.1 kHz WAV file; tmp is a path prefix for work files.
    bool render(const std::string& abcFile, const std::string& tmp, const std::string& wav,
                std::string& why) const;

  private:
    std::string abc2midi_, fluidsynth_, soundfont_, fingerprint_;
};

}  // namespace pack
