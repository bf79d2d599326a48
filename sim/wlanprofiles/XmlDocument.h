// A parsed XML document (libxml2), refused unless it is well-formed, namespace-well-formed and
// free of a DTD. The parser never touches the network or external entities and never expands
// entities of its own, so a document cannot reach outside itself or blow up in memory.
#pragma once

#include <memory>
#include <string_view>

struct _xmlDoc;
struct _xmlNode;

namespace sim {

class XmlDocument {
 public:
  // nullptr when the bytes (UTF-8, whatever the declaration says) are not an acceptable document.
  static std::unique_ptr<XmlDocument> parse(std::string_view utf8);
  ~XmlDocument();
  XmlDocument(const XmlDocument&) = delete;
  XmlDocument& operator=(const XmlDocument&) = delete;

  const _xmlNode* root() const;

 private:
  explicit XmlDocument(_xmlDoc* doc) : doc_(doc) {}
  _xmlDoc* doc_;
};

}  // namespace sim
