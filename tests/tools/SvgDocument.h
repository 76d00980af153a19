#pragma once
// A strict little XML reader for checking our SVG art without a rendering library: it accepts
// only well-formed documents and keeps every element's name and attributes in document order.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hmtest {

struct XmlElement {
    std::string name;
    std::map<std::string, std::string> attributes;
    int depth = 0; // 0 for the root
};

struct XmlDocument {
    std::vector<XmlElement> elements; // the root first, then the rest in document order
};

// nullopt with `error` set when the text is not well-formed XML with exactly one root.
std::optional<XmlDocument> ParseXml(std::string_view text, std::string& error);

} // namespace hmtest
