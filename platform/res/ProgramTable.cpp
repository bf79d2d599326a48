// The program's own table: loaded once from the rows the resource compiler wrote.
#include <atomic>
#include <cstdio>

#include "platform/res/CompiledRows.h"
#include "platform/res/ResourceModel.h"

namespace res {

namespace {

std::atomic<const ResourceTable*> g_testTable{nullptr};

const ResourceTable& ProgramTable() {
  static const ResourceTable table = [] {
    ResourceTable t;
    if (!compiled::Load(compiled::ProgramRows(), t)) {
      // The rows are generated and checked at build time; this only guards a broken build.
      std::fprintf(stderr, "resources: the compiled table is inconsistent\n");
    }
    return t;
  }();
  return table;
}

}  // namespace

const ResourceTable& ResourceTable::get() {
  if (const ResourceTable* test = g_testTable.load(std::memory_order_acquire)) return *test;
  return ProgramTable();
}

void ResourceTable::setForTesting(const ResourceTable* table) {
  g_testTable.store(table, std::memory_order_release);
}

}  // namespace res
