// Writes a ResourceTable as C++ source: the rows of platform/res/CompiledRows.h and the
// accessor function that hands them to the loader.
#pragma once

#include <ostream>
#include <string>

#include "platform/res/ResourceModel.h"

namespace rc {

class TableWriter {
 public:
  TableWriter(std::string sourceName, std::string function)
      : m_sourceName(std::move(sourceName)), m_function(std::move(function)) {}
  void write(const res::ResourceTable& table, std::ostream& out) const;

  // A C++ string literal of bytes (octal escapes for anything that is not plain text).
  static std::string Literal(const std::string& bytes);

 private:
  std::string m_sourceName;
  std::string m_function;  // the generated accessor, res::compiled::<m_function>()
};

}  // namespace rc
