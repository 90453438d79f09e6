// The `state` answer: clock, scene flow, globals, store, the layers' game fields and the tree.
#include <nlohmann/json.hpp>

#include "main/driver/driver.h"
#include "main/driver/driver_json.h"
#include "platform/director/transition.h"
#include "platform/engine.h"

namespace glimmora {

nlohmann::json Driver::state() const {
    using nlohmann::json;
    eng::Director& director = engine_->director();
    json s;
    s["time"] = director.getTotalTime();
    s["frame"] = director.getTotalFrames();
    // The scene the game is in: a transition's incoming scene while one runs.
    eng::Scene* current = director.getCurrentScene();
    s["running"] = current ? json(current->layerClassName()) : json();
    json stack = json::array();
    for (const eng::ScenePtr& scene : director.getSceneStack())
        stack.push_back(scene ? json(scene->layerClassName()) : json());
    s["stack"] = std::move(stack);
    s["transition"] = director.isInTransition();
    s["globals"] = globalsJson();
    s["store"] = storeJson(engine_->store());
    s["layers"] = current ? layersJson(*current, idBase_) : json::object();
    // The scene on stage; a transition node carries its incoming and outgoing scenes.
    eng::Scene* onStage = director.getRunningScene();
    s["tree"] = onStage ? nodeJson(*onStage, true, idBase_) : json();
    return s;
}

}  // namespace glimmora
