// For tests: a table parsed from script text that ResourceTable::get() returns while this
// object lives; the program's table comes back when it is destroyed.
#pragma once

#include <string>
#include <string_view>

#include "platform/res/ResourceModel.h"
#include "platform/res/ScriptParser.h"

namespace res {

class ScopedTestTable {
 public:
  explicit ScopedTestTable(std::string_view script, const ScriptSources& sources = {});
  ~ScopedTestTable();
  ScopedTestTable(const ScopedTestTable&) = delete;
  ScopedTestTable& operator=(const ScopedTestTable&) = delete;

  bool ok() const { return m_ok; }
  const std::string& error() const { return m_error; }  // "script(line): message" when !ok()
  ResourceTable& table() { return m_table; }

 private:
  ResourceTable m_table;
  std::string m_error;
  bool m_ok = false;
};

}  // namespace res
