// Writes the skeletons of the pack from assets/skeletons.json: for every customer look the
// four poses ("<prefix><look>.json" and ".atlas") sharing one atlas page "Girl_<look>.png",
// and the germs ("Germ_<n>.json", ".atlas", ".png"). The rigs are code (figure_rig); the region
// art is SVG (region_sources); the looks, the poses and the animation keys are data.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "figure_rig.h"
#include "looks.h"

namespace pack {

class SkeletonPack {
  public:
    explicit SkeletonPack(const Looks& looks) : looks_(looks) {}

    // written: every file made; pages: the page images with their sizes. The regions' art
    // sources are read from artDir (see region_sources.h).
    bool build(const std::string& sourceJson, const std::string& artDir, const std::string& outDir,
               std::vector<std::string>& written, std::map<std::string, std::pair<int, int>>& pages,
               std::string& error);

  private:
    bool writeSkeleton(const std::string& path, const Rig& rig, const nlohmann::json& animations,
                       const nlohmann::json& names, std::string& error) const;

    const Looks& looks_;
};

}  // namespace pack
