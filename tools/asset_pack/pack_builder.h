// Builds the whole asset pack from the sources: images, particle emitters, skeletons, the text
// table and sounds, then the manifest and the stamp. Errors in the sources stop the build with
// a message naming the file and line; missing optional programs only leave sounds out.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "image_spec.h"
#include "looks.h"
#include "pack_cache.h"

namespace pack {

struct PackOptions {
    std::string sourceDir;
    std::string outDir;
    std::string stampFile;
    unsigned jobs = 4;
};

class PackBuilder {
  public:
    explicit PackBuilder(PackOptions options);
    // 0 on success; the messages go to stderr.
    int run();

  private:
    bool readLooks();
    bool buildImages();
    // Attaches each assets/art/<stem>.svg to the image of that stem.
    bool readArt(std::vector<ImageSpec>& specs);
    bool buildParticles();
    bool buildTextTable();
    bool buildSkeletons();
    bool buildSounds();
    bool writeManifest();
    void writeInfo();
    std::string source(const std::string& name) const;
    std::string out(const std::string& name) const;

    PackOptions opt_;
    PackCache cache_;
    Looks looks_;
    std::string toolHash_;
    std::map<std::string, std::pair<int, int>> imageSizes_;
    std::string soundNote_;
    bool soundsMade_ = false;
    bool voicesMade_ = false;
    bool musicMade_ = false;
    std::vector<std::string> voiceLanguages_;  // the languages espeak-ng spoke
};

}  // namespace pack
