/*
 * Checks GDI block transfers pixel by pixel on very small canvases. A table pairs raster operation
 * codes with functions that compute the expected colour from pattern, source and destination, and
 * one parameterised test runs each row. The single tests after it cover what the table leaves out:
 * conversion between monochrome and colour, masked sprites, mirrored stretching, a colour key, and
 * a copy within one surface. The tests build their own canvases and GDI objects, so they can run
 * in any order.
 */
#include <functional>
#include <ostream>

#include "tests/gdi/GdiTestSupport.h"

namespace {

// Across their channels these three colours hold all eight combinations of pattern, source and
// destination bits (bit 4 of green has 1,1,1 and bit 6 of blue has 0,1,1), so two different
// bitwise operations cannot give the same result. Keep that property when changing a value.
constexpr COLORREF kDst = RGB(0x12, 0x34, 0x56);
constexpr COLORREF kSrc = RGB(0xA5, 0x5A, 0xC3);
constexpr COLORREF kPat = RGB(0x0F, 0xF0, 0x3C);

struct RopCase {
  const char* name;
  DWORD rop;
  // Works on whole DWORDs, so an inversion also sets the top byte: ~kSrc is 0xFF3CA55A, and the
  // test masks it to 0x3CA55A before comparing.
  std::function<DWORD(DWORD p, DWORD s, DWORD d)> expect;
};
// GoogleTest finds this by argument lookup, so it must stay in the namespace of RopCase; without
// it a failure would print the struct's raw bytes.
void PrintTo(const RopCase& c, std::ostream* os) { *os << c.name; }

class RasterOpTest : public ::testing::TestWithParam<RopCase> {};

TEST_P(RasterOpTest, CombinesPatternSourceAndDestinationBitwise) {
  const RopCase& c = GetParam();
  Canvas dst(4, 4, kDst);
  Canvas src(4, 4, kSrc);
  HBRUSH pat = CreateSolidBrush(kPat);
  // BitBlt takes its pattern from the brush selected into the destination DC.
  HGDIOBJ old = SelectObject(dst.dc(), pat);
  // The 2x2 block at (1,1) leaves a frame one pixel wide, which shows any write outside it.
  ASSERT_TRUE(BitBlt(dst.dc(), 1, 1, 2, 2, src.dc(), 0, 0, c.rop));
  SelectObject(dst.dc(), old);
  DeleteObject(pat);
  EXPECT_EQ(dst.at(1, 1), c.expect(kPat, kSrc, kDst) & 0xFFFFFF) << c.name;
  EXPECT_EQ(dst.at(2, 2), c.expect(kPat, kSrc, kDst) & 0xFFFFFF) << c.name;
  // Outside the block nothing changes.
  EXPECT_EQ(dst.at(0, 0), kDst) << c.name;
  EXPECT_EQ(dst.at(3, 3), kDst) << c.name;
}

// The last argument turns the row's name into the test's suffix, so names must be unique and made
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, RasterOpTest,
    ::testing::Values(RopCase{"SRCCOPY", SRCCOPY, [](DWORD, DWORD s, DWORD) { return s; }},
                      RopCase{"SRCPAINT", SRCPAINT, [](DWORD, DWORD s, DWORD d) { return s | d; }},
                      RopCase{"SRCAND", SRCAND, [](DWORD, DWORD s, DWORD d) { return s & d; }},
                      RopCase{"SRCINVERT", SRCINVERT, [](DWORD, DWORD s, DWORD d) { return s ^ d; }},
                      RopCase{"SRCERASE", SRCERASE, [](DWORD, DWORD s, DWORD d) { return s & ~d; }},
                      RopCase{"NOTSRCCOPY", NOTSRCCOPY, [](DWORD, DWORD s, DWORD) { return ~s; }},
                      RopCase{"NOTSRCERASE", NOTSRCERASE, [](DWORD, DWORD s, DWORD d) { return ~(s | d); }},
                      RopCase{"MERGECOPY", MERGECOPY, [](DWORD p, DWORD s, DWORD) { return p & s; }},
                      RopCase{"MERGEPAINT", MERGEPAINT, [](DWORD, DWORD s, DWORD d) { return ~s | d; }},
                      RopCase{"PATCOPY", PATCOPY, [](DWORD p, DWORD, DWORD) { return p; }},
                      RopCase{"PATPAINT", PATPAINT, [](DWORD p, DWORD s, DWORD d) { return p | ~s | d; }},
                      RopCase{"PATINVERT", PATINVERT, [](DWORD p, DWORD, DWORD d) { return p ^ d; }},
                      RopCase{"DSTINVERT", DSTINVERT, [](DWORD, DWORD, DWORD d) { return ~d; }},
                      RopCase{"BLACKNESS", BLACKNESS, [](DWORD, DWORD, DWORD) { return 0u; }},
                      RopCase{"WHITENESS", WHITENESS, [](DWORD, DWORD, DWORD) { return 0xFFFFFFu; }}),
    [](const ::testing::TestParamInfo<RopCase>& i) { return std::string(i.param.name); });

TEST(MonochromeBlit, MonoSourceTakesTextAndBackgroundColoursOfTheDestination) {
  // A 2x1 monochrome bitmap: black, white.
  const BYTE bits[2] = {0x40, 0x00};
  // CreateBitmap rows are padded to 16 bits, hence two bytes for two pixels. The highest bit is
  // the leftmost pixel: 0x40 is 01000000, so 0 and then 1.
  HBITMAP mono = CreateBitmap(2, 1, 1, 1, bits);
  HDC mdc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(mdc, mono);
  Canvas dst(2, 1);
  SetTextColor(dst.dc(), RGB(200, 0, 0));
  SetBkColor(dst.dc(), RGB(0, 0, 200));
  ASSERT_TRUE(BitBlt(dst.dc(), 0, 0, 2, 1, mdc, 0, 0, SRCCOPY));
  EXPECT_EQ(dst.at(0, 0), RGB(200, 0, 0));  // black bit -> text colour
  EXPECT_EQ(dst.at(1, 0), RGB(0, 0, 200));  // white bit -> background colour
  SelectObject(mdc, old);
  DeleteDC(mdc);
  DeleteObject(mono);
}

TEST(MonochromeBlit, ColourToMonoMakesTheSourceBackgroundWhite) {
  Canvas src(3, 1, RGB(10, 20, 30));
  SetPixel(src.dc(), 1, 0, RGB(255, 255, 255));
  SetPixel(src.dc(), 2, 0, RGB(0, 0, 0));
  // The source DC's background colour decides which pixels turn white, by exact match and not by
  // brightness; the white pixel at 1 is there to tell the two apart.
  SetBkColor(src.dc(), RGB(10, 20, 30));
  HDC mdc = CreateCompatibleDC(nullptr);
  HBITMAP mono = CreateCompatibleBitmap(mdc, 3, 1);  // a fresh memory DC is monochrome
  BITMAP info{};
  GetObject(mono, sizeof(info), &info);
  EXPECT_EQ(info.bmBitsPixel, 1);
  HGDIOBJ old = SelectObject(mdc, mono);
  ASSERT_TRUE(BitBlt(mdc, 0, 0, 3, 1, src.dc(), 0, 0, SRCCOPY));
  EXPECT_EQ(GetPixel(mdc, 0, 0), RGB(255, 255, 255));  // the source's background colour
  EXPECT_EQ(GetPixel(mdc, 1, 0), RGB(0, 0, 0));        // white, but not the background
  EXPECT_EQ(GetPixel(mdc, 2, 0), RGB(0, 0, 0));
  SelectObject(mdc, old);
  DeleteDC(mdc);
  DeleteObject(mono);
}

TEST(MonochromeBlit, MaskAndInvertMakeATransparentImage) {
  // The classic sprite: mask AND, then image XOR leaves the background where the mask is white.
  Canvas dst(2, 1, RGB(50, 60, 70));
  const BYTE maskBits[2] = {0x40, 0x00};  // black (opaque) at 0, white (transparent) at 1
  HBITMAP mask = CreateBitmap(2, 1, 1, 1, maskBits);
  HDC mdc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(mdc, mask);
  SetTextColor(dst.dc(), RGB(0, 0, 0));
  SetBkColor(dst.dc(), RGB(255, 255, 255));
  // With black text and white background the mask expands to 0x000000 and 0xFFFFFF, so the AND
  // clears pixel 0 and keeps pixel 1.
  BitBlt(dst.dc(), 0, 0, 2, 1, mdc, 0, 0, SRCAND);
  Canvas img(2, 1, RGB(0, 0, 0));
  SetPixel(img.dc(), 0, 0, RGB(1, 200, 3));
  // The image is black where the mask is transparent, and XOR with 0 keeps (50,60,70) there; pixel
  // 0 was cleared, so it takes the image's colour exactly.
  BitBlt(dst.dc(), 0, 0, 2, 1, img.dc(), 0, 0, SRCINVERT);
  EXPECT_EQ(dst.at(0, 0), RGB(1, 200, 3));
  EXPECT_EQ(dst.at(1, 0), RGB(50, 60, 70));
  SelectObject(mdc, old);
  DeleteDC(mdc);
  DeleteObject(mask);
}

TEST(Blit, StretchMirrorsAndTransparentBltSkipsTheKey) {
  Canvas src(2, 1, RGB(1, 1, 1));
  SetPixel(src.dc(), 1, 0, RGB(2, 2, 2));
  Canvas dst(4, 1, RGB(9, 9, 9));
  // The negative width runs leftward from x = 3: the source's right pixel lands on 0 and 1, its
  // left one on 2.
  ASSERT_TRUE(StretchBlt(dst.dc(), 3, 0, -4, 1, src.dc(), 0, 0, 2, 1, SRCCOPY));
  EXPECT_EQ(dst.at(0, 0), RGB(2, 2, 2));
  EXPECT_EQ(dst.at(1, 0), RGB(2, 2, 2));
  EXPECT_EQ(dst.at(2, 0), RGB(1, 1, 1));
  // Pixel 1 already holds (2,2,2) from the stretch, so without this the check below would pass
  // even if nothing were copied.
  dst.clear(RGB(9, 9, 9));
  ASSERT_TRUE(TransparentBlt(dst.dc(), 0, 0, 2, 1, src.dc(), 0, 0, 2, 1, RGB(1, 1, 1)));
  EXPECT_EQ(dst.at(0, 0), RGB(9, 9, 9));
  EXPECT_EQ(dst.at(1, 0), RGB(2, 2, 2));
}

TEST(Blit, OverlappingCopyOnOneSurfaceReadsTheOldPixels) {
  Canvas c(4, 1, RGB(0, 0, 0));
  for (int x = 0; x < 4; ++x) SetPixel(c.dc(), x, 0, RGB(x, 0, 0));
  // Shifts the row right by one. Copying left to right in place would read pixels already
  // overwritten and spread pixel 0's value over the whole row.
  ASSERT_TRUE(BitBlt(c.dc(), 1, 0, 3, 1, c.dc(), 0, 0, SRCCOPY));
  EXPECT_EQ(c.at(1, 0), RGB(0, 0, 0));
  EXPECT_EQ(c.at(2, 0), RGB(1, 0, 0));
  EXPECT_EQ(c.at(3, 0), RGB(2, 0, 0));
}

}  // namespace
