// The XML parser is mapped the first time a profile document is read, not when the program
// starts: a process that has parsed nothing has no trace of it in its address space.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "sim/wlanprofiles/XmlDocument.h"

namespace {

bool ParserMapped() {
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);) {
    if (line.find("libxml2.so") != std::string::npos) return true;
  }
  return false;
}

TEST(ParserLoadTest, TheParserIsMappedOnlyWhenTheFirstDocumentIsRead) {
  // In a freshly started child (the threadsafe style runs the test program again), so that no
  // earlier test of this program has parsed anything yet.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        if (ParserMapped()) std::_Exit(1);
        auto doc = sim::XmlDocument::parse("<WLANProfile><name>Home</name></WLANProfile>");
        if (!doc || !doc->root()) std::_Exit(2);
        if (!ParserMapped()) std::_Exit(3);
        // A refused document goes through the same parser, already there.
        if (sim::XmlDocument::parse("<unclosed>")) std::_Exit(4);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
