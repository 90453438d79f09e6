// Layer class name -> scene factory ("Hall" -> Hall::scene), so tools can open any scene.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/layer.h"

namespace glimmora {

using SceneFactory = std::function<eng::ScenePtr()>;
// Null when the class is unknown.
SceneFactory sceneFactory(const std::string& layerClass);
std::vector<std::string> sceneClasses();

}  // namespace glimmora
