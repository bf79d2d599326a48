/*
 * Converts between RGBA images and the pixel words of an X visual, works out which part of an
 * image changed, and renders icons and tip text into RGBA images through GDI. The visual's colour
 * masks are split once into shifts and widths, which packing and unpacking then share. Packing
 * treats alpha as a yes or no: a pixel below 128 becomes the background, and nothing is blended.
 * GDI bitmaps are read back as top-down 32-bit rows before they become images. Input that cannot
 * be used gives an empty result.
 */
#include "platform/display/X11Pixels.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/WideLoops.h"
#include "platform/gdi/WinGdi.h"
#include "platform/user/WinUser.h"

namespace plat::display {

X11Pixels::X11Pixels(unsigned long redMask, unsigned long greenMask, unsigned long blueMask)
    : red_(channelOf(redMask)), green_(channelOf(greenMask)), blue_(channelOf(blueMask)) {}

// Splits a mask into the position and the length of its lowest run of set bits. For 0xF800 the
// first loop shifts 11 times and the second counts 5 bits. A zero mask has to leave early, since
// the first loop would never find a set bit.
X11Pixels::Channel X11Pixels::channelOf(unsigned long mask) {
  Channel c;
  if (!mask) return c;
  while (!(mask & 1)) {
    mask >>= 1;
    ++c.shift;
  }
  // Cleared so that the count below does not add to the member's initial value.
  c.bits = 0;
  while (mask & 1) {
    mask >>= 1;
    ++c.bits;
  }
  return c;
}

// Fits each 8-bit value to its channel's width by dropping or adding low bits, then moves it into
// position. With a 5-bit channel at shift 11, 255 becomes 31 and then 0xF800; a 10-bit channel
// gets 255 << 2, which is 1020.
std::uint32_t X11Pixels::place(std::uint8_t r, std::uint8_t g, std::uint8_t b) const {
  auto put = [](std::uint8_t v, Channel c) -> std::uint32_t {
    const std::uint32_t scaled = c.bits >= 8 ? (static_cast<std::uint32_t>(v) << (c.bits - 8)) : (v >> (8 - c.bits));
    return scaled << c.shift;
  };
  return put(r, red_) | put(g, green_) | put(b, blue_);
}

void X11Pixels::packInto(const RgbaImage& image, COLORREF background, Words& out) const {
  packInto(image, RECT{0, 0, image.width, image.height}, background, out);
}

// The precondition of the raw-pointer packInto, which does no checks itself: the byte count
// matches the dimensions and the area is non-empty and inside the image. The cast to size_t keeps
// the product from overflowing int.
bool X11Pixels::Packable(const RgbaImage& image, const RECT& area) {
  const size_t count = static_cast<size_t>(image.width) * image.height;
  return !image.empty() && image.rgba.size() == count * 4 && area.left >= 0 && area.top >= 0 &&
         area.right <= image.width && area.bottom <= image.height && area.left < area.right && area.top < area.bottom;
}

void X11Pixels::packInto(const RgbaImage& image, const RECT& area, COLORREF background, Words& out) const {
  if (!Packable(image, area)) {
    out.clear();
    return;
  }
  // The output rows are as wide as the area and follow each other without padding.
  out.resize(static_cast<size_t>(area.right - area.left) * (area.bottom - area.top));
  packInto(image, area, background, out.data());
}

namespace {

// A row of R, G, B, A pixels as 0xRRGGBB words, the background where a pixel is transparent:
// whole words, in a loop the compiler widens.
WIDE_LOOP void PackPlainRow(const std::uint8_t* __restrict p, std::uint32_t* __restrict to, int width,
                            std::uint32_t fill) {
  for (int x = 0; x < width; ++x, p += 4) {
    const std::uint32_t in = std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
                             (std::uint32_t{p[3]} << 24);
    // Swaps red and blue. The bytes 12 34 56 FF (hex) are read as 0xFF563412 and leave as
    // 0x123456; the alpha byte is dropped.
    const std::uint32_t word = ((in & 0xFFu) << 16) | (in & 0xFF00u) | ((in >> 16) & 0xFFu);
    to[x] = (in >> 24) < 128 ? fill : word;
  }
}

}  // namespace

// The caller must have checked the area with Packable and must supply room for its width times
// height words at to.
void X11Pixels::packInto(const RgbaImage& image, const RECT& area, COLORREF background, std::uint32_t* to) const {
  const int width = area.right - area.left;
  const std::uint32_t fill = place(GetRValue(background), GetGValue(background), GetBValue(background));
  // The usual 24-bit visual (0xRRGGBB) takes each byte as it is, in a loop the compiler can
  // widen; others go channel by channel.
  const bool plain = red_.bits == 8 && green_.bits == 8 && blue_.bits == 8 && red_.shift == 16 &&
                     green_.shift == 8 && blue_.shift == 0;
  for (int y = area.top; y < area.bottom; ++y) {
    // The source steps by the full image width, even when the area is narrower.
    const std::uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + area.left) * 4];
    if (plain) {
      PackPlainRow(p, to, width, fill);
      to += width;
    } else {
      for (int x = 0; x < width; ++x, p += 4) *to++ = p[3] < 128 ? fill : place(p[0], p[1], p[2]);
    }
  }
}

namespace {

// Widens [left, right) to hold the first and the last pixel in which rows a and b (width
// pixels of four bytes) differ; the pixels already inside are not compared again.
void WidenToDifferences(const std::uint8_t* a, const std::uint8_t* b, int width, int& left, int& right) {
  // Scans inward from each edge and stops at the current bounds, so the range can only grow. With
  // left = 3 and right = 5 in a 10-pixel row, a difference at pixel 7 alone gives [3, 8).
  int l = 0;
  while (l < left && std::memcmp(a + l * 4, b + l * 4, 4) == 0) ++l;
  left = l;
  int r = width;
  while (r > right && std::memcmp(a + (r - 1) * 4, b + (r - 1) * 4, 4) == 0) --r;
  right = r;
}

}  // namespace

// Gives the smallest rectangle holding every differing pixel, with exclusive right and bottom.
// Differences at (3, 2) and (7, 5) give {3, 2, 8, 6}. Images of different sizes count as changed
// all over, and equal ones give an empty rectangle.
RECT ChangedArea(const RgbaImage& before, const RgbaImage& after) {
  if (before.width != after.width || before.height != after.height || before.rgba.size() != after.rgba.size()) {
    return RECT{0, 0, after.width, after.height};
  }
  const size_t rowBytes = static_cast<size_t>(after.width) * 4;
  auto rowOf = [rowBytes](const RgbaImage& image, int y) { return image.rgba.data() + y * rowBytes; };
  auto rowDiffers = [&](int y) { return std::memcmp(rowOf(before, y), rowOf(after, y), rowBytes) != 0; };
  int top = 0;
  while (top < after.height && !rowDiffers(top)) ++top;
  // Needed before the upward scan, which has no bound of its own and relies on row top being
  // different to stop.
  if (top == after.height) return RECT{0, 0, 0, 0};
  int bottom = after.height;
  while (!rowDiffers(bottom - 1)) --bottom;
  // Starts as an inside-out range, so the first differing row sets both ends.
  int left = after.width, right = 0;
  for (int y = top; y < bottom; ++y) {
    WidenToDifferences(rowOf(before, y), rowOf(after, y), after.width, left, right);
  }
  return RECT{left, top, right, bottom};
}

// Copies part into the larger image and returns what really changed, in the larger image's
// coordinates. A part that sticks out or has the wrong byte count is refused whole: nothing is
// written and the rectangle is empty, the same answer as for no change.
RECT PasteChanged(RgbaImage& into, const RgbaImage& part, POINT at) {
  RECT area{at.x, at.y, at.x + part.width, at.y + part.height};
  if (part.empty() || at.x < 0 || at.y < 0 || area.right > into.width || area.bottom > into.height ||
      part.rgba.size() != static_cast<size_t>(part.width) * part.height * 4) {
    return RECT{0, 0, 0, 0};
  }
  const size_t rowBytes = static_cast<size_t>(part.width) * 4;
  int top = -1, bottom = -1, left = part.width, right = 0;
  for (int y = 0; y < part.height; ++y) {
    std::uint8_t* to = into.rgba.data() + (static_cast<size_t>(y + at.y) * into.width + at.x) * 4;
    const std::uint8_t* from = part.rgba.data() + y * rowBytes;
    if (std::memcmp(to, from, rowBytes) == 0) continue;
    if (top < 0) top = y;
    bottom = y + 1;
    // Must come before the copy, after which the two rows would be equal.
    WidenToDifferences(to, from, part.width, left, right);
    std::memcpy(to, from, rowBytes);
  }
  if (top < 0) return RECT{0, 0, 0, 0};
  // The bounds so far are relative to part. Pasted at (10, 20), a change in columns 2 to 4 of row
  // 1 gives {12, 21, 15, 22}.
  return RECT{at.x + left, at.y + top, at.x + right, at.y + bottom};
}

std::vector<std::uint32_t> X11Pixels::pack(const RgbaImage& image, COLORREF background) const {
  Words words;
  packInto(image, background, words);
  return std::vector<std::uint32_t>(words.begin(), words.end());
}

// Reverses place, except for the low bits a narrow channel lost: 255 stored in 5 bits is 31 and
// comes back as 248.
COLORREF X11Pixels::unpack(unsigned long pixel) const {
  auto get = [pixel](Channel c) -> std::uint8_t {
    const unsigned long v = (pixel >> c.shift) & ((1ul << c.bits) - 1);
    return static_cast<std::uint8_t>(c.bits >= 8 ? (v >> (c.bits - 8)) : (v << (8 - c.bits)));
  };
  return RGB(get(red_), get(green_), get(blue_));
}

namespace {

// The bitmap's pixels as 32-bit top-down rows (0x00RRGGBB), or empty.
std::vector<std::uint32_t> ReadBitmap(HBITMAP bitmap, int width, int height) {
  std::vector<std::uint32_t> pixels(static_cast<size_t>(width) * height);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  // A negative height asks GDI for the top row first; a positive one would give the rows
  // bottom-up.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  HDC screen = GetDC(nullptr);
  const int rows = GetDIBits(screen, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  // A partial read counts as a failure, so callers only have to test for empty.
  if (rows != height) pixels.clear();
  return pixels;
}

// Rows as ReadBitmap gives them, as an opaque image.
RgbaImage FromRows(const std::vector<std::uint32_t>& pixels, int w, int h) {
  RgbaImage out;
  out.width = w;
  out.height = h;
  out.rgba.resize(pixels.size() * 4);
  for (size_t i = 0; i < pixels.size(); ++i) {
    std::uint8_t* p = &out.rgba[i * 4];
    p[0] = static_cast<std::uint8_t>(pixels[i] >> 16);
    p[1] = static_cast<std::uint8_t>(pixels[i] >> 8);
    p[2] = static_cast<std::uint8_t>(pixels[i]);
    // GDI colours carry no alpha in the high byte, so it is ignored and the pixel is made opaque;
    // IconImage clears alpha afterwards from the mask.
    p[3] = 255;
  }
  return out;
}

}  // namespace

// Combines an icon's colour bitmap with its mask. An icon without a colour bitmap gives an empty
// image, and one whose mask cannot be read stays fully opaque.
RgbaImage IconImage(HICON icon) {
  ICONINFO info{};
  if (!icon || !GetIconInfo(icon, &info)) return {};
  BITMAP bm{};
  RgbaImage out;
  if (info.hbmColor && GetObjectA(info.hbmColor, sizeof(bm), &bm) && bm.bmWidth > 0 && bm.bmHeight > 0) {
    const int w = bm.bmWidth, h = bm.bmHeight;
    const std::vector<std::uint32_t> color = ReadBitmap(info.hbmColor, w, h);
    const std::vector<std::uint32_t> mask = info.hbmMask ? ReadBitmap(info.hbmMask, w, h) : std::vector<std::uint32_t>{};
    if (!color.empty()) {
      out = FromRows(color, w, h);
      // A white mask pixel is where the icon lets the background through.
      for (size_t i = 0; i < color.size() && mask.size() == color.size(); ++i) {
        if ((mask[i] & 0xFFFFFF) != 0) out.rgba[i * 4 + 3] = 0;
      }
    }
  }
  // GetIconInfo hands out bitmaps that the caller owns, so both are deleted whether or not they
  // could be read.
  if (info.hbmColor) DeleteObject(info.hbmColor);
  if (info.hbmMask) DeleteObject(info.hbmMask);
  return out;
}

// Measures the text first, then draws it with its frame on a bitmap of just that size.
RgbaImage TipImage(const std::string& tip) {
  if (tip.empty()) return {};
  constexpr int kPad = 3;  // between the frame and the text
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  RECT text{0, 0, 0, 0};
  // DT_CALCRECT draws nothing and only sizes the rectangle. The font must already be selected, and
  // the flags must match those of the real drawing below for the text to fit.
  DrawTextA(dc, tip.c_str(), -1, &text, DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS);
  // Each side takes the padding plus one pixel of frame, so text of 50 by 13 makes a bitmap of 58
  // by 21.
  const int w = text.right + 2 * (kPad + 1);
  const int h = text.bottom + 2 * (kPad + 1);
  // Made from the screen DC, because a new memory DC holds a monochrome bitmap and would give a
  // monochrome one here.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  const RECT all{0, 0, w, h};
  FillRect(dc, &all, GetSysColorBrush(COLOR_INFOBK));
  FrameRect(dc, &all, GetSysColorBrush(COLOR_INFOTEXT));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
  OffsetRect(&text, kPad + 1, kPad + 1);
  DrawTextA(dc, tip.c_str(), -1, &text, DT_NOPREFIX | DT_EXPANDTABS);
  // GetDIBits needs the bitmap out of any DC, and the DC needs its own objects back before it is
  // deleted.
  SelectObject(dc, oldBitmap);
  SelectObject(dc, oldFont);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  const std::vector<std::uint32_t> pixels = ReadBitmap(bitmap, w, h);
  DeleteObject(bitmap);
  return pixels.empty() ? RgbaImage{} : FromRows(pixels, w, h);
}

// Takes the nearest source pixel at or before each position, without averaging, so alpha stays as
// sharp as it was. Going from 4 pixels wide to 2 picks columns 0 and 2.
RgbaImage ScaleImage(const RgbaImage& image, int width, int height) {
  if (image.empty() || width <= 0 || height <= 0) return {};
  if (image.width == width && image.height == height) return image;
  RgbaImage out;
  out.width = width;
  out.height = height;
  out.rgba.resize(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    // Multiplied in 64 bits to avoid overflow; as y is below height, the result stays below
    // image.height.
    const int sy = static_cast<int>(static_cast<long long>(y) * image.height / height);
    for (int x = 0; x < width; ++x) {
      const int sx = static_cast<int>(static_cast<long long>(x) * image.width / width);
      const std::uint8_t* from = &image.rgba[(static_cast<size_t>(sy) * image.width + sx) * 4];
      std::copy(from, from + 4, &out.rgba[(static_cast<size_t>(y) * width + x) * 4]);
    }
  }
  return out;
}

}  // namespace plat::display
