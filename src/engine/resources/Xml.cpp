/*
 * Turns XML text into a tree of XmlElement that owns its strings, so nothing in it points into the
 * pugixml document once Parse returns. Parse loads the buffer, then Convert copies elements
 * recursively from the root down. One Lines cursor serves the whole walk, turning pugixml's byte
 * offsets into line numbers.
 */
#include "engine/resources/Xml.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <pugixml.hpp>

namespace mimbelu {
namespace {

// Byte offsets to line numbers. Elements are visited in document order, so a cursor that only
// moves forward counts every line break once.
class Lines {
public:
  explicit Lines(std::string_view text) : text_(text) {}
  int At(ptrdiff_t offset) {
    if (offset < 0) return 0;
    const size_t to = std::min(static_cast<size_t>(offset), text_.size());
    if (to < at_) {  // an offset behind the cursor (not expected): count from the start
      at_ = 0;
      line_ = 1;
    }
    while (at_ < to) {
      const void* nl = std::memchr(text_.data() + at_, '\n', to - at_);
      if (!nl) {
        at_ = to;
        break;
      }
      ++line_;
      at_ = static_cast<size_t>(static_cast<const char*>(nl) - text_.data()) + 1;
    }
    return line_;
  }

private:
  std::string_view text_;
  size_t at_ = 0;
  int line_ = 1;
};

void Convert(const pugi::xml_node& node, XmlElement& out, Lines& lines) {
  out.name = node.name();
  // Taken before the children are converted, so offsets reach the cursor in rising order.
  out.line = lines.At(node.offset_debug());
  size_t attributes = 0, elements = 0;
  for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) ++attributes;
  for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) elements += c.type() == pugi::node_element;
  out.attributes.reserve(attributes);
  for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
    out.attributes.emplace_back(a.name(), a.value());
  out.text = node.text().get();
  out.children.reserve(elements);
  for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element) Convert(c, out.children.emplace_back(), lines);
}

}  // namespace

const std::string* XmlElement::Attribute(std::string_view attribute) const {
  for (const auto& [n, v] : attributes)
    if (n == attribute) return &v;
  return nullptr;
}

bool XmlElement::Parse(std::string_view xml, XmlElement& root, std::string& error) {
  root = {};
  pugi::xml_document doc;
  // Naming UTF-8 keeps pugixml from detecting another encoding and converting the text, which
  // would make its offsets disagree with `xml`.
  const pugi::xml_parse_result result =
      doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
  Lines lines(xml);
  if (!result) {
    std::string why = result.description();
    if (!why.empty()) why[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(why[0])));
    error = std::to_string(std::max(1, lines.At(result.offset))) + ": " + why;
    return false;
  }
  const pugi::xml_node top = doc.document_element();
  if (!top) {
    error = "1: no element";
    return false;
  }
  Convert(top, root, lines);
  return true;
}

}  // namespace mimbelu
