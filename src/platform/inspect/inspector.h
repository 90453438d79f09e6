// A sink for named game fields, so tools can read a layer's state without the engine knowing
// the game. The driver turns it into JSON.
#pragma once

#include <string>
#include <vector>

#include "platform/core/types.h"

namespace eng {

class Node;

class FieldInspector {
  public:
    virtual ~FieldInspector() = default;
    virtual void field(const std::string& name, int v) = 0;
    virtual void field(const std::string& name, bool v) = 0;
    virtual void field(const std::string& name, float v) = 0;
    virtual void field(const std::string& name, const std::string& v) = 0;
    // A pointer-like field: null, or the class of the node it points at.
    virtual void field(const std::string& name, const Node* v) = 0;
    virtual void field(const std::string& name, const std::vector<int>& v) = 0;
    virtual void field(const std::string& name, const std::vector<float>& v) = 0;
    virtual void field(const std::string& name, const std::vector<bool>& v) = 0;
    // Points, as [x, y] pairs.
    virtual void field(const std::string& name, const std::vector<Vec2>& v) = 0;
    // Nodes by identity (null entries allowed), so a tool can find them in the tree.
    virtual void field(const std::string& name, const std::vector<const Node*>& v) = 0;
    void field(const std::string& name, const char* v) { field(name, std::string(v)); }
};

}  // namespace eng
