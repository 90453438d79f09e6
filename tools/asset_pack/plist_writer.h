// Writes Apple XML property lists (a top-level <dict>) with pugixml.
#pragma once

#include <pugixml.hpp>
#include <string>
#include <vector>

namespace pack {

// Owns the XML document. The node from root() points into it, so it must not be used after the
// writer is gone. The add functions are static because they work on any dict node, nested ones
// included.
class PlistWriter {
  public:
    PlistWriter();
    pugi::xml_node root() { return dict_; }

    static void addReal(pugi::xml_node dict, const std::string& key, double value);
    static void addInteger(pugi::xml_node dict, const std::string& key, long long value);
    static void addString(pugi::xml_node dict, const std::string& key, const std::string& value);
    static void addStrings(pugi::xml_node dict, const std::string& key,
                           const std::vector<std::string>& values);

    bool save(const std::string& path) const;

  private:
    pugi::xml_document doc_;
    pugi::xml_node dict_;
};

}  // namespace pack
