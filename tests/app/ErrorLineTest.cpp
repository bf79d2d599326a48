// What a scenario carries reaches stderr as one printable line: bytes that are not UTF-8,
// control characters of either set, and a megabyte-long member name are escaped and cut.
// A scenario file past the documented bound is refused before it is read.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <fstream>
#include <string>

#include "sim/core/ScenarioLimits.h"
#include "tests/app/RunningProgram.h"
#include "tests/support/TempDir.h"

namespace apptest {
namespace {

// Bytes that a terminal shows as they are: printable ASCII and well-formed UTF-8 of no
// control character (C1 included).
bool Printable(const std::string& line, std::string* why) {
  for (std::size_t i = 0; i < line.size();) {
    const auto b = static_cast<unsigned char>(line[i]);
    if (b >= 0x20 && b < 0x7F) {
      ++i;
      continue;
    }
    std::size_t length = (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    if (length == 0 || i + length > line.size()) {
      *why = "byte " + std::to_string(b) + " at " + std::to_string(i);
      return false;
    }
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(line[i + k]) & 0xC0) != 0x80) {
        *why = "broken sequence at " + std::to_string(i);
        return false;
      }
    }
    if (b == 0xC2 && static_cast<unsigned char>(line[i + 1]) < 0xA0) {
      *why = "C1 control at " + std::to_string(i);
      return false;
    }
    i += length;
  }
  return true;
}

struct BadScenario {
  const char* name;
  std::string text;
  const char* said;  // a part of the line
};

class ScenarioErrorLine : public ::testing::TestWithParam<BadScenario> {};

TEST_P(ScenarioErrorLine, IsOnePrintableLine) {
  const BadScenario& c = GetParam();
  testsupport::TempDir root("skylet-errline");
  ASSERT_FALSE(root.path().empty());
  std::ofstream(root.path() / "scenario.json", std::ios::binary) << c.text;
  const FinishedRun run = RunToEnd(root.path(), {"-s"});
  ASSERT_TRUE(WIFEXITED(run.status)) << run.err.substr(0, 2000);
  EXPECT_EQ(WEXITSTATUS(run.status), 1);
  ASSERT_FALSE(run.err.empty());
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err.substr(0, 2000);
  const std::string line = run.err.substr(0, run.err.size() - 1);
  std::string why;
  EXPECT_TRUE(Printable(line, &why)) << why;
  EXPECT_LT(line.size(), 1500u) << "cut";
  EXPECT_EQ(line.rfind("skylet: ", 0), 0u) << line.substr(0, 200);
  EXPECT_NE(line.find(c.said), std::string::npos) << line.substr(0, 2000);
}

std::string Member(const std::string& name) { return "{\"" + name + "\": 1}"; }

INSTANTIATE_TEST_SUITE_P(
    Scenarios, ScenarioErrorLine,
    ::testing::Values(
        BadScenario{"LoneCsiByte", Member("eth\x9B" "31m"), "scenario.json"},
        BadScenario{"NotUtf8", Member("n\xFF\xFEme"), "scenario.json"},
        BadScenario{"C1ControlCharacter", Member("csi\\u009b31m"), "csi"},
        BadScenario{"EscapeSequence", Member("esc\\u001b[2J"), "esc"},
        BadScenario{"MegabyteName", Member(std::string(1 << 20, 'w')), "bytes cut"}),
    [](const ::testing::TestParamInfo<BadScenario>& info) { return std::string(info.param.name); });

TEST(ScenarioBound, AFileBeyondTheBoundIsRefusedBeforeItIsRead) {
  testsupport::TempDir root("skylet-bound");
  ASSERT_FALSE(root.path().empty());
  {
    // Valid JSON all through (blanks), so only its size can be the reason.
    std::ofstream out(root.path() / "scenario.json", std::ios::binary);
    out << "{";
    out << std::string(sim::kLargestScenarioFileBytes, ' ');
    out << "}";
  }
  const FinishedRun run = RunToEnd(root.path(), {"-s"});
  ASSERT_TRUE(WIFEXITED(run.status));
  EXPECT_EQ(WEXITSTATUS(run.status), 1);
  EXPECT_NE(run.err.find("a scenario may hold at most 16777216 bytes"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
}

TEST(ScenarioBound, AFileAtTheBoundIsTaken) {
  testsupport::TempDir root("skylet-bound");
  ASSERT_FALSE(root.path().empty());
  {
    std::ofstream out(root.path() / "scenario.json", std::ios::binary);
    out << "{";
    out << std::string(sim::kLargestScenarioFileBytes - 2, ' ');
    out << "}";
  }
  RunningProgram program(root.path(), {"-s"});
  EXPECT_TRUE(program.WaitUntilResident()) << program.Stderr();
}

}  // namespace
}  // namespace apptest
