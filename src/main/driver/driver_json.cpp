// Node objects and the other JSON pieces of the driver's answers. Positions, sizes and boxes
// are design units; world values go through the whole ancestor chain.
#include "main/driver/driver_json.h"

#include <cmath>
#include <cstring>
#include <variant>

#include "app/globals_registry.h"
#include "main/driver/json_field_inspector.h"
#include "platform/core/label.h"
#include "platform/core/layer.h"
#include "platform/core/menu.h"
#include "platform/core/progress_timer.h"
#include "platform/core/sprite.h"
#include "platform/data/number_text.h"
#include "platform/director/transition.h"
#include "platform/services/event_log.h"
#include "platform/skeleton/skeleton_node.h"
#include "platform/store/settings_store.h"

namespace glimmora {

using nlohmann::json;

// The base of most successful answers; handlers add their own fields, such as "nodes" or "files",
// to the object it returns.
json success() {
    return json{{"ok", true}};
}

// Carries only the verdict and the reason, so a reader can test "ok" first and expect "error"
// exactly when it is false.
json failure(const std::string& why) {
    return json{{"ok", false}, {"error", why}};
}

// Line breaks inside strings are escaped by the dump, so even a label with several lines stays on
// one output line. The library's default handler would throw on malformed UTF-8, which text and
// file names from outside may contain.
std::string answerLine(const json& answer) {
    return answer.dump(-1, ' ', false, json::error_handler_t::replace);
}

json number(float v) {
    // JSON has no NaN or infinity. Null keeps such a value apart from a real 0.
    if (!std::isfinite(v)) return nullptr;
    // The float's shortest text read as a double: 0.1f answers 0.1, not 0.10000000149.
    return eng::parseDouble(eng::formatFloat(v)).value_or(0.0);
}

namespace {

// Each half goes through number() separately, so one can be null while the other still holds its
// value.
json pair(float a, float b) {
    return json::array({number(a), number(b)});
}

json textureOf(const eng::TexturePtr& t) {
    return t ? json(t->name) : json();
}

// The class name is compared exactly: a subclass with a name of its own counts, while the plain
// "Layer" does not. Menus are excluded explicitly because they also cast to Layer.
bool isGameLayer(const eng::Node& node) {
    return eng::nodeCast<eng::Layer>(&node) && !eng::nodeCast<eng::Menu>(&node) &&
           std::strcmp(node.className(), "Layer") != 0;
}

// The layer name is handed down the recursion. With a Hall layer holding a menu and its items, all
// of them report "Hall"; a game layer nested inside replaces the name for its own subtree only,
// and Hall's other children keep "Hall".
void visit(const eng::Node& node, const std::string& inherited, const NodeVisitor& fn) {
    const std::string layer = isGameLayer(node) ? std::string(node.className()) : inherited;
    fn(node, layer);
    for (const eng::NodePtr& child : node.getChildren()) visit(*child, layer, fn);
}

// The node's bounding box (the one hit tests use, in its parent's space) carried into world
// space through the parent's chain.
json worldBox(const eng::Node& node) {
    // This box already includes the node's own position and scale, so only the parent's transform
    // is applied; the node's own would count them twice. Without a parent the box is taken as
    // world space as it is.
    eng::Rect box = node.getBoundingBox();
    if (const eng::Node* parent = node.getParent())
        box = parent->nodeToWorldTransform().applyToRect(box);
    return json::array({number(box.origin.x), number(box.origin.y), number(box.size.width),
                        number(box.size.height)});
}

// Adds the fields that depend on what the node is. The separate ifs are independent, so a node
// collects the fields of every kind it casts to, while within an else-if chain the first match
// wins.
void addKindFields(const eng::Node& node, json& o, bool withChildren, uint64_t idBase) {
    json texture;
    if (auto* sprite = eng::nodeCast<eng::Sprite>(&node)) {
        texture = textureOf(sprite->getTexture());
    } else if (auto* image = eng::nodeCast<eng::MenuItemImage>(&node)) {
        texture = textureOf(image->currentTexture());
    } else if (auto* bar = eng::nodeCast<eng::ProgressTimer>(&node)) {
        // A progress timer may have no sprite, and its texture then stays null while the
        // percentage is still reported.
        if (bar->getSprite()) texture = textureOf(bar->getSprite()->getTexture());
        o["percent"] = number(bar->getPercentage());
    }
    // Written for every node, null where there is no texture, so readers need not test whether the
    // key exists.
    o["texture"] = std::move(texture);

    if (auto* label = eng::nodeCast<eng::Label>(&node)) {
        o["text"] = label->getString();
        o["font"] = label->getFontName();
        o["fontSize"] = number(label->getFontSize());
        o["drawnText"] = label->getShownString();
        o["outline"] = number(label->getOutlineWidth());
    }
    if (auto* item = eng::nodeCast<eng::MenuItem>(&node)) {
        o["enabled"] = item->isEnabled();
        o["selected"] = item->isSelected();
    }
    // Menu has to be tested before Layer, since a menu is a layer too: it reports "enabled" and
    // not the three input flags.
    if (auto* menu = eng::nodeCast<eng::Menu>(&node)) {
        o["enabled"] = menu->isEnabled();
    } else if (auto* layer = eng::nodeCast<eng::Layer>(&node)) {
        o["touch"] = layer->isTouchEnabled();
        o["keypad"] = layer->isKeypadEnabled();
        o["accelerometer"] = layer->isAccelerometerEnabled();
    }
    if (auto* scene = eng::nodeCast<eng::Scene>(&node)) {
        o["layerClass"] = scene->layerClassName();
    }
    if (auto* fade = eng::nodeCast<eng::TransitionFade>(&node)) {
        o["duration"] = number(fade->duration());
        o["progress"] = number(fade->progress());
        // Both scenes are complete trees built by nodeJson, so they are left out of the flat form
        // that `nodes` asks for.
        if (withChildren) {
            o["incoming"] = fade->inScene() ? nodeJson(*fade->inScene(), true, idBase) : json();
            o["outgoing"] = fade->outScene() ? nodeJson(*fade->outScene(), true, idBase) : json();
        }
    }
    if (auto* skeleton = eng::nodeCast<eng::SkeletonNode>(&node)) {
        o["skeleton"] = {{"loaded", !skeleton->isEmpty()},
                         {"file", skeleton->getJsonFile()},
                         {"atlas", skeleton->getAtlasFile()},
                         {"animations", skeleton->getAnimationNames()}};
        const std::string playing = skeleton->getCurrentAnimationName(0);
        // Track 0 on its own, for readers who care only about the main animation; an empty name
        // becomes null.
        o["animation"] = playing.empty() ? json() : json(playing);
        json tracks = json::array();
        for (int t = 0; t < skeleton->getTrackCount(); ++t) {
            const std::string name = skeleton->getCurrentAnimationName(t);
            // Idle tracks are kept as null so that the array index remains the track number: with
            // tracks 0 and 2 playing, the result has the form ["walk", null, "blink"].
            tracks.push_back(name.empty() ? json() : json(name));
        }
        o["tracks"] = tracks;
    }
}

}  // namespace

// The walk starts with an empty layer name, which nodes keep until the first game layer is met.
void forEachNode(const eng::Node& root, const NodeVisitor& fn) {
    visit(root, std::string(), fn);
}

json nodeJson(const eng::Node& node, bool withChildren, uint64_t idBase) {
    json o;
    // The subtraction is unsigned, so idBase must not be greater than the id: with base 100, id
    // 103 gives 3, but id 99 would wrap to a huge number.
    o["id"] = node.id() - idBase;
    o["class"] = node.className();
    o["tag"] = node.getTag();
    o["z"] = node.getZOrder();
    o["pos"] = pair(node.getPositionX(), node.getPositionY());
    // The anchor point in world space, whereas "pos" is relative to the parent. The two can differ
    // for a node deep in the tree.
    const eng::Vec2 world = node.convertToWorldSpace(node.getAnchorPointInPoints());
    o["world"] = pair(world.x, world.y);
    o["anchor"] = pair(node.getAnchorPoint().x, node.getAnchorPoint().y);
    o["size"] = pair(node.getContentSize().width, node.getContentSize().height);
    o["scale"] = pair(node.getScaleX(), node.getScaleY());
    o["rotation"] = number(node.getRotation());
    o["opacity"] = node.getOpacity();
    const eng::Color3B c = node.getColor();
    o["color"] = json::array({c.r, c.g, c.b});
    o["visible"] = node.isVisible();
    o["shown"] = node.isShown();
    o["bbox"] = worldBox(node);
    o["actions"] = node.getNumberOfRunningActions();
    addKindFields(node, o, withChildren, idBase);
    // Without children the key is missing altogether, which differs from the empty array of a
    // childless node in the full form.
    if (withChildren) {
        json children = json::array();
        for (const eng::NodePtr& child : node.getChildren())
            children.push_back(nodeJson(*child, true, idBase));
        o["children"] = std::move(children);
    }
    return o;
}

// Each global's type picks its JSON form at compile time, through the branches of the visitor
// below.
json globalsJson() {
    json out = json::object();
    forEachGlobal([&](const std::string& name, GlobalValue value) {
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                // Floats need a branch of their own: the general one would widen 0.1f to a double
                // and show 0.10000000149.
                if constexpr (std::is_same_v<T, float>) {
                    out[name] = number(v);
                } else if constexpr (std::is_same_v<T, SizeValue>) {
                    out[name] = pair(v.width, v.height);
                } else if constexpr (std::is_same_v<T, const eng::Node*>) {
                    // A node is named by its class only, which keeps its whole subtree out of the
                    // globals; a null pointer gives null.
                    out[name] = v ? json(v->className()) : json();
                } else {
                    out[name] = v;
                }
            },
            value);
    });
    return out;
}

// Floats take the same route through number() as the globals do, and the other types keep their
// own JSON form, so a flag stays true or false and does not become 1 or 0.
json storeJson(const eng::SettingsStore& store) {
    json out = json::object();
    // Not a structured binding: clang 14 (the fuzz build) cannot capture one in a lambda.
    for (const auto& entry : store.values()) {
        const std::string& key = entry.first;
        std::visit(
            [&](const auto& v) {
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, float>) {
                    out[key] = number(v);
                } else {
                    out[key] = v;
                }
            },
            entry.second);
    }
    return out;
}

json layersJson(const eng::Node& root, uint64_t idBase) {
    json out = json::object();
    forEachNode(root, [&](const eng::Node& node, const std::string&) {
        auto* layer = eng::nodeCast<eng::Layer>(&node);
        if (!layer) return;
        // A new inspector for each layer, so that the fields of one do not run into the next.
        JsonFieldInspector inspector(idBase);
        // A layer that returns false has nothing to show and takes no key, so it does not use up a
        // number either.
        if (!layer->inspectFields(inspector)) return;
        std::string key = node.className();
        // Tries suffixes until one is free: three Hall layers become "Hall", "Hall#2" and "Hall#3"
        // in the order visited, so a number can shift when the tree changes.
        for (int n = 2; out.contains(key); ++n)
            key = std::string(node.className()) + "#" + std::to_string(n);
        out[key] = inspector.fields();
    });
    return out;
}

// Filters each kind of event separately and keeps its recorded order. The order between kinds can
// only be told from "t". All five arrays are present even when empty.
json logJson(const eng::EventLog& events, double since) {
    json sounds = json::array(), java = json::array(), log = json::array(), boxes = json::array(),
         notes = json::array();
    for (const eng::SoundEvent& e : events.sounds) {
        if (e.t < since) continue;
        sounds.push_back({{"t", e.t},
                          {"op", e.op},
                          {"file", e.file},
                          {"played", e.played},
                          {"loop", e.loop},
                          {"id", e.id},
                          {"volume", number(e.volume)}});
    }
    for (const eng::JavaCallEvent& e : events.java) {
        if (e.t < since) continue;
        // The argument is optional: null means the call had none, which stays distinct from an
        // empty string.
        java.push_back({{"t", e.t},
                        {"class", e.cls},
                        {"method", e.method},
                        {"signature", e.signature},
                        {"arg", e.arg ? json(*e.arg) : json()}});
    }
    for (const eng::LogEvent& e : events.logs) {
        if (e.t >= since) log.push_back({{"t", e.t}, {"text", e.text}});
    }
    for (const eng::BoxEvent& e : events.boxes) {
        if (e.t >= since) boxes.push_back({{"t", e.t}, {"text", e.text}, {"title", e.title}});
    }
    for (const eng::NotificationEvent& e : events.notifications) {
        if (e.t >= since) notes.push_back({{"t", e.t}, {"name", e.name}});
    }
    return json{{"sounds", std::move(sounds)},
                {"java", std::move(java)},
                {"log", std::move(log)},
                {"boxes", std::move(boxes)},
                {"notifications", std::move(notes)}};
}

}  // namespace glimmora
