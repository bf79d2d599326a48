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

TEST(TrayActivation, NoPageMeansNoRows) {
  EXPECT_TRUE(CTrayProfileList::ReadRows(nullptr).empty());
}

}  // namespace
