// The x11 display's pieces that need no X server: keys, pixel layouts, icons.
#include <X11/keysym.h>

#include <ostream>

#include "platform/display/X11Keymap.h"
#include "platform/display/X11Pixels.h"
#include "tests/display/DisplayTestSupport.h"
#include "tests/support/CaseName.h"

namespace {

using plat::display::X11Keymap;

// One row of the key table: an X key symbol and the virtual key it has to give. A vk of 0 stands
// for a symbol that has no key of its own.
struct KeyCase {
  unsigned long keysym;
  UINT vk;
};

// googletest finds this by argument-dependent lookup, so it has to stay in KeyCase's namespace;
// without it a failing row prints as raw bytes. Hex is sticky on a stream, hence the closing
// std::dec.
void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << "keysym 0x" << std::hex << c.keysym << " vk 0x" << c.vk << std::dec;
}

class KeymapTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeymapTest, KeySymbolGivesTheUsLayoutKey) { EXPECT_EQ(X11Keymap::virtualKey(GetParam().keysym), GetParam().vk); }

// Shifted symbols expect the key they share with the unshifted one: exclam gives '1', parenright
// '0', and underscore the same key as minus. The last three rows expect 0, for symbols without a
// key and for no symbol.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeymapTest,
    ::testing::Values(KeyCase{XK_a, 'A'}, KeyCase{XK_Z, 'Z'}, KeyCase{XK_0, '0'}, KeyCase{XK_9, '9'},
                      KeyCase{XK_F1, VK_F1}, KeyCase{XK_F12, VK_F12}, KeyCase{XK_Return, VK_RETURN},
                      KeyCase{XK_KP_Enter, VK_RETURN}, KeyCase{XK_Tab, VK_TAB}, KeyCase{XK_ISO_Left_Tab, VK_TAB},
                      KeyCase{XK_Escape, VK_ESCAPE}, KeyCase{XK_BackSpace, VK_BACK}, KeyCase{XK_Left, VK_LEFT},
                      KeyCase{XK_KP_Down, VK_DOWN}, KeyCase{XK_Shift_R, VK_SHIFT}, KeyCase{XK_Control_L, VK_CONTROL},
                      KeyCase{XK_Alt_L, VK_MENU}, KeyCase{XK_space, VK_SPACE}, KeyCase{XK_KP_5, VK_NUMPAD5},
                      KeyCase{XK_minus, VK_OEM_MINUS}, KeyCase{XK_underscore, VK_OEM_MINUS},
                      KeyCase{XK_exclam, '1'}, KeyCase{XK_parenright, '0'}, KeyCase{XK_question, VK_OEM_2},
                      KeyCase{XK_eacute, 0}, KeyCase{XK_F13, 0}, KeyCase{0, 0}),
    testsupport::PrintedCaseName());

// The counterpart of virtualKey: XK_eacute gives 0 there and a character here, while XK_a has a
// key and so gives 0 here.
TEST(KeymapExtraTest, OnlyLatinOneLettersWithoutAKeyBecomeCharacters) {
  // The cast matters where char is signed: 0xE9 is then -23 as a char and would never equal the
  // int 233.
  EXPECT_EQ(X11Keymap::extraCharacter(XK_eacute), static_cast<char>(0xE9));
  EXPECT_EQ(X11Keymap::extraCharacter(XK_nobreakspace), static_cast<char>(0xA0));
  EXPECT_EQ(X11Keymap::extraCharacter(XK_a), 0);
  EXPECT_EQ(X11Keymap::extraCharacter(XK_Return), 0);
  // Cut to its low byte, 0x20AC would pass for the Latin-1 code 0xAC, so the range has to be
  // checked before narrowing.
  EXPECT_EQ(X11Keymap::extraCharacter(0x20AC), 0) << "the euro sign's key symbol is not a Latin-1 code";
}

// Builds an image from RGBA bytes and derives the height: 24 bytes at width 3 are 6 pixels, so 2
// rows. The width must not be 0, and the bytes should fill whole rows because the division rounds
// down.
plat::RgbaImage Image(std::initializer_list<std::uint8_t> rgba, int width) {
  plat::RgbaImage img;
  img.rgba = rgba;
  img.width = width;
  img.height = static_cast<int>(img.rgba.size() / 4 / width);
  return img;
}

TEST(X11PixelsTest, PacksIntoTheVisualsChannelsAndBack) {
  const plat::RgbaImage img = Image({0x12, 0x34, 0x56, 255, 0xFF, 0x80, 0x00, 255, 1, 2, 3, 0}, 3);
  // The usual 24-bit visual.
  const plat::display::X11Pixels rgb(0xFF0000, 0xFF00, 0xFF);
  // The third pixel has alpha 0, so the background RGB(9, 8, 7) replaces its 1, 2, 3. Red lands in
  // the high byte here, the reverse of a COLORREF.
  EXPECT_EQ(rgb.pack(img, RGB(9, 8, 7)), (std::vector<std::uint32_t>{0x123456, 0xFF8000, 0x090807}));
  EXPECT_EQ(rgb.unpack(0x123456), RGB(0x12, 0x34, 0x56));
  // A 16-bit one keeps the top bits of each channel.
  const plat::display::X11Pixels r5g6b5(0xF800, 0x07E0, 0x001F);
  const auto packed = r5g6b5.pack(img, RGB(0, 0, 0));
  // Red 0xFF keeps five bits, 0x1F, and green 0x80 keeps six, 0x20. Unpacking shifts them back
  // with zeros below, so red returns as 0xF8 and not 0xFF.
  EXPECT_EQ(packed[1], (0x1Fu << 11) | (0x20u << 5));
  EXPECT_EQ(r5g6b5.unpack(packed[1]), RGB(0xF8, 0x80, 0x00));
  // Malformed images give nothing rather than reading past the pixels.
  plat::RgbaImage broken = img;
  // Width 3 and height 1 still call for 12 bytes, but only 5 are left.
  broken.rgba.resize(5);
  EXPECT_TRUE(rgb.pack(broken, 0).empty());
}

// A named set of changed pixels and the rectangle around them. Right and bottom are exclusive, so
// the single pixel (3, 2) expects {3, 2, 4, 3}.
struct ChangeCase {
  const char* name;
  std::vector<POINT> changed;  // pixels of a 7 x 5 image that the second image changes
  RECT expected;
};

void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class ChangedAreaTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(ChangedAreaTest, IsTheSmallestRectangleAroundEveryChangedPixel) {
  plat::RgbaImage before;
  before.width = 7;
  before.height = 5;
  before.rgba.assign(7 * 5 * 4, 200);
  plat::RgbaImage after = before;
  // Changes one channel only, the green byte. Pixel (3, 2) is byte (2 * 7 + 3) * 4 + 1 = 69.
  for (POINT p : GetParam().changed) after.rgba[(static_cast<size_t>(p.y) * 7 + p.x) * 4 + 1] = 17;
  const RECT r = plat::display::ChangedArea(before, after);
  EXPECT_EQ(r.left, GetParam().expected.left);
  EXPECT_EQ(r.top, GetParam().expected.top);
  EXPECT_EQ(r.right, GetParam().expected.right);
  EXPECT_EQ(r.bottom, GetParam().expected.bottom);
  // The same change laid in as a part of a larger image, one pixel in from its corner: the
  // part lands there and the rectangle is the same, moved with it.
  plat::RgbaImage shown;
  shown.width = 9;
  shown.height = 7;
  // Filled with the same 200 as the unchanged pixels, so only the changed ones differ from what is
  // already shown.
  shown.rgba.assign(9 * 7 * 4, 200);
  const RECT pasted = plat::display::PasteChanged(shown, after, POINT{1, 1});
  RECT moved = GetParam().expected;
  // An empty rectangle stays at zero; the check below accepts any empty result, whatever its
  // coordinates.
  if (!IsRectEmpty(&moved)) OffsetRect(&moved, 1, 1);
  EXPECT_TRUE(EqualRect(&pasted, &moved) || (IsRectEmpty(&pasted) && IsRectEmpty(&moved)))
      << pasted.left << "," << pasted.top << "-" << pasted.right << "," << pasted.bottom;
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 7; ++x) EXPECT_EQ(shown.pixel(x + 1, y + 1), after.pixel(x, y)) << x << "," << y;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ChangedAreaTest,
    ::testing::Values(ChangeCase{"Nothing", {}, {0, 0, 0, 0}}, ChangeCase{"OnePixel", {{3, 2}}, {3, 2, 4, 3}},
                      ChangeCase{"OppositeCorners", {{0, 0}, {6, 4}}, {0, 0, 7, 5}},
                      // The widest row is not the first or the last changed one.
                      ChangeCase{"ARowWiderInTheMiddle", {{3, 1}, {1, 2}, {5, 2}, {3, 3}}, {1, 1, 6, 4}},
                      ChangeCase{"LastColumnOnly", {{6, 1}, {6, 3}}, {6, 1, 7, 4}}),
    testsupport::PrintedCaseName());

// A 1 x 1 image against a 3 x 2 one reports the whole new image, {0, 0, 3, 2}, and two empty
// images report nothing.
TEST(ChangedArea, ANewSizeIsChangedEverywhereAndAnAreaPacksItsOwnPixels) {
  const plat::RgbaImage small = Image({1, 2, 3, 255}, 1);
  const plat::RgbaImage img = Image({0x10, 0, 0, 255, 0x20, 0, 0, 255, 0x30, 0, 0, 255,  // row 0
                                     0x40, 0, 0, 255, 0x50, 0, 0, 0, 0x60, 0, 0, 255},   // row 1
                                    3);
  const RECT whole = plat::display::ChangedArea(small, img);
  EXPECT_TRUE(whole.left == 0 && whole.top == 0 && whole.right == 3 && whole.bottom == 2);
  const RECT none = plat::display::ChangedArea(plat::RgbaImage{}, plat::RgbaImage{});
  EXPECT_TRUE(IsRectEmpty(&none));
  const plat::display::X11Pixels rgb(0xFF0000, 0xFF00, 0xFF);
  plat::display::X11Pixels::Words words;
  // Takes columns 1 and 2 of both rows, row by row. The 0x50 pixel has alpha 0 and comes out as
  // the background 0x090909.
  rgb.packInto(img, RECT{1, 0, 3, 2}, RGB(9, 9, 9), words);
  EXPECT_EQ(std::vector<std::uint32_t>(words.begin(), words.end()),
            (std::vector<std::uint32_t>{0x200000, 0x300000, 0x090909, 0x600000}));
  // An area outside the image packs nothing rather than reading past it.
  rgb.packInto(img, RECT{2, 1, 4, 2}, 0, words);
  // The area is refused, not clipped: pixel (2, 1) exists, but right edge 4 passes width 3. The
  // four words of the previous call must be gone too.
  EXPECT_TRUE(words.empty());
}

TEST(IconImageTest, KeepsTheMaskAsAlphaAndScales) {
  plat::InstallGdi();
  HICON icon = displaytest::MakeIcon(RGB(10, 200, 30), 16);
  ASSERT_NE(icon, nullptr);
  const plat::RgbaImage img = plat::display::IconImage(icon);
  ASSERT_EQ(img.width, 16);
  ASSERT_EQ(img.height, 16);
  EXPECT_EQ(img.alpha(2, 5), 0) << "left half is see-through";
  EXPECT_EQ(img.alpha(12, 5), 255);
  EXPECT_EQ(img.pixel(12, 5), RGB(10, 200, 30));
  const plat::RgbaImage big = plat::display::ScaleImage(img, 24, 24);
  ASSERT_EQ(big.width, 24);
  // Scaling 16 to 24 moves the edge between the see-through and the solid half from x = 8 to x =
  // 12, so 5 and 20 lie well to either side.
  EXPECT_EQ(big.alpha(5, 20), 0);
  EXPECT_EQ(big.pixel(20, 20), RGB(10, 200, 30));
  EXPECT_TRUE(plat::display::ScaleImage(img, 0, 4).empty());
  EXPECT_TRUE(plat::display::IconImage(nullptr).empty());
  DestroyIcon(icon);
}

}  // namespace
