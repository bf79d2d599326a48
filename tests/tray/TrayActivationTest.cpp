// The tray menu reads the Profile page's rows; without a page it offers none.
#include <gtest/gtest.h>

#include <string>

#include "controller/CHideDlg.h"
#include "controller/CTrayProfileList.h"
#include "controller/CoreGlobals.h"
#include "controller/WpsCredential.h"
#include "profiles/store/ProfileIniStore.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/ProgramHarness.h"
#include "tests/support/Scenarios.h"

namespace {

constexpr const char* kAdapter = "{6F3A9C12-4B7E-4D21-9A35-2C8E1F0B7D64}";

std::string Read(int kind, const char* section, const char* key) {
  char value[256] = {0};
  ReadProfileIni(kAdapter, kind, section, key, value, sizeof value);
  return value;
}

TEST(TrayActivation, NoPageMeansNoRows) {
  EXPECT_TRUE(CTrayProfileList::ReadRows(nullptr).empty());
}

}  // namespace
