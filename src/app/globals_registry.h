// Name -> game global table, for tools (the driver's "state" and "global" commands) and for
// resetting every global to its initial value between runs in one process.
#pragma once

#include <functional>
#include <string>
#include <variant>

namespace eng {
class Node;
}

namespace glimmora {

// A global's current value: ints, bools, floats, a size (w, h), or a layer pointer (null or
// the node it points at).
struct SizeValue {
    float width, height;
};
using GlobalValue = std::variant<int, bool, float, SizeValue, const eng::Node*>;

// Visits every global in table order.
void forEachGlobal(const std::function<void(const std::string& name, GlobalValue v)>& fn);
// Sets an int, bool or float global from text ("3", "true", "0.5"). False when the name is
// unknown, the global is not of a settable kind, or the text does not parse.
bool setGlobalByName(const std::string& name, const std::string& value);
// Every global back to its initial value.
void resetGlobals();

}  // namespace glimmora
