#include "engine/resources/Xml.h"

#include <algorithm>
#include <cctype>
#include <pugixml.hpp>

namespace mimbelu {
namespace {

// Byte offsets to line numbers: the offsets of every line break, searched.
class Lines {
public:
  explicit Lines(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i)
      if (text[i] == '\n') breaks_.push_back(static_cast<ptrdiff_t>(i));
  }
  int At(ptrdiff_t offset) const {
    if (offset < 0) return 0;
    return static_cast<int>(std::upper_bound(breaks_.begin(), breaks_.end(), offset - 1) - breaks_.begin()) + 1;
  }

private:
  std::vector<ptrdiff_t> breaks_;
};

void Convert(const pugi::xml_node& node, XmlElement& out, const Lines& lines) {
  out.name = node.name();
  out.line = lines.At(node.offset_debug());
  for (const pugi::xml_attribute& a : node.attributes()) out.attributes.emplace_back(a.name(), a.value());
  out.text = node.text().get();
  for (const pugi::xml_node& child : node.children()) {
    if (child.type() != pugi::node_element) continue;
    Convert(child, out.children.emplace_back(), lines);
  }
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
  const pugi::xml_parse_result result =
      doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
  const Lines lines(xml);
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
