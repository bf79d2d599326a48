// Fonts laid out ahead while a program starts: the thread that does it never holds up the
// program's end, and a font deleted before its turn is passed over.
#include <chrono>

#include "platform/gdi/FontWarmer.h"
#include "platform/kernel/StartupWork.h"
#include "tests/gdi/GdiTestSupport.h"

namespace {

using Clock = std::chrono::steady_clock;

HFONT MakeFont(int height, int weight) {
  return CreateFontA(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
}

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

TEST(FontWarmerTest, LaysOutWhatWasMadeThenEndsAndPassesOverADeletedFont) {
  plat::gdi::StartWarmingFonts(std::chrono::minutes(10));
  HFONT kept[] = {MakeFont(-17, FW_NORMAL), MakeFont(23, FW_BOLD), MakeFont(-29, FW_NORMAL)};
  // Made and deleted at once: the thread may find it gone.
  DeleteObject(MakeFont(-31, FW_BOLD));
  plat::gdi::StopWarmingFonts();
  const Clock::time_point start = Clock::now();
  plat::FinishStartupWork();
  EXPECT_LT(SecondsSince(start), 5.0) << "the thread ends once what was queued is laid out";
  // The fonts themselves are as they were made.
  for (HFONT font : kept) {
    LOGFONTA lf{};
    ASSERT_EQ(GetObjectA(font, sizeof lf, &lf), static_cast<int>(sizeof lf));
    EXPECT_STREQ(lf.lfFaceName, "Arial");
    DeleteObject(font);
  }
}

TEST(FontWarmerTest, TheProgramsEndStopsItWhileItWaitsForFonts) {
  plat::gdi::StartWarmingFonts(std::chrono::minutes(10));
  HFONT font = MakeFont(-19, FW_NORMAL);
  const Clock::time_point start = Clock::now();
  plat::FinishStartupWork();
  EXPECT_LT(SecondsSince(start), 5.0) << "it does not wait out its ten minutes";
  DeleteObject(font);
}

}  // namespace
