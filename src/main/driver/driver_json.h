// The driver's JSON forms: answers, numbers, node objects, the store, the globals, the layers'
// game fields and the event log.
#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace eng {
class EventLog;
class Node;
class SettingsStore;
}  // namespace eng

namespace glimmora {

nlohmann::json success();
nlohmann::json failure(const std::string& why);
// One line of output: compact, invalid UTF-8 replaced rather than refused.
std::string answerLine(const nlohmann::json& answer);

// The shortest decimal that reads back as the same float (0.1f -> 0.1); null if not finite.
nlohmann::json number(float v);

// A node object; children (in drawing order) only when withChildren. Node ids are reported
// relative to idBase (the driver's first id), so that runs in one process number alike.
nlohmann::json nodeJson(const eng::Node& node, bool withChildren, uint64_t idBase);
// The scene-layer class a node belongs to: its nearest game layer, itself included (plain
// layers and menus do not count); empty above the first one.
using NodeVisitor = std::function<void(const eng::Node& node, const std::string& layer)>;
// Visits root and its subtree in drawing order, parents first.
void forEachNode(const eng::Node& root, const NodeVisitor& visit);

nlohmann::json globalsJson();
nlohmann::json storeJson(const eng::SettingsStore& store);
// The inspectable layers under root, by class ("Hall"); a second one of a class is "Hall#2".
// Node lists in their fields give node ids relative to idBase.
nlohmann::json layersJson(const eng::Node& root, uint64_t idBase);
// sounds, java, log, boxes, notifications: the events with t >= since.
nlohmann::json logJson(const eng::EventLog& events, double since);

}  // namespace glimmora
