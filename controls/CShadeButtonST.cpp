/*
 * Pre-renders three faces of a button as 8-bit bitmaps and picks one of them when painting.
 * BuildShadeBitmaps takes the window's size, and BuildFaces sets up a palette running from shadow
 * through face to highlight colour. FillEffect then writes palette indexes, so a higher value is a
 * lighter shade. The hover and selected faces are copies with a differently tinted palette.
 * Painting does not build anything, so the bitmaps must be built after the window has its size,
 * and again when that changes.
 */
#include "controls/CShadeButtonST.h"

#include <algorithm>

#include "platform/kits/PlatRand.h"

IMPLEMENT_DYNAMIC(CShadeButtonST, CButtonST)

namespace {

// The shading works on palette indexes: every value is taken modulo 256 when stored.
class FaceFill {
 public:
  // The divisor scales random numbers up to 32767. Granularity 10 gives 1638, so Noise runs from 0
  // - 10 to 20 - 10. The inner max prevents a division by zero at granularity 0.
  FaceFill(CCeXDib& dib, int granularity)
      : m_dib(dib),
        m_w(static_cast<int>(dib.GetWidth())),
        m_h(static_cast<int>(dib.GetHeight())),
        m_line(static_cast<int>(dib.GetLineWidth())),
        m_granularity(granularity),
        m_noiseDivisor(32767 / std::max(1, 2 * granularity)) {}

  int Width() const { return m_w; }
  int Height() const { return m_h; }
  // Row i counted from the first stored row (the bottom of the image).
  BYTE* Row(int i) { return m_dib.GetBits() + static_cast<size_t>(i) * m_line; }
  int Noise() { return plat::rand() / m_noiseDivisor - m_granularity; }
  int PlainNoise() { return plat::rand() / m_noiseDivisor; }
  void Put(int i, int j, int value) { Row(i)[j] = static_cast<BYTE>(value & 0xFF); }
  int Get(int i, int j) { return Row(i)[j]; }

 private:
  CCeXDib& m_dib;
  // Rows are stepped by m_line rather than m_w, because DIB rows are padded to a multiple of four
  // bytes.
  int m_w, m_h, m_line;
  int m_granularity;
  int m_noiseDivisor;
};

// Keeps the sign, flattens the middle and steepens the ends: 64 gives 16, while 127 gives 125.
int Cube(int t) { return ((t * t * t) / 128) / 128; }

void FillEffect(CCeXDib& dib, UINT effect, int granularity) {
  FaceFill f(dib, granularity);
  const int W = f.Width();
  const int H = f.Height();
  // The margins leave room for the noise, so that it does not wrap past 0 or 255: granularity 10
  // gives shades from 10 to 245, plus or minus 10.
  const int lo = granularity;
  const int hi = 255 - granularity;
  switch (effect) {
    case CShadeButtonST::SHS_DIAGSHADE: {
      // Each axis adds up to half the range. Row 0 is at the bottom, so the lightest corner is top
      // left and the darkest bottom right.
      const int a = (hi - lo) / 2;
      for (int i = 0; i < H; ++i)
        for (int j = 0; j < W; ++j) f.Put(i, j, lo + (a * i) / H + (a * (W - j)) / W + f.Noise());
      break;
    }
    case CShadeButtonST::SHS_HSHADE: {
      const int a = hi - lo;
      for (int i = 0; i < H; ++i)
        for (int j = 0; j < W; ++j) f.Put(i, j, lo + (a * i) / H + f.Noise());
      break;
    }
    case CShadeButtonST::SHS_VSHADE: {
      const int a = hi - lo;
      for (int i = 0; i < H; ++i)
        for (int j = 0; j < W; ++j) f.Put(i, j, lo + (a * (W - j)) / W + f.Noise());
      break;
    }
    case CShadeButtonST::SHS_HBUMP:
      for (int i = 0; i < H; ++i) {
        const int k = Cube((255 * i) / H - 127);
        const int value = (k * (128 - granularity)) / 128 + 128;
        for (int j = 0; j < W; ++j) f.Put(i, j, value + f.Noise());
      }
      break;
    case CShadeButtonST::SHS_VBUMP:
      for (int j = 0; j < W; ++j) {
        const int k = Cube((255 * (W - j)) / W - 127);
        const int value = (k * (128 - granularity)) / 128 + 128;
        for (int i = 0; i < H; ++i) f.Put(i, j, value + f.Noise());
      }
      break;
    case CShadeButtonST::SHS_SOFTBUMP:
      for (int i = 0; i < H; ++i) {
        const int h = Cube((255 * i) / H - 127);
        for (int j = 0; j < W; ++j) {
          const int k = Cube((255 * (W - j)) / W - 127);
          // Two cubes together can leave the range: -100 and -100 at granularity 10 give -184 +
          // 128 = -56, which is raised to 10. Stored unclamped, it would wrap to a light shade.
          const int value = std::clamp(((h + k) * (128 - granularity)) / 128 + 128, lo, hi);
          f.Put(i, j, value + f.Noise());
        }
      }
      break;
    case CShadeButtonST::SHS_HARDBUMP: {
      for (int i = 0; i < H; ++i) {
        const int t = (255 * i) / H - 127;
        const int value = (Cube(t) * (64 - granularity) * 2) / 128 + 128;
        for (int j = 0; j < W; ++j) f.Put(i, j, value + f.Noise());
      }
      // Narrow or flat buttons would divide by zero below; they keep the bump alone.
      const int d = std::min(16, W / 6);
      const int a = (H * H) / 4;
      if (d > 0 && a > 0) {
        for (int i = 0; i < H; ++i) {
          const int y = i - H / 2;
          for (int j = 0; j < W; ++j) {
            const int x = j - W / 2;
            // A parabola bounds the side bands. For W 96 and H 20, d is 16 and a is 100: xs is 32
            // in the middle row, so the bands are about 16 pixels wide there, and 48 at the bottom
            // row, where they vanish.
            const int xs = (y * d * y) / a + W / 2 - d;
            // The right band darkens towards its edge, and the left one below lightens towards its
            // own.
            if (x > xs) f.Put(i, j, lo + ((W - j) * 128) / d);
            if (x + xs < 0) f.Put(i, j, hi - (j * 128) / d);
            f.Put(i, j, f.Get(i, j) + f.Noise());
          }
        }
      }
      break;
    }
    case CShadeButtonST::SHS_METAL: {
      dib.Clear(0);
      const int side = std::min(W, H);
      if (W > 0 && H > 0 && 32767 / W > 0 && 32767 / H > 0 && 32767 / side > 0) {
        for (int stroke = 0; stroke < 200; ++stroke) {
          const int x = plat::rand() / (32767 / W);
          const int y = plat::rand() / (32767 / H);
          const int length = (plat::rand() / (32767 / side)) / 2;
          // Streak shades run from 0 to 40, which is the 40 held back from the gradient below. At
          // granularity 10 the highest sum is 40 + 97 + 97 + 20 = 254, so nothing wraps.
          const BYTE d = static_cast<BYTE>(plat::rand() / 819);
          for (int n = 0; n < length; ++n) {
            if (x - n > 0 && y + n < H) dib.SetPixelIndex(x - n, y + n, d);
            if (x + n < W && y - n > 0) dib.SetPixelIndex(W - x + n, y - n, d);
          }
        }
      }
      const int a = (hi - lo - 40) / 2;
      for (int i = 0; i < H; ++i)
        for (int j = 0; j < W; ++j)
          f.Put(i, j, f.Get(i, j) + (a * (W - j)) / W + (a * i) / H + f.PlainNoise());
      break;
    }
    default:
      dib.Clear(255);
      break;
  }
}

}  // namespace

CShadeButtonST::CShadeButtonST() = default;
CShadeButtonST::~CShadeButtonST() = default;

void CShadeButtonST::BuildFaces(int width, int height, UINT effect, BYTE granularity, BYTE highlight,
                                BYTE coloring, COLORREF color, COLORREF hoverColor,
                                COLORREF selectedColor, CCeXDib* normal, CCeXDib* hover,
                                CCeXDib* selected) {
  if (!normal->Create(static_cast<DWORD>(std::max(0, width)), static_cast<DWORD>(std::max(0, height)), 8)) {
    // The other two faces are dropped as well, so none survives from an earlier build.
    hover->Destroy();
    selected->Destroy();
    return;
  }
  const COLORREF s = ::GetSysColor(COLOR_BTNSHADOW);
  const COLORREF fc = ::GetSysColor(COLOR_BTNFACE);
  const COLORREF l = ::GetSysColor(COLOR_BTNHILIGHT);
  auto mix = [](COLORREF a, COLORREF b, int i, int channel) {
    const int ca = channel == 0 ? GetRValue(a) : channel == 1 ? GetGValue(a) : GetBValue(a);
    const int cb = channel == 0 ? GetRValue(b) : channel == 1 ? GetGValue(b) : GetBValue(b);
    // A weighted mean in 128ths: 100 and 200 at i = 32 give (96 * 100 + 32 * 200) / 128 = 125.
    return static_cast<BYTE>(((128 - i) * ca + i * cb) / 128);
  };
  for (int i = 0; i <= 128; ++i) {
    normal->SetPaletteIndex(static_cast<BYTE>(i), mix(s, fc, i, 0), mix(s, fc, i, 1), mix(s, fc, i, 2));
  }
  // Entry 128, set to the pure face colour above, is overwritten here with the first step towards
  // the highlight; entry 255 is the pure highlight.
  for (int i = 1; i <= 128; ++i) {
    normal->SetPaletteIndex(static_cast<BYTE>(127 + i), mix(fc, l, i, 0), mix(fc, l, i, 1), mix(fc, l, i, 2));
  }
  normal->BlendPalette(color, std::min<DWORD>(coloring, 100));
  FillEffect(*normal, effect, granularity);
  // Copied after the fill, so all three faces share the same random grain and it does not jump
  // when the state changes.
  hover->Clone(normal);
  hover->BlendPalette(hoverColor, std::min<DWORD>(highlight, 100));
  selected->Clone(normal);
  selected->BlendPalette(selectedColor, std::min<DWORD>(highlight, 100));
}

void CShadeButtonST::BuildShadeBitmaps(UINT effect, BYTE granularity, BYTE highlight, BYTE coloring,
                                       COLORREF color, COLORREF hoverColor, COLORREF selectedColor) {
  CRect rect;
  if (m_hWnd) GetWindowRect(&rect);
  BuildFaces(rect.Width(), rect.Height(), effect, granularity, highlight, coloring, color, hoverColor,
             selectedColor, &m_dNormal, &m_dHover, &m_dSelected);
}

DWORD CShadeButtonST::PaintBackground(CDC* dc, CRect*) {
  // The mouse being over the button takes precedence over the selected state, and the one-pixel
  // shift for a press shows only in that case.
  if (m_bMouseOnButton) {
    if (m_bIsPressed) m_dHover.Draw(dc->m_hDC, 1, 1);
    else m_dHover.Draw(dc->m_hDC, 0, 0);
  } else if (m_bSelected == 1) {
    m_dSelected.Draw(dc->m_hDC, 0, 0);
  } else {
    m_dNormal.Draw(dc->m_hDC, 0, 0);
  }
  return BTNST_OK;
}

// Draws nothing and reports success, so no border is laid over the shaded face.
DWORD CShadeButtonST::PaintBorder(CDC*, CRect*) { return BTNST_OK; }
