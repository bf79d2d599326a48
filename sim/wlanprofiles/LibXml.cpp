/*
 * Maps libxml2 at run time with dlopen and gathers the entry points its callers use in one table.
 * The first call to Lib runs Load, which binds each symbol by name, starts the parser and returns
 * the table; later calls get that same table.
 */
#include "sim/wlanprofiles/LibXml.h"

#include <dlfcn.h>

#include <stdexcept>
#include <string>

namespace sim::xml {
namespace {

constexpr char kLibrary[] = "libxml2.so.2";

template <class F>
void Bind(void* library, const char* name, F& into) {
  void* symbol = ::dlsym(library, name);
  // A missing symbol stops the load here, so no caller meets a table with a null entry.
  if (!symbol) throw std::runtime_error(std::string(kLibrary) + " has no " + name);
  into = reinterpret_cast<F>(symbol);
}

Api Load() {
  void* library = ::dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* why = ::dlerror();
    throw std::runtime_error(std::string("the XML parser cannot be loaded: ") + (why ? why : kLibrary));
  }
  Api api{};
  Bind(library, "xmlInitParser", api.initParser);
  Bind(library, "xmlNewParserCtxt", api.newParserCtxt);
  Bind(library, "xmlFreeParserCtxt", api.freeParserCtxt);
  Bind(library, "xmlCtxtReadMemory", api.ctxtReadMemory);
  Bind(library, "xmlReadMemory", api.readMemory);
  Bind(library, "xmlFreeDoc", api.freeDoc);
  Bind(library, "xmlDocGetRootElement", api.docGetRootElement);
  Bind(library, "xmlDocDumpMemoryEnc", api.docDumpMemoryEnc);
  Bind(library, "xmlNodeGetContent", api.nodeGetContent);
  Bind(library, "xmlNodeSetContent", api.nodeSetContent);
  Bind(library, "xmlNodeAddContent", api.nodeAddContent);
  Bind(library, "xmlStrEqual", api.strEqual);
  xmlFreeFunc* deallocator = nullptr;  // a variable of the library, not a function
  Bind(library, "xmlFree", deallocator);
  // dlsym gave the address of the variable, so this copies the function pointer it holds now; a
  // later change to xmlFree is not seen.
  api.free = *deallocator;
  api.initParser();
  return api;  // the library stays mapped for the rest of the process
}

}  // namespace

const Api& Lib() {
  // When Load throws, the static stays uninitialised and the next call tries again.
  static const Api api = Load();
  return api;
}

}  // namespace sim::xml
