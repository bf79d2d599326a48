// The XML parser, mapped the first time the service reads or writes a profile document. The
// profile store is the only part of the machine that speaks XML, and the parser brings a
// Unicode library and a compressor with it: a program that never touches a profile document
// does not map them at start.
#pragma once

#include <libxml/parser.h>
#include <libxml/tree.h>

namespace sim::xml {

struct Api {
  decltype(&::xmlInitParser) initParser;
  decltype(&::xmlNewParserCtxt) newParserCtxt;
  decltype(&::xmlFreeParserCtxt) freeParserCtxt;
  decltype(&::xmlCtxtReadMemory) ctxtReadMemory;
  decltype(&::xmlReadMemory) readMemory;
  decltype(&::xmlFreeDoc) freeDoc;
  decltype(&::xmlDocGetRootElement) docGetRootElement;
  decltype(&::xmlDocDumpMemoryEnc) docDumpMemoryEnc;
  decltype(&::xmlNodeGetContent) nodeGetContent;
  decltype(&::xmlNodeSetContent) nodeSetContent;
  decltype(&::xmlNodeAddContent) nodeAddContent;
  decltype(&::xmlStrEqual) strEqual;
  xmlFreeFunc free;  // the library's deallocator, for what it hands out
};

// The parser's entry points, loaded once (thread-safe); throws std::runtime_error naming the
// library when it cannot be loaded.
const Api& Lib();

}  // namespace sim::xml
