#pragma once
// A read-only XML tree, for authored files in XML (the language files). The parser (pugixml)
// stays inside the engine; callers see elements, attributes, text and line numbers.
//
//   XmlElement root;
//   std::string error;
//   if (!XmlElement::Parse(asset->text, root, error)) Log::Error("lang/en.xml:" + error);
//   for (const XmlElement& e : root.children)
//     if (const std::string* key = e.Attribute("key")) use(*key, e.text, e.line);
//
// Entities are decoded; comments, processing instructions and the declaration are dropped;
// whitespace-only text between elements is not kept.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mimbelu {

struct XmlElement {
  std::string name;
  std::vector<std::pair<std::string, std::string>> attributes;  // in document order
  std::string text;  // the element's first run of text (or CDATA), decoded
  int line = 0;      // where its start tag begins, from 1
  std::vector<XmlElement> children;  // child elements, in order

  // The value of an attribute; null when the element has none of that name.
  const std::string* Attribute(std::string_view attribute) const;

  // Parses a whole document into its root element. False when the text is not well-formed
  // XML (or has no element), with "<line>: <why>" in `error`, e.g. "12: start-end tags mismatch".
  static bool Parse(std::string_view xml, XmlElement& root, std::string& error);
};

}  // namespace mimbelu
