/*
 * Checks the drawing layer through its Win32 calls and compares pixels, return codes and handles
 * with the values GDI gives. The tests cover device-independent bitmaps, object lifetime, saved DC
 * state, regions, icon drawing with DrawStateA, and the PNG codec. Most draw through a DC, either
 * a Canvas that starts out white or a memory DC with a bitmap selected, and read single pixels
 * back. Order matters in the cleanup: a bitmap, pen or brush is deselected before it is deleted,
 * since a selected object is not freed at once.
 */
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/gdi/PngCodec.h"
#include "platform/user/User.h"
#include "tests/gdi/GdiTestSupport.h"

namespace {

// BITMAPINFO declares room for a single colour, so an 8-bit bitmap needs its table laid out by
// hand. The entries must follow the header directly, because the struct is cast to BITMAPINFO*.
struct Bmi8 {
  BITMAPINFOHEADER h;
  RGBQUAD colors[256];
};

TEST(DibSection, EightBitBottomUpRowsAreStoredBottomFirst) {
  Bmi8 bmi{};
  bmi.h.biSize = sizeof(BITMAPINFOHEADER);
  bmi.h.biWidth = 3;
  bmi.h.biHeight = 2;  // bottom-up
  bmi.h.biPlanes = 1;
  bmi.h.biBitCount = 8;
  // Limits the table to two entries, so the nearest-colour match further down can only choose
  // black or red.
  bmi.h.biClrUsed = 2;
  bmi.colors[0] = RGBQUAD{0, 0, 0, 0};
  // RGBQUAD runs blue, green, red, reserved, so the 255 in third place is red.
  bmi.colors[1] = RGBQUAD{0, 0, 255, 0};  // red
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&bmi), DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(dib, nullptr);
  ASSERT_NE(bits, nullptr);
  // The first stored row (stride 4) is the bottom row of the image.
  static_cast<BYTE*>(bits)[0] = 1;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, dib);
  // Byte 0 belongs to the bottom row, which is y = 1 in a bitmap two rows high; index 1 makes it
  // red, while the row above stays at index 0, black.
  EXPECT_EQ(GetPixel(dc, 0, 1), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0));
  // Drawing lands in the program's memory right away, as the nearest table entry.
  SetPixel(dc, 2, 0, RGB(250, 10, 0));
  // Three 8-bit pixels are padded to a stride of 4. Row y = 0 is stored second, so x = 2 is byte 4
  // + 2 = 6, and (250, 10, 0) lies nearest to entry 1, red.
  EXPECT_EQ(static_cast<BYTE*>(bits)[4 + 2], 1);
  DIBSECTION ds{};
  // Asking with the size of a DIBSECTION gives the full structure, and its bits pointer must be
  // the very one that CreateDIBSection handed out.
  EXPECT_EQ(GetObject(dib, sizeof(ds), &ds), static_cast<int>(sizeof(ds)));
  EXPECT_EQ(ds.dsBm.bmBitsPixel, 8);
  EXPECT_EQ(ds.dsBm.bmBits, bits);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(dib);
}

TEST(DibSection, CreateDIBitmapAndGetDIBitsRoundTrip24Bit) {
  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bmi.bmiHeader.biWidth = 2;
  bmi.bmiHeader.biHeight = -2;  // top-down
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 24;
  // Two 24-bit pixels take 6 bytes, padded to 8 per row, hence 16 bytes for two rows. Bytes run
  // blue, green, red, so 01 02 03 reads back as RGB(3, 2, 1).
  const BYTE bits[16] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0, 0, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0, 0};
  HDC screen = GetDC(nullptr);
  HBITMAP bm = CreateDIBitmap(screen, &bmi.bmiHeader, CBM_INIT, bits, &bmi, DIB_RGB_COLORS);
  ASSERT_NE(bm, nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(dc, bm);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0x03, 0x02, 0x01));
  EXPECT_EQ(GetPixel(dc, 1, 1), RGB(0x0C, 0x0B, 0x0A));
  // GetDIBits requires a bitmap that is not selected into a DC, so the selection is undone first.
  SelectObject(dc, old);
  BYTE out[16] = {};
  EXPECT_EQ(GetDIBits(dc, bm, 0, 2, out, &bmi, DIB_RGB_COLORS), 2);
  // The comparison takes in the two padding bytes at the end of each row, so they have to be zero
  // in the output as well.
  EXPECT_EQ(std::memcmp(out, bits, sizeof(out)), 0);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  DeleteObject(bm);
}

TEST(Objects, SelectObjectReturnsThePreviousAndDeletionWaitsForTheDc) {
  Canvas c(4, 4);
  HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  HPEN blue = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
  HGDIOBJ first = SelectObject(c.dc(), red);
  // A fresh DC holds the stock black pen, so the first selection returns that one. It is kept to
  // put back later.
  EXPECT_EQ(first, GetStockObject(BLACK_PEN));
  EXPECT_EQ(SelectObject(c.dc(), blue), red);
  EXPECT_EQ(GetCurrentObject(c.dc(), OBJ_PEN), blue);
  // Deleting the selected pen is deferred: it still draws, its handle goes on deselection.
  EXPECT_TRUE(DeleteObject(blue));
  MoveToEx(c.dc(), 0, 0, nullptr);
  LineTo(c.dc(), 3, 0);
  EXPECT_EQ(c.at(1, 0), RGB(0, 0, 255));
  // The deleted pen is still returned as the previous object. Only this deselection ends its
  // handle, which is why its type reads 0 on the next line, while the red pen, merely deselected,
  // is still a pen.
  EXPECT_EQ(SelectObject(c.dc(), first), blue);
  EXPECT_EQ(GetObjectType(blue), 0u);
  EXPECT_EQ(GetObjectType(red), static_cast<DWORD>(OBJ_PEN));
  DeleteObject(red);
  // A bitmap selected into a DC cannot be deleted; stock objects survive DeleteObject.
  EXPECT_FALSE(DeleteObject(c.bitmap()));
  EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_BRUSH)));
  EXPECT_EQ(GetObjectType(GetStockObject(WHITE_BRUSH)), static_cast<DWORD>(OBJ_BRUSH));
  // Unknown handles fail the platform's way.
  SetLastError(0);
  EXPECT_EQ(SelectObject(reinterpret_cast<HDC>(0x1234), red), nullptr);
  // The last error was set to 0 before the call, so this code can only come from the failed
  // SelectObject.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(Objects, SaveDcRestoresSelectionsAndColours) {
  Canvas c(2, 2);
  // The state is saved before anything is changed, so the restore has to bring back the default
  // brush, text colour and viewport origin.
  const int level = SaveDC(c.dc());
  HBRUSH b = CreateSolidBrush(RGB(1, 2, 3));
  SelectObject(c.dc(), b);
  SetTextColor(c.dc(), RGB(9, 9, 9));
  SetViewportOrgEx(c.dc(), 5, 5, nullptr);
  ASSERT_TRUE(RestoreDC(c.dc(), level));
  EXPECT_EQ(GetCurrentObject(c.dc(), OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(GetTextColor(c.dc()), RGB(0, 0, 0));
  POINT org;
  GetViewportOrgEx(c.dc(), &org);
  EXPECT_EQ(org.x, 0);
  // Restoring a level removes it from the stack of saved states, so the same number does not work
  // a second time.
  EXPECT_FALSE(RestoreDC(c.dc(), level));
  // The restore has already taken the brush out of the DC, so it can be deleted without another
  // SelectObject.
  EXPECT_TRUE(DeleteObject(b));
  EXPECT_EQ(GetDeviceCaps(c.dc(), LOGPIXELSY), 96);
  EXPECT_EQ(GetDeviceCaps(c.dc(), BITSPIXEL), 32);
}

TEST(Regions, ClipLimitsDrawingAndRegionsCombine) {
  Canvas c(10, 10);
  HRGN clip = CreateRectRgn(2, 2, 5, 5);
  EXPECT_EQ(SelectClipRgn(c.dc(), clip), SIMPLEREGION);
  RECT all{0, 0, 10, 10};
  FillRect(c.dc(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  // Outside the clip even GetPixel answers CLR_INVALID.
  EXPECT_EQ(c.at(0, 0), CLR_INVALID);
  SelectClipRgn(c.dc(), nullptr);
  // Region edges leave out the right and bottom, so (2, 2, 5, 5) holds columns and rows 2 to 4: 3
  // x 3 = 9 pixels. The clip is lifted first because pixels outside it cannot be read.
  EXPECT_EQ(c.countNot(RGB(255, 255, 255)), 9);
  c.clear(RGB(255, 255, 255));
  SelectClipRgn(c.dc(), clip);
  // Cuts the single pixel (3, 3) out of the clip, so the same fill now colours 9 - 1 = 8 pixels
  // and leaves that one white.
  ExcludeClipRect(c.dc(), 3, 3, 4, 4);
  FillRect(c.dc(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  SelectClipRgn(c.dc(), nullptr);
  EXPECT_EQ(c.countNot(RGB(255, 255, 255)), 8);
  EXPECT_EQ(c.at(3, 3), RGB(255, 255, 255));

  // CombineRgn writes into an existing region, so d is created empty just to receive the results.
  // The squares a and b overlap in columns and rows 2 and 3.
  HRGN a = CreateRectRgn(0, 0, 4, 4), b = CreateRectRgn(2, 2, 6, 6), d = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(CombineRgn(d, a, b, RGN_AND), SIMPLEREGION);
  RECT box;
  GetRgnBox(d, &box);
  EXPECT_EQ(box.left, 2);
  EXPECT_EQ(box.right, 4);
  // Two squares offset along the diagonal do not unite into a rectangle, so the result is complex;
  // a region minus itself is empty.
  EXPECT_EQ(CombineRgn(d, a, b, RGN_OR), COMPLEXREGION);
  EXPECT_EQ(CombineRgn(d, a, a, RGN_DIFF), NULLREGION);
  // The last two arguments are the width and height of the corner ellipse, so each corner is
  // rounded with a radius of 5. That leaves (0, 0) outside and (10, 0) on the straight top edge,
  // while x = 20 is past the exclusive right edge.
  HRGN round = CreateRoundRectRgn(0, 0, 20, 20, 10, 10);
  EXPECT_FALSE(PtInRegion(round, 0, 0));
  EXPECT_TRUE(PtInRegion(round, 10, 0));
  EXPECT_TRUE(PtInRegion(round, 10, 10));
  EXPECT_FALSE(PtInRegion(round, 20, 10));
  for (HRGN r : {clip, a, b, d, round}) DeleteObject(r);
}

// A frame of width x height is that many pixels inside the region's edge: on a rectangle it is
// FrameRect's frame for 1 x 1, and a thicker frame on an L-shaped region follows both arms.
TEST(Regions, FrameRgnDrawsFramesOfTheGivenThickness) {
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  Canvas framed(12, 12), reference(12, 12);
  HRGN rect = CreateRectRgn(2, 2, 10, 9);
  ASSERT_TRUE(FrameRgn(framed.dc(), rect, black, 1, 1));
  RECT r{2, 2, 10, 9};
  FrameRect(reference.dc(), &r, black);
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 12; ++x) EXPECT_EQ(framed.at(x, y), reference.at(x, y)) << x << "," << y;
  }
  Canvas thick(20, 20);
  HRGN arm = CreateRectRgn(10, 0, 20, 10);
  HRGN shape = CreateRectRgn(0, 10, 20, 20);
  // Makes an L out of a 20 x 10 slab at the bottom and a 10 x 10 arm over its right half. The
  // first source is also the destination, which CombineRgn allows.
  CombineRgn(shape, shape, arm, RGN_OR);
  // The frame is 2 pixels thick across and 3 down. Left of the arm the region starts at y = 10, so
  // at x = 5 rows 10 to 12 are frame and row 13 is not.
  ASSERT_TRUE(FrameRgn(thick.dc(), shape, black, 2, 3));
  EXPECT_EQ(thick.at(0, 15), RGB(0, 0, 0));
  EXPECT_EQ(thick.at(1, 15), RGB(0, 0, 0));
  EXPECT_EQ(thick.at(2, 15), RGB(255, 255, 255));  // two across
  EXPECT_EQ(thick.at(5, 12), RGB(0, 0, 0));        // three down from the arm's foot
  EXPECT_EQ(thick.at(5, 13), RGB(255, 255, 255));
  EXPECT_EQ(thick.at(15, 0), RGB(0, 0, 0));
  EXPECT_EQ(thick.at(15, 5), RGB(255, 255, 255));
  EXPECT_EQ(thick.at(3, 3), RGB(255, 255, 255));   // outside the region
  // A frame of zero width is refused with FALSE.
  EXPECT_FALSE(FrameRgn(thick.dc(), shape, black, 0, 1));
  for (HRGN g : {rect, arm, shape}) DeleteObject(g);
}

TEST(DrawState, DisabledLookIsHighlightOffsetThenShadow) {
  // A 4x4 icon with one opaque pixel at (1, 1).
  HBITMAP color = CreateBitmap(4, 4, 1, 32, nullptr);
  // Rows of a monochrome bitmap are padded to 16 bits, so 4 pixels take 2 bytes and 4 rows take 8.
  // A set bit means transparent, so the mask starts out fully transparent.
  std::vector<BYTE> maskBits(4 * 2, 0xFF);
  // The highest bit is the leftmost pixel: 0xBF is 1011 1111, and the cleared second bit is x = 1.
  maskBits[1 * 2] = 0xBF;  // row 1: bit for x = 1 cleared (opaque)
  HBITMAP mask = CreateBitmap(4, 4, 1, 1, maskBits.data());
  ICONINFO ii{TRUE, 0, 0, mask, color};
  HICON icon = CreateIconIndirect(&ii);
  ASSERT_NE(icon, nullptr);
  Canvas c(8, 8, RGB(7, 7, 7));
  ASSERT_TRUE(DrawStateA(c.dc(), nullptr, nullptr, reinterpret_cast<LPARAM>(icon), 0, 2, 2, 0, 0, DST_ICON | DSS_DISABLED));
  // Drawn at (2, 2), the icon's pixel (1, 1) lands on (3, 3) in the shadow colour, and its
  // highlight copy lies one pixel further right and down at (4, 4).
  EXPECT_EQ(c.at(3, 3), GetSysColor(COLOR_3DSHADOW));
  EXPECT_EQ(c.at(4, 4), GetSysColor(COLOR_3DHILIGHT));
  EXPECT_EQ(c.countNot(RGB(7, 7, 7)), 2);
  c.clear(RGB(7, 7, 7));
  DrawStateA(c.dc(), nullptr, nullptr, reinterpret_cast<LPARAM>(icon), 0, 2, 2, 0, 0, DST_ICON | DSS_NORMAL);
  EXPECT_EQ(c.at(3, 3), RGB(0, 0, 0));
  EXPECT_EQ(c.countNot(RGB(7, 7, 7)), 1);
  ICONINFO back{};
  // GetIconInfo creates new bitmaps that belong to the caller, so both are deleted here apart from
  // the mask and colour bitmaps the icon was made from.
  ASSERT_TRUE(GetIconInfo(icon, &back));
  BITMAP bm{};
  GetObject(back.hbmMask, sizeof(bm), &bm);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  DeleteObject(back.hbmMask);
  DeleteObject(back.hbmColor);
  DestroyIcon(icon);
  DeleteObject(mask);
  DeleteObject(color);
}

TEST(DrawState, DisabledIconKeepsALightGlyphAsAHole) {
  // A 3x1 opaque icon: dark face, white glyph, dark face.
  HBITMAP color = CreateBitmap(3, 1, 1, 32, nullptr);
  HDC mem = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(mem, color);
  SetPixel(mem, 0, 0, RGB(20, 60, 120));
  SetPixel(mem, 1, 0, RGB(255, 255, 255));
  SetPixel(mem, 2, 0, RGB(20, 60, 120));
  // The colour bitmap must leave the memory DC before the icon is built from it and before it is
  // deleted at the end.
  SelectObject(mem, old);
  DeleteDC(mem);
  // One row of 3 pixels is padded to 2 bytes, and with all bits clear every pixel of the icon is
  // opaque. What shows as a hole can therefore only come from the colours.
  std::vector<BYTE> maskBits(2, 0x00);
  HBITMAP mask = CreateBitmap(3, 1, 1, 1, maskBits.data());
  ICONINFO ii{TRUE, 0, 0, mask, color};
  HICON icon = CreateIconIndirect(&ii);
  ASSERT_NE(icon, nullptr);
  Canvas c(6, 3, RGB(7, 7, 7));
  ASSERT_TRUE(DrawStateA(c.dc(), nullptr, nullptr, reinterpret_cast<LPARAM>(icon), 0, 1, 1, 0, 0, DST_ICON | DSS_DISABLED));
  EXPECT_EQ(c.at(1, 1), GetSysColor(COLOR_3DSHADOW));
  EXPECT_EQ(c.at(3, 1), GetSysColor(COLOR_3DSHADOW));
  // The icon is drawn at (1, 1), so the white pixel at x = 1 lands at x = 2 between its two dark
  // neighbours. It must not take the shadow colour, or the glyph would merge into the face.
  EXPECT_NE(c.at(2, 1), GetSysColor(COLOR_3DSHADOW)) << "the white glyph shows through";
  // Drawn normally the glyph is still white.
  c.clear(RGB(7, 7, 7));
  DrawStateA(c.dc(), nullptr, nullptr, reinterpret_cast<LPARAM>(icon), 0, 1, 1, 0, 0, DST_ICON | DSS_NORMAL);
  EXPECT_EQ(c.at(2, 1), RGB(255, 255, 255));
  DestroyIcon(icon);
  DeleteObject(mask);
  DeleteObject(color);
}

TEST(Png, SaveAndLoadGiveTheSamePixels) {
  plat::RgbaImage img;
  img.width = 3;
  img.height = 2;
  // The fifth pixel, at (1, 1), has alpha 0 but a colour of (1, 2, 3).
  img.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 10, 20, 30, 255, 1, 2, 3, 0, 200, 100, 50, 255};
  // A name of this process's own: other test runs on the machine may be at the same line.
  const std::string path =
      (std::filesystem::temp_directory_path() / ("skylet_gdi_roundtrip-" + std::to_string(::getpid()) + ".png")).string();
  ASSERT_TRUE(plat::SavePng(img, path));
  auto back = plat::LoadPng(path);
  // The decoded image is already in memory, so the file is removed before the assertions, which
  // could otherwise leave the test early and keep it on disk.
  std::filesystem::remove(path);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->width, 3);
  EXPECT_EQ(back->height, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      EXPECT_EQ(back->alpha(x, y), img.alpha(x, y));
      // The colour under a fully transparent pixel cannot be seen, so only its alpha has to
      // survive the round trip.
      if (img.alpha(x, y)) {
        EXPECT_EQ(back->pixel(x, y), img.pixel(x, y));
      }
    }
  EXPECT_FALSE(plat::LoadPng("/nonexistent/none.png").has_value());
}

TEST(Png, KeptDecodingsFollowTheBytesNotWhereTheyLie) {
  // Images decoded once are kept by their bytes: a table of images that replaces another may
  // put a different picture where the first one's bytes were.
  auto encode = [](std::uint32_t pixel) {
    plat::gdi::ArgbImage img;
    img.width = 2;
    img.height = 1;
    img.pixels = {pixel, 0xFF000000u};
    return *plat::gdi::EncodePng(img);
  };
  std::vector<std::uint8_t> buffer = encode(0xFFFF0000u);
  auto red = plat::gdi::DecodePngKept(buffer);
  ASSERT_TRUE(red);
  EXPECT_EQ(red->pixels[0], 0xFFFF0000u);
  // Compares the pointers, not the pixels: the second call must return the very image that was
  // kept.
  EXPECT_EQ(plat::gdi::DecodePngKept(buffer), red) << "decoded again";
  const std::vector<std::uint8_t> blue = encode(0xFF0000FFu);
  // Equal lengths let the copy below put the blue picture at the same address with the same size.
  // A lookup by address and length would then wrongly return red, so this is a condition of the
  // test itself.
  ASSERT_EQ(blue.size(), buffer.size());
  std::copy(blue.begin(), blue.end(), buffer.begin());
  auto second = plat::gdi::DecodePngKept(buffer);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->pixels[0], 0xFF0000FFu);
  EXPECT_EQ(red->pixels[0], 0xFFFF0000u) << "a kept image changed under its holder";
  // Byte 1 is part of the PNG signature, so the buffer is no longer a PNG and must give null, not
  // the image kept for the earlier bytes.
  buffer[1] = 'X';
  EXPECT_EQ(plat::gdi::DecodePngKept(buffer), nullptr);
}

}  // namespace
