// The `nodes` command's key=value filters: a node is listed when it matches all of them.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace eng {
class Node;
}

namespace glimmora {

class NodeFilter {
  public:
    // Reads "class=Sprite", "texture=a.png", "text=Play", "tag=3", "shown=true",
    // "layer=Hall". Returns why a word is refused, or an empty string.
    std::string parse(const std::vector<std::string>& words);
    // layer: the scene-layer class the node belongs to (see forEachNode).
    bool matches(const eng::Node& node, const std::string& layer) const;

  private:
    std::vector<std::string> classes_, textures_, texts_, layers_;
    std::vector<int> tags_;
    std::optional<bool> shown_;
    bool impossible_ = false;  // two different shown= values
};

}  // namespace glimmora
