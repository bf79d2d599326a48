/*
 * Parses UTF-8 bytes into a libxml2 tree and hands it out only if it passes every check. The
 * returned object owns the tree, so nodes reached through root() die with it.
 */
#include "sim/wlanprofiles/XmlDocument.h"

#include <climits>

#include "sim/wlanprofiles/LibXml.h"

namespace sim {

std::unique_ptr<XmlDocument> XmlDocument::parse(std::string_view utf8) {
  const xml::Api& lib = xml::Lib();
  // libxml2 takes the length as an int, so a larger size could not be passed on intact.
  if (utf8.empty() || utf8.size() > static_cast<std::size_t>(INT_MAX)) return nullptr;
  xmlParserCtxtPtr ctxt = lib.newParserCtxt();
  if (!ctxt) return nullptr;
  // NOERROR/NOWARNING keep libxml2 quiet: a refused document is an answer, not an incident.
  const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING |
                      XML_PARSE_IGNORE_ENC | XML_PARSE_NOCDATA;
  xmlDocPtr doc = lib.ctxtReadMemory(ctxt, utf8.data(), static_cast<int>(utf8.size()), nullptr,
                                     "UTF-8", options);
  const bool sound = doc && ctxt->wellFormed && ctxt->nsWellFormed;
  // The well-formedness flags live in the context and must be read before this call; the tree
  // outlives it.
  lib.freeParserCtxt(ctxt);
  if (!sound || doc->intSubset || doc->extSubset || !lib.docGetRootElement(doc)) {
    if (doc) lib.freeDoc(doc);
    return nullptr;
  }
  return std::unique_ptr<XmlDocument>(new XmlDocument(doc));
}

XmlDocument::~XmlDocument() { xml::Lib().freeDoc(doc_); }

const _xmlNode* XmlDocument::root() const { return xml::Lib().docGetRootElement(doc_); }

}  // namespace sim
