// Layer fields as JSON: floats in their shortest exact form, node pointers by class, node
// lists by id.
#include "main/driver/json_field_inspector.h"

#include "main/driver/driver_json.h"
#include "platform/core/node.h"

namespace glimmora {

void JsonFieldInspector::field(const std::string& name, int v) {
    // Assigning through operator[] adds the key or replaces its value, so a name reported twice
    // keeps only the last one.
    fields_[name] = v;
}
void JsonFieldInspector::field(const std::string& name, bool v) {
    fields_[name] = v;
}
void JsonFieldInspector::field(const std::string& name, float v) {
    // JSON holds its reals as doubles, so storing the float directly would widen it and print 0.1f
    // as 0.10000000149011612; number() is called first for that reason.
    fields_[name] = number(v);
}
void JsonFieldInspector::field(const std::string& name, const std::string& v) {
    fields_[name] = v;
}
void JsonFieldInspector::field(const std::string& name, const eng::Node* v) {
    // A null pointer still writes its key, with JSON null as the value.
    fields_[name] = v ? nlohmann::json(v->className()) : nlohmann::json();
}
void JsonFieldInspector::field(const std::string& name, const std::vector<int>& v) {
    fields_[name] = v;
}
void JsonFieldInspector::field(const std::string& name, const std::vector<float>& v) {
    // Starting from array() makes an empty vector come out as [] and not as null.
    nlohmann::json list = nlohmann::json::array();
    for (float f : v) list.push_back(number(f));
    fields_[name] = std::move(list);
}
void JsonFieldInspector::field(const std::string& name, const std::vector<bool>& v) {
    nlohmann::json list = nlohmann::json::array();
    for (bool b : v) list.push_back(b);
    fields_[name] = std::move(list);
}

void JsonFieldInspector::field(const std::string& name, const std::vector<eng::Vec2>& v) {
    nlohmann::json list = nlohmann::json::array();
    // A braced pair of numbers is pushed as a nested array, so the single point (1.5, 2.5) gives
    // [[1.5,2.5]].
    for (eng::Vec2 p : v) list.push_back({number(p.x), number(p.y)});
    fields_[name] = std::move(list);
}
void JsonFieldInspector::field(const std::string& name, const std::vector<const eng::Node*>& v) {
    nlohmann::json list = nlohmann::json::array();
    // Null entries stay in the list as null, which keeps positions aligned with the vector. With
    // idBase_ 100, id 105 is written as 5; the subtraction is unsigned, so ids must not lie below
    // the base.
    for (const eng::Node* n : v)
        list.push_back(n ? nlohmann::json(n->id() - idBase_) : nlohmann::json());
    fields_[name] = std::move(list);
}

}  // namespace glimmora
