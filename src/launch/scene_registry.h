// Layer class name -> scene factory ("Hall" -> a new hall), so tools can open any scene; defined
// with the scene factories (scene_factories.cpp).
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
