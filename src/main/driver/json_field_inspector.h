// Collects a layer's game fields (FieldInspector) into a JSON object, for the driver's
// "layers" state.
#pragma once

#include <nlohmann/json.hpp>

#include "platform/inspect/inspector.h"

namespace glimmora {

// The layer drives the collection: layersJson hands an inspector to inspectFields, which calls
// field() with a name and value, and the result is read from fields() afterwards.
class JsonFieldInspector : public eng::FieldInspector {
  public:
    using eng::FieldInspector::field;
    void field(const std::string& name, int v) override;
    void field(const std::string& name, bool v) override;
    void field(const std::string& name, float v) override;
    void field(const std::string& name, const std::string& v) override;
    void field(const std::string& name, const eng::Node* v) override;
    void field(const std::string& name, const std::vector<int>& v) override;
    void field(const std::string& name, const std::vector<float>& v) override;
    void field(const std::string& name, const std::vector<bool>& v) override;

    // The reference is valid only while the inspector lives, so layersJson copies the object into
    // its result.
    const nlohmann::json& fields() const { return fields_; }

  private:
    // Starts as an object, so a layer that reports no fields shows as {} and not null.
    nlohmann::json fields_ = nlohmann::json::object();
};

}  // namespace glimmora
