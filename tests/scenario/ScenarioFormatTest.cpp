// Scenario text as the program meets it in a file: checked whole when it is loaded, every
// problem told as one line with the member path and what was expected, the parts it leaves out
// taken from the default machine.
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "sim/core/Scenario.h"

namespace {

// Hands scenario text straight to sim::Scenario::fromText and checks the verdict, the error line
// and the resulting document, with no file involved. Each Damaged row becomes a test of its own in
// DamagedScenario, which expects a refusal with the row's reason; Networks and Nested build the
// longer texts for the rows. The plain tests after the table cover text that must be accepted,
// what is filled in from the default machine, and the notations allowed for hardware values.
struct Damaged {
  const char* name;
  std::string text;
  const char* expected;  // the whole reason, or its start when it ends in "..."
};

// Two good networks come before the one under test, so its problems must be reported under
// world.networks[2]; a path with a fixed or miscounted index would fail.
std::string Networks(const std::string& third) {
  return R"({"world": {"networks": [{"id": "a", "bssid": "00-11-22-33-44-55"},
                                    {"id": "b", "bssid": "00-11-22-33-44-56"},)" +
         third + "]}}";
}

// Nested(2) gives {"world": {"extra": [[]]}}. The two objects are levels 1 and 2, and the first
// bracket stands at offset 20, counted from 0. The 15th bracket is then level 17 at offset 34, the
// byte the NestedTooDeep row expects. Its depth of 100000 also shows that the parser stops there
// instead of following the nesting down.
std::string Nested(int depth) {
  return R"({"world": {"extra": )" + std::string(static_cast<std::size_t>(depth), '[') +
         std::string(static_cast<std::size_t>(depth), ']') + "}}";
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Damaged. Without it a failing row would be printed as the raw bytes of the struct.
void PrintTo(const Damaged& d, std::ostream* os) { *os << d.name; }

class DamagedScenario : public testing::TestWithParam<Damaged> {};

TEST_P(DamagedScenario, IsRefusedWithThePathAndWhatWasExpected) {
  const Damaged& d = GetParam();
  // A recognisable value goes in, so the last check can tell that a refusal leaves the caller's
  // document alone.
  nlohmann::json out = "untouched";
  std::string error;
  ASSERT_FALSE(sim::Scenario::fromText(d.text, out, &error));
  std::string expected = d.expected;
  // "not JSON: ..." compares only the first 10 characters, leaving the parser's own wording open.
  // A bare "..." does not count as a prefix, since it would match every error. An error shorter
  // than the prefix simply compares unequal, as substr cuts at the end of the text.
  if (expected.size() > 3 && expected.ends_with("...")) {
    EXPECT_EQ(error.substr(0, expected.size() - 3), expected.substr(0, expected.size() - 3));
  } else {
    EXPECT_EQ(error, expected);
  }
  // Matters for text that carries a line break itself: the LineBreakInAName row has one in a
  // member name, and the message must show it escaped.
  EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
  EXPECT_EQ(out, "untouched");
}

// Some rows catch a value that a careless conversion would let through: cut to 32 bits, 4294967296
// becomes 0 and 18446744073709551615 becomes 4294967295, both within the range of os.build.
// AdapterOnADeviceThatIsNot names only devices, so its adapter part comes from the default and
// still asks for "usb-wlan"; references must therefore be checked after the parts are merged. The
// last argument makes each row's name the test's name, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedScenario,
    testing::Values(
        Damaged{"NotJson", R"({"world": {"networks": [)", "not JSON: ..."},
        Damaged{"Empty", "", "not JSON: ..."},
        Damaged{"NumberBeyondEveryDouble", R"({"timeline": [4e4444]})", "not JSON: ..."},
        Damaged{"DocumentNotAnObject", "[1, 2]", "(document): expected an object, got [1,2]"},
        Damaged{"ChannelAsWord", Networks(R"({"id": "c", "bssid": "00-11-22-33-44-57", "channel": "six"})"),
                R"(world.networks[2].channel: expected an integer 1-196, got "six")"},
        Damaged{"ChannelFraction", Networks(R"({"id": "c", "bssid": "00-11-22-33-44-57", "channel": 6.5})"),
                "world.networks[2].channel: expected an integer 1-196, got 6.5"},
        Damaged{"BeaconPeriodBeyondEveryInteger",
                Networks(R"({"id": "c", "bssid": "00-11-22-33-44-57", "beaconPeriod": 1e300})"),
                "world.networks[2].beaconPeriod: expected an integer 1-65535, got 1e+300"},
        Damaged{"SignalAboveZero", Networks(R"({"id": "c", "bssid": "00-11-22-33-44-57", "signal": 12})"),
                "world.networks[2].signal: expected an integer -127 to 0, got 12"},
        Damaged{"MissingBssid", Networks(R"({"id": "c"})"), "world.networks[2].bssid: missing (required)"},
        Damaged{"BadBssid", Networks(R"({"id": "c", "bssid": "00-11-22-33-44"})"),
                "world.networks[2].bssid: expected a MAC address like \"00-1A-2B-3C-4D-5E\", got \"00-11-22-33-44\""},
        Damaged{"MisspeltMember", Networks(R"({"id": "c", "bssid": "00-11-22-33-44-57", "chanel": 6})"),
                "world.networks[2].chanel: unknown member"},
        Damaged{"LineBreakInAName", R"({"os": {"service\nPack": 1}})", R"(os."service\nPack": unknown member)"},
        Damaged{"RuleMarkInAName", R"({"world": {"networks[]": {}}})", "world.networks[]: unknown member"},
        Damaged{"UnknownSecurity",
                Networks(R"({"id": "c", "bssid": "00-11-22-33-44-57", "security": {"type": "wpa3"}})"),
                "world.networks[2].security.type: expected one of \"open\", \"wep\", ..."},
        Damaged{"ShortPassphrase",
                Networks(R"({"id": "c", "bssid": "00-11-22-33-44-57", "security": {"type": "wpa2-psk", "passphrase": "short"}})"),
                "world.networks[2].security.passphrase: expected text of 8-63 bytes, got \"short\""},
        Damaged{"ScanTimeAsText", R"({"world": {"service": {"scanMs": "fast"}}})",
                "world.service.scanMs: expected an integer 0-600000, got \"fast\""},
        Damaged{"UserNotAnObject", R"({"os": {"user": "bob"}})", "os.user: expected an object, got \"bob\""},
        Damaged{"BuildBeyond32Bits", R"({"os": {"build": 4294967296}})",
                "os.build: expected an integer 0-4294967295, got 4294967296"},
        Damaged{"BuildBeyond64Bits", R"({"os": {"build": 18446744073709551615}})",
                "os.build: expected an integer 0-4294967295, got 18446744073709551615"},
        Damaged{"EepromOffsetNotANumber", R"({"adapter": {"eeprom": {"start": "0x3070"}}})",
                "adapter.eeprom.start: expected a member name that is a number 0-65535"},
        Damaged{"DriverKeyValueAList", R"({"devices": {"net": [{"id": "x", "driverKey": {"A": [1]}}]}})",
                "devices.net[0].driverKey.A: expected text or an integer 0-4294967295, got [1]"},
        Damaged{"UnknownEvent", R"({"timeline": [{"at": 0, "event": "explode"}]})",
                "timeline[0].event: expected one of \"apAppears\", ..."},
        Damaged{"EventWithoutItsMember", R"({"timeline": [{"at": 0, "event": "unplug"}]})",
                "timeline[0].device: missing (a \"unplug\" event needs it)"},
        Damaged{"EventWithAForeignMember", R"({"timeline": [{"at": 0, "event": "unplug", "device": "x", "ap": "y"}]})",
                "timeline[0].ap: not a member of a \"unplug\" event"},
        Damaged{"EventValueOutOfItsRange", R"({"timeline": [{"at": 0, "event": "signal", "ap": "a", "value": 5}]})",
                "timeline[0].value: expected an integer -127 to 0, got 5"},
        Damaged{"EventBeforeTheStart", R"({"timeline": [{"at": -5, "event": "wpsButton"}]})",
                "timeline[0].at: expected an integer 0-31622400000, got -5"},
        Damaged{"EventWithoutTime", R"({"timeline": [{"event": "wpsButton"}]})",
                "timeline[0].at: missing (required)"},
        Damaged{"NestedTooDeep", Nested(100000), "byte 34: nesting deeper than 16 levels"},
        Damaged{"EventForANetworkThatIsNot", R"({"timeline": [{"at": 0, "event": "apAppears", "ap": "nowhere"}]})",
                "timeline[0].ap: no network in world.networks has the id \"nowhere\""},
        Damaged{"UnplugOfADeviceThatIsNot", R"({"timeline": [{"at": 0, "event": "unplug", "device": "usb-wlna"}]})",
                "timeline[0].device: no device in devices.net has the id \"usb-wlna\""},
        Damaged{"AdapterOnADeviceThatIsNot", R"({"devices": {"net": [{"id": "lan"}]}})",
                "adapter.device: no device in devices.net has the id \"usb-wlan\""}),
    [](const testing::TestParamInfo<Damaged>& info) { return std::string(info.param.name); });

TEST(ScenarioFormat, APartialScenarioTakesTheOtherPartsFromTheDefault) {
  nlohmann::json out;
  std::string error;
  ASSERT_TRUE(sim::Scenario::fromText(R"({"world": {"networks": []}})", out, &error)) << error;
  // An empty list that is given counts as given: it stays empty and is not filled with the
  // default's networks.
  EXPECT_TRUE(out["world"]["networks"].empty());
  const nlohmann::json& base = sim::Scenario::embeddedDefault();
  for (const char* part : {"os", "devices", "adapter"}) EXPECT_EQ(out[part], base[part]) << part;
}

TEST(ScenarioFormat, TheDefaultMachineFitsTheFormat) {
  nlohmann::json out;
  std::string error;
  // The default goes out as text and back through the same checks as a user's file. Other
  // scenarios take their missing parts from it, so a default that broke a rule would make them
  // fail too.
  EXPECT_TRUE(sim::Scenario::fromText(sim::Scenario::embeddedDefault().dump(), out, &error)) << error;
}

TEST(ScenarioFormat, HardwareValuesMayBeWrittenAsDataSheetText) {
  nlohmann::json out;
  std::string error;
  // Numbers may come as hexadecimal or decimal text, so "0x0501" is 1281 and "11" is channel 11.
  // The eeprom names "0x1A" and "26" are the same offset in two notations, and having both is
  // accepted. The address may use colons, and a rate may have a fraction.
  EXPECT_TRUE(sim::Scenario::fromText(
      R"({"adapter": {"driverVersion": "0x0501", "eeprom": {"0x1A": "0x0100", "26": 7}},
          "world": {"networks": [{"id": "a", "bssid": "00:11:22:33:44:55", "channel": "11",
                                  "rates": [1, 5.5, 54]}]}})",
      out, &error))
      << error;
  // 0x10000 is 65536, one above the limit, so text is held to the same range as a number. The
  // message repeats the value as it was written, not converted to decimal.
  EXPECT_FALSE(sim::Scenario::fromText(R"({"adapter": {"driverVersion": "0x10000"}})", out, &error));
  EXPECT_EQ(error, "adapter.driverVersion: expected an integer 0-65535, got \"0x10000\"");
}

}  // namespace
