/*
 * Builds a property list as an XML tree in memory and writes it to disk on save(). The constructor
 * lays down the declaration, the doctype and an empty top-level dict, and the add functions append
 * to whichever dict node they are given. Entries appear in the order of the calls, and repeated
 * keys are not merged.
 */
#include "plist_writer.h"

#include <cmath>
#include <cstdio>

namespace pack {

PlistWriter::PlistWriter() {
    auto decl = doc_.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    doc_.append_child(pugi::node_doctype)
        .set_value(
            "plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
            "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\"");
    auto plist = doc_.append_child("plist");
    plist.append_attribute("version") = "1.0";
    dict_ = plist.append_child("dict");
}

void PlistWriter::addReal(pugi::xml_node dict, const std::string& key, double value) {
    dict.append_child("key").text().set(key.c_str());
    char buf[64];
    // Short, exact-looking numbers: 0.5 rather than 0.50000000000000000.
    std::snprintf(buf, sizeof buf, "%.6g", std::isfinite(value) ? value : 0.0);
    dict.append_child("real").text().set(buf);
}

void PlistWriter::addInteger(pugi::xml_node dict, const std::string& key, long long value) {
    // A dict pairs each key with the element right after it, so the two are appended together.
    dict.append_child("key").text().set(key.c_str());
    dict.append_child("integer").text().set(value);
}

void PlistWriter::addString(pugi::xml_node dict, const std::string& key, const std::string& value) {
    dict.append_child("key").text().set(key.c_str());
    dict.append_child("string").text().set(value.c_str());
}

void PlistWriter::addStrings(pugi::xml_node dict, const std::string& key,
                             const std::vector<std::string>& values) {
    dict.append_child("key").text().set(key.c_str());
    auto array = dict.append_child("array");
    // An empty list still leaves an empty array under its key.
    for (const std::string& v : values) array.append_child("string").text().set(v.c_str());
}

bool PlistWriter::save(const std::string& path) const {
    return doc_.save_file(path.c_str(), "\t", pugi::format_default, pugi::encoding_utf8);
}

}  // namespace pack
