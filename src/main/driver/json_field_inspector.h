// Collects a layer's game fields (FieldInspector) into a JSON object, for the driver's
// "layers" state.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>

#include "platform/inspect/inspector.h"

namespace glimmora {

class JsonFieldInspector : public eng::FieldInspector {
  public:
    // Node lists are written as node ids relative to idBase, as node objects give them.
    explicit JsonFieldInspector(uint64_t idBase = 0) : idBase_(idBase) {}
    using eng::FieldInspector::field;
    void field(const std::string& name, int v) override;
    void field(const std::string& name, bool v) override;
    void field(const std::string& name, float v) override;
    void field(const std::string& name, const std::string& v) override;
    void field(const std::string& name, const eng::Node* v) override;
    void field(const std::string& name, const std::vector<int>& v) override;
    void field(const std::string& name, const std::vector<float>& v) override;
    void field(const std::string& name, const std::vector<bool>& v) override;
    void field(const std::string& name, const std::vector<eng::Vec2>& v) override;
    void field(const std::string& name, const std::vector<const eng::Node*>& v) override;

    // The reference is valid only while the inspector lives, so layersJson copies the object into
    // its result.
    const nlohmann::json& fields() const { return fields_; }

  private:
    uint64_t idBase_;
    // Starts as an object, so a layer that reports no fields shows as {} and not null.
    nlohmann::json fields_ = nlohmann::json::object();
};

}  // namespace glimmora
