// A small strict reader of the XML that map editors write: an optional declaration, then one
// element tree of elements, attributes and character data, with the five named entities and
// character references. Everything else XML allows (comments, processing instructions, CDATA,
// document types, other entities) is refused with the line it stands on, so that a file is read
// either exactly as it was meant or not at all.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct XmlNode {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<XmlNode> children;
    std::string text;   // the character data directly inside, joined
    int line = 0;       // where the start tag stands

    // The value of attribute `key`, or null when it has none.
    const std::string *Attribute(const std::string &key) const;
};

// Parses `text` into `root`. False with "SOURCE: line N: what is wrong" in `error`.
bool XML_Parse(const std::string &text, const std::string &source, XmlNode &root, std::string &error);

// `text` with &, <, > and " written as entities, for an attribute value or character data.
std::string XML_Escape(const std::string &text);
