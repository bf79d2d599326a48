// The visual-styles helper on a system without the library, and with a library that lacks
// some of its functions: every missing call answers its fixed value.
#include <gtest/gtest.h>

#include "controls/CThemeHelper.h"
#include "tests/controls/ControlsFixture.h"
#include "tests/support/FreshProcess.h"

namespace {

class ThemeHelperTest : public controlstest::ControlsTest {};

// What every call answers when its function is missing.
void ExpectFallbacks(CThemeHelper& theme, HDC dc) {
  RECT rect = {0, 0, 40, 20};
  // Four distinct nonzero values, so that a call clearing or filling the rectangle would be
  // noticed.
  RECT content = {1, 2, 3, 4};
  EXPECT_EQ(theme.OpenThemeData(nullptr, L"BUTTON"), nullptr);
  EXPECT_EQ(theme.CloseThemeData(nullptr), E_FAIL);
  EXPECT_EQ(theme.DrawThemeBackground(nullptr, dc, 1, 1, &rect, nullptr), E_FAIL);
  EXPECT_EQ(theme.DrawThemeText(nullptr, dc, 1, 1, L"OK", 2, 0, 0, &rect), E_FAIL);
  EXPECT_EQ(theme.GetThemeBackgroundContentRect(nullptr, dc, 1, 1, &rect, &content), E_FAIL);
  EXPECT_EQ(content.left, 1) << "the output is left alone";
  EXPECT_EQ(theme.DrawThemeEdge(nullptr, dc, 1, 1, &rect, 0, 0, &content), E_FAIL);
  EXPECT_EQ(theme.DrawThemeIcon(nullptr, dc, 1, 1, &rect, nullptr, 0), E_FAIL);
  // IsAppThemed is left to the callers, because one of them supplies that function.
  EXPECT_FALSE(theme.IsThemeActive());
}

TEST_F(ThemeHelperTest, WithoutTheLibraryEveryCallAnswersItsFixedValue) {
  CThemeHelper theme;
  EXPECT_FALSE(theme.IsLoaded());
  controlstest::MemorySurface surface(40, 20);
  // A known colour, so that drawing over the pixel checked below would show. That pixel lies
  // inside the rectangle the helper is asked to draw.
  surface.fill(RGB(1, 2, 3));
  ExpectFallbacks(theme, surface.dc());
  EXPECT_FALSE(theme.IsAppThemed());
  EXPECT_EQ(surface.at(10, 10), RGB(1, 2, 3)) << "nothing was drawn";
}

// Answers TRUE where the fallback answers FALSE, which shows that the exported function was really
// reached.
BOOL AlwaysThemed() { return TRUE; }

TEST(ThemeHelper, ALibraryWithoutAFunctionStillAnswersForIt) {
  // A process of its own keeps the registered module away from the tests that need the library to
  // be absent.
  testsupport::RunInFreshProcess([] {
    const plat::ModuleExport exports[] = {
        {"IsAppThemed", reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&AlwaysThemed)), nullptr}};
    // Registered before the helper is constructed, so that the helper can find it.
    plat::RegisterModule("uxtheme.dll", "C:\\Windows\\System32\\uxtheme.dll", exports);
    CThemeHelper theme;
    ASSERT_TRUE(theme.IsLoaded());
    EXPECT_TRUE(theme.IsAppThemed()) << "the one function there is called";
    controlstest::MemorySurface surface(40, 20);
    // Loading the library must not change the answers for the functions it lacks.
    ExpectFallbacks(theme, surface.dc());
  });
}

}  // namespace
