#include "platform/res/ScopedTestTable.h"

namespace res {

ScopedTestTable::ScopedTestTable(std::string_view script, const ScriptSources& sources) {
  m_ok = ParseScript(script, m_table, &m_error, sources);
  // Installed even when the text has an error, so a test sees the table it asked for (partly
  // filled) rather than silently the program's.
  ResourceTable::setForTesting(&m_table);
}

ScopedTestTable::~ScopedTestTable() { ResourceTable::setForTesting(nullptr); }

}  // namespace res
