#include "sim/wlanprofiles/XmlDocument.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <climits>
#include <mutex>

namespace sim {
namespace {

void initOnce() {
  static std::once_flag once;
  std::call_once(once, [] { xmlInitParser(); });
}

}  // namespace

std::unique_ptr<XmlDocument> XmlDocument::parse(std::string_view utf8) {
  initOnce();
  if (utf8.empty() || utf8.size() > static_cast<std::size_t>(INT_MAX)) return nullptr;
  xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
  if (!ctxt) return nullptr;
  // NOERROR/NOWARNING keep libxml2 quiet: a refused document is an answer, not an incident.
  const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING |
                      XML_PARSE_IGNORE_ENC | XML_PARSE_NOCDATA;
  xmlDocPtr doc = xmlCtxtReadMemory(ctxt, utf8.data(), static_cast<int>(utf8.size()), nullptr,
                                    "UTF-8", options);
  const bool sound = doc && ctxt->wellFormed && ctxt->nsWellFormed;
  xmlFreeParserCtxt(ctxt);
  if (!sound || doc->intSubset || doc->extSubset || !xmlDocGetRootElement(doc)) {
    if (doc) xmlFreeDoc(doc);
    return nullptr;
  }
  return std::unique_ptr<XmlDocument>(new XmlDocument(doc));
}

XmlDocument::~XmlDocument() { xmlFreeDoc(doc_); }

const _xmlNode* XmlDocument::root() const { return xmlDocGetRootElement(doc_); }

}  // namespace sim
