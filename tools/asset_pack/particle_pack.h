// Writes the particle emitter ".plist" files from assets/particles.json: every emitter is the
// shared defaults plus its own values, written with all the keys the engine reads.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace pack {

class ParticlePack {
  public:
    // images: the pack's images, which the emitters' textures must be among.
    bool build(const std::string& sourceJson, const std::string& outDir,
               const std::map<std::string, std::pair<int, int>>& images,
               std::vector<std::string>& written, std::string& error);
};

}  // namespace pack
