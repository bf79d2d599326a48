// The drawing API: device contexts, pens, brushes, fonts, bitmaps, regions, text, shapes,
// blits, icons and image lists. ANSI forms carry the "A" suffix; the plain names are inline
// aliases. Failures are reported as the platform does (FALSE / NULL / 0 / CLR_INVALID, and
// the last error where the platform sets one).
#pragma once

#include "platform/base/WinError.h"
#include "platform/base/WinTypes.h"
#include "platform/gdi/WinGdiConstants.h"

// ---- Structures ---------------------------------------------------------------------------------
struct LOGPEN {
  UINT lopnStyle;
  // Only x carries the pen width; y exists because the platform declares the field as a POINT.
  POINT lopnWidth;
  COLORREF lopnColor;
};
struct LOGBRUSH {
  UINT lbStyle;
  COLORREF lbColor;
  // How this is read depends on lbStyle: a hatched brush keeps a hatch index here and a pattern
  // brush a bitmap handle, hence the pointer-sized type. A solid brush uses lbColor alone.
  ULONG_PTR lbHatch;
};
struct LOGFONTA {
  // By the platform's convention a negative height asks for the em height, and a positive one for
  // the cell height with internal leading included. A 9-point font at 96 dpi is -12, since 9 * 96
  // / 72 = 12.
  LONG lfHeight;
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  // Nonzero underlines the whole run. The character ranges passed to DrawTextRun for mnemonics are
  // separate from this and come on top of it.
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  // LF_FACESIZE counts the terminator. GetTextFaceA reads the name with that bound, so a full
  // array without a zero does not make it run past the end.
  CHAR lfFaceName[LF_FACESIZE];
};
using LOGFONT = LOGFONTA;
using LPLOGFONTA = LOGFONTA*;
using LPLOGFONT = LOGFONTA*;
struct TEXTMETRICA {
  // The height is ascent plus descent. Internal leading lies inside it, while external leading is
  // extra space for the caller to add between lines: height 16 with external leading 2 gives a
  // line step of 18.
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  BYTE tmFirstChar;
  BYTE tmLastChar;
  BYTE tmDefaultChar;
  BYTE tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  // The low four bits are flags and the high four the font family; GetTextMetricsA takes the
  // family from the selected font's lfPitchAndFamily.
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
};
using TEXTMETRIC = TEXTMETRICA;
using LPTEXTMETRICA = TEXTMETRICA*;
using LPTEXTMETRIC = TEXTMETRICA*;
struct BITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  LPVOID bmBits;
};
using LPBITMAP = BITMAP*;
struct RGBQUAD {
  // Blue comes first here, while COLORREF (0x00BBGGRR) and PALETTEENTRY start with red in memory.
  // Copying between them without reordering swaps red and blue.
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
};
struct BITMAPINFOHEADER {
  // The caller sets this to the size of the header, 40 bytes for this struct; it is how the
  // platform tells header versions apart.
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;  // positive: bottom-up rows; negative: top-down
  WORD biPlanes;
  // DIB rows are padded to a multiple of four bytes: 5 pixels at 24 bits take 15 bytes and occupy
  // 16. Code that steps through rows must use the padded size.
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};
using LPBITMAPINFOHEADER = BITMAPINFOHEADER*;
// bmiColors is followed by the rest of the colour table (biClrUsed entries, or 2^bitcount
// for 1/4/8 bits when biClrUsed is 0).
struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  // The struct has room for one colour only, so a larger table needs a larger allocation. An 8-bit
  // image with biClrUsed 0 needs 40 + 256 * 4 = 1064 bytes.
  RGBQUAD bmiColors[1];
};
using LPBITMAPINFO = BITMAPINFO*;
struct DIBSECTION {
  BITMAP dsBm;
  BITMAPINFOHEADER dsBmih;
  // Red, green and blue channel masks, in that order, for bitmaps whose biCompression is
  // BI_BITFIELDS.
  DWORD dsBitfields[3];
  HANDLE dshSection;
  DWORD dsOffset;
};
struct ICONINFO {
  // TRUE describes an icon and FALSE a cursor; the hotspot fields matter for cursors.
  BOOL fIcon;
  DWORD xHotspot;
  DWORD yHotspot;
  // For a black and white icon without hbmColor this bitmap is twice the icon's height, with the
  // AND mask in the upper half and the XOR mask in the lower.
  HBITMAP hbmMask;
  HBITMAP hbmColor;
};
using PICONINFO = ICONINFO*;
using COLOR16 = USHORT;
struct TRIVERTEX {
  LONG x;
  LONG y;
  // Channels are 16 bits wide with the usual 8-bit value in the high byte, so 0x80 is written as
  // 0x8000. An unshifted byte value would come out almost black.
  COLOR16 Red;
  COLOR16 Green;
  COLOR16 Blue;
  COLOR16 Alpha;
};
using PTRIVERTEX = TRIVERTEX*;
struct GRADIENT_RECT {
  // Both members are indices into the vertex array given to GradientFill, not coordinates.
  ULONG UpperLeft;
  ULONG LowerRight;
};
struct BLENDFUNCTION {
  BYTE BlendOp;
  BYTE BlendFlags;
  // Scales the whole source: 255 leaves it unchanged and 0 makes it invisible. With AC_SRC_ALPHA
  // in AlphaFormat the source pixels also carry their own alpha, and their colours must already be
  // multiplied by it.
  BYTE SourceConstantAlpha;
  BYTE AlphaFormat;
};
struct PALETTEENTRY {
  BYTE peRed;
  BYTE peGreen;
  BYTE peBlue;
  BYTE peFlags;
};
struct LOGPALETTE {
  WORD palVersion;
  WORD palNumEntries;
  // One entry is part of the struct, so 16 colours need 4 + 16 * 4 = 68 bytes.
  PALETTEENTRY palPalEntry[1];  // palNumEntries entries follow
};
struct DRAWTEXTPARAMS {
  // The caller sets cbSize to the size of this struct before the call; uiLengthDrawn is an output,
  // which is why DrawTextExA takes a non-const pointer.
  UINT cbSize;
  int iTabLength;
  int iLeftMargin;
  int iRightMargin;
  UINT uiLengthDrawn;
};
using DRAWSTATEPROC = BOOL(CALLBACK*)(HDC hdc, LPARAM lData, WPARAM wData, int cx, int cy);

// ---- Device contexts ----------------------------------------------------------------------------
HDC CreateCompatibleDC(HDC hdc);
BOOL DeleteDC(HDC hdc);
// Window DCs draw into the window's backing surface (client area; GetWindowDC: the client
// area too, our frames are drawn by the display).
HDC GetDC(HWND hwnd);
HDC GetWindowDC(HWND hwnd);
// Pairs with GetDC and GetWindowDC. A DC made by CreateCompatibleDC is ended with DeleteDC
// instead.
int ReleaseDC(HWND hwnd, HDC hdc);
HWND WindowFromDC(HDC hdc);
int SaveDC(HDC hdc);
// A positive savedDc is a value SaveDC returned; a negative one counts back from the current
// state, so -1 restores the latest save. Saves made after the restored one are discarded.
BOOL RestoreDC(HDC hdc, int savedDc);
int GetDeviceCaps(HDC hdc, int index);
BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old);
BOOL GetViewportOrgEx(HDC hdc, LPPOINT pt);
BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT old);
BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT old);
BOOL GetWindowOrgEx(HDC hdc, LPPOINT pt);
BOOL DPtoLP(HDC hdc, LPPOINT pts, int count);
BOOL LPtoDP(HDC hdc, LPPOINT pts, int count);
int SetMapMode(HDC hdc, int mode);
int GetMapMode(HDC hdc);
// OPAQUE makes DrawTextRun fill each text cell with the background colour before the glyphs. The
// rectangle fill of ETO_OPAQUE happens in either mode.
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF color);
COLORREF GetBkColor(HDC hdc);
COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF GetTextColor(HDC hdc);
// Alignment changes what x and y mean to TextOutA and ExtTextOutA. With TA_UPDATECP the two calls
// ignore them, start at the current position and advance it unless the text is centred.
UINT SetTextAlign(HDC hdc, UINT align);
UINT GetTextAlign(HDC hdc);
int SetROP2(HDC hdc, int rop2);
int GetROP2(HDC hdc);
int SetStretchBltMode(HDC hdc, int mode);
int GetStretchBltMode(HDC hdc);
int SetPolyFillMode(HDC hdc, int mode);
int GetPolyFillMode(HDC hdc);
BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT old);
COLORREF SetDCBrushColor(HDC hdc, COLORREF color);
COLORREF SetDCPenColor(HDC hdc, COLORREF color);
BOOL GdiFlush();

// ---- Objects ----------------------------------------------------------------------------------
HGDIOBJ GetStockObject(int index);
// Returns the object that was selected before. Callers keep it and select it back before deleting
// their own object, since an object should not be deleted while a DC still uses it.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj);
BOOL DeleteObject(HGDIOBJ obj);
int GetObjectA(HGDIOBJ obj, int size, LPVOID out);
DWORD GetObjectType(HGDIOBJ obj);
HGDIOBJ GetCurrentObject(HDC hdc, UINT type);
HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* lp);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreatePatternBrush(HBITMAP bitmap);
HBRUSH CreateHatchBrush(int hatch, COLORREF color);
HBRUSH CreateBrushIndirect(const LOGBRUSH* lb);
HFONT CreateFontIndirectA(const LOGFONTA* lf);
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight,
                  DWORD italic, DWORD underline, DWORD strikeOut, DWORD charSet,
                  DWORD outPrecision, DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily,
                  LPCSTR faceName);
HPALETTE CreatePalette(const LOGPALETTE* lp);
HPALETTE SelectPalette(HDC hdc, HPALETTE pal, BOOL forceBackground);
UINT RealizePalette(HDC hdc);
UINT GetPaletteEntries(HPALETTE pal, UINT start, UINT count, PALETTEENTRY* entries);

// ---- Bitmaps ----------------------------------------------------------------------------------
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
// The pointer stored in bits is memory tied to the bitmap: it must not be used after the bitmap is
// deleted, nor freed separately when section is null.
HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* bmi, UINT usage, void** bits,
                         HANDLE section, DWORD offset);
HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* bmi, UINT usage);
int GetDIBits(HDC hdc, HBITMAP bitmap, UINT startScan, UINT scanLines, LPVOID bits,
              LPBITMAPINFO bmi, UINT usage);
int SetDIBits(HDC hdc, HBITMAP bitmap, UINT startScan, UINT scanLines, const void* bits,
              const BITMAPINFO* bmi, UINT usage);
LONG GetBitmapBits(HBITMAP bitmap, LONG size, LPVOID bits);
BOOL GetBitmapDimensionEx(HBITMAP bitmap, LPSIZE size);
HBITMAP LoadBitmapA(HINSTANCE instance, LPCSTR name);
HANDLE LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags);

// ---- Regions and clipping ---------------------------------------------------------------------------
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int widthEllipse,
                        int heightEllipse);
HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
// dst must already be a region handle, for example from CreateRectRgn(0, 0, 0, 0), because the
// call replaces its contents and creates nothing. Source order matters for RGN_DIFF, which keeps
// src1 minus src2.
int CombineRgn(HRGN dst, HRGN src1, HRGN src2, int mode);
BOOL SetRectRgn(HRGN rgn, int left, int top, int right, int bottom);
int OffsetRgn(HRGN rgn, int dx, int dy);
int GetRgnBox(HRGN rgn, LPRECT rect);
BOOL PtInRegion(HRGN rgn, int x, int y);
BOOL RectInRegion(HRGN rgn, const RECT* rect);
BOOL EqualRgn(HRGN a, HRGN b);
BOOL FillRgn(HDC hdc, HRGN rgn, HBRUSH brush);
BOOL FrameRgn(HDC hdc, HRGN rgn, HBRUSH brush, int width, int height);
BOOL PaintRgn(HDC hdc, HRGN rgn);
BOOL InvertRgn(HDC hdc, HRGN rgn);
int SelectClipRgn(HDC hdc, HRGN rgn);
int ExtSelectClipRgn(HDC hdc, HRGN rgn, int mode);
int GetClipBox(HDC hdc, LPRECT rect);
// Unlike its neighbours this does not return a region type: 1 means a clip region was copied into
// rgn, 0 that the DC has none, and -1 an error.
int GetClipRgn(HDC hdc, HRGN rgn);
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom);
int OffsetClipRgn(HDC hdc, int dx, int dy);
BOOL PtVisible(HDC hdc, int x, int y);
BOOL RectVisible(HDC hdc, const RECT* rect);
// The window's shape (region owned by the system afterwards); NULL restores the rectangle.
int SetWindowRgn(HWND hwnd, HRGN rgn, BOOL redraw);
int GetWindowRgn(HWND hwnd, HRGN rgn);

// ---- Text ---------------------------------------------------------------------------------------
BOOL TextOutA(HDC hdc, int x, int y, LPCSTR text, int length);
// dx gives one advance per character and replaces the measured widths, both for placing characters
// and for alignment. With null dx the run is laid out as a whole.
BOOL ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT length,
                 const INT* dx);
BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR text, int length, LPSIZE size);
BOOL GetTextExtentExPointA(HDC hdc, LPCSTR text, int length, int maxExtent, LPINT fit,
                           LPINT dx, LPSIZE size);
BOOL GetTextMetricsA(HDC hdc, LPTEXTMETRICA tm);
int GetTextFaceA(HDC hdc, int size, LPSTR face);
BOOL GetCharWidth32A(HDC hdc, UINT first, UINT last, LPINT widths);
int DrawTextA(HDC hdc, LPCSTR text, int length, LPRECT rect, UINT format);
// The text is not const because DT_MODIFYSTRING lets the call write the shortened string back into
// the caller's buffer.
int DrawTextExA(HDC hdc, LPSTR text, int length, LPRECT rect, UINT format,
                DRAWTEXTPARAMS* params);

// ---- Lines and shapes ---------------------------------------------------------------------------
BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT old);
// Draws from the current position up to but not including (x, y), then makes (x, y) the current
// position, so successive calls join up.
BOOL LineTo(HDC hdc, int x, int y);
BOOL GetCurrentPositionEx(HDC hdc, LPPOINT pt);
BOOL Polyline(HDC hdc, const POINT* pts, int count);
BOOL PolylineTo(HDC hdc, const POINT* pts, DWORD count);
BOOL Polygon(HDC hdc, const POINT* pts, int count);
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
// width and height are the full axes of the corner ellipse, not radii: 10 by 10 rounds each corner
// with a radius of 5.
BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height);
BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom);
BOOL Pie(HDC hdc, int left, int top, int right, int bottom, int xr1, int yr1, int xr2, int yr2);
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush);
BOOL InvertRect(HDC hdc, const RECT* rect);
BOOL DrawEdge(HDC hdc, LPRECT rect, UINT edge, UINT flags);
// Drawn by XOR, so a second call with the same rectangle removes it. Calls must therefore be
// paired, with no repaint between them.
BOOL DrawFocusRect(HDC hdc, const RECT* rect);
COLORREF GetPixel(HDC hdc, int x, int y);
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);
BOOL SetPixelV(HDC hdc, int x, int y, COLORREF color);
BOOL GradientFill(HDC hdc, PTRIVERTEX vertices, ULONG nVertices, PVOID mesh, ULONG nMesh,
                  ULONG mode);

// ---- Blits --------------------------------------------------------------------------------------
BOOL BitBlt(HDC dst, int x, int y, int cx, int cy, HDC src, int xSrc, int ySrc, DWORD rop);
BOOL StretchBlt(HDC dst, int x, int y, int cx, int cy, HDC src, int xSrc, int ySrc, int cxSrc,
                int cySrc, DWORD rop);
BOOL PatBlt(HDC hdc, int x, int y, int cx, int cy, DWORD rop);
// rop packs two raster operations, as MAKEROP4 builds them: one for pixels where the mask is 1 and
// another where it is 0.
BOOL MaskBlt(HDC dst, int x, int y, int cx, int cy, HDC src, int xSrc, int ySrc, HBITMAP mask,
             int xMask, int yMask, DWORD rop);
BOOL TransparentBlt(HDC dst, int x, int y, int cx, int cy, HDC src, int xSrc, int ySrc,
                    int cxSrc, int cySrc, UINT transparent);
BOOL AlphaBlend(HDC dst, int x, int y, int cx, int cy, HDC src, int xSrc, int ySrc, int cxSrc,
                int cySrc, BLENDFUNCTION blend);
int StretchDIBits(HDC hdc, int x, int y, int cx, int cy, int xSrc, int ySrc, int cxSrc,
                  int cySrc, const void* bits, const BITMAPINFO* bmi, UINT usage, DWORD rop);
int SetDIBitsToDevice(HDC hdc, int x, int y, DWORD cx, DWORD cy, int xSrc, int ySrc,
                      UINT startScan, UINT lines, const void* bits, const BITMAPINFO* bmi,
                      UINT usage);

// ---- Icons --------------------------------------------------------------------------------------
HICON LoadIconA(HINSTANCE instance, LPCSTR name);
HICON CreateIconIndirect(PICONINFO info);
// The bitmaps returned in info are new copies that the caller owns and must delete, or each call
// leaks them.
BOOL GetIconInfo(HICON icon, PICONINFO info);
BOOL DrawIcon(HDC hdc, int x, int y, HICON icon);
BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int cx, int cy, UINT step, HBRUSH flicker,
                UINT flags);
BOOL DestroyIcon(HICON icon);
HICON CopyIcon(HICON icon);
BOOL DrawStateA(HDC hdc, HBRUSH brush, DRAWSTATEPROC proc, LPARAM data, WPARAM wData, int x,
                int y, int cx, int cy, UINT flags);

// ---- Image lists --------------------------------------------------------------------------------
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
BOOL ImageList_Destroy(HIMAGELIST himl);
int ImageList_Add(HIMAGELIST himl, HBITMAP image, HBITMAP mask);
int ImageList_AddMasked(HIMAGELIST himl, HBITMAP image, COLORREF maskColor);
int ImageList_ReplaceIcon(HIMAGELIST himl, int index, HICON icon);
// Index -1 tells ImageList_ReplaceIcon to append instead of replacing an image; the result is the
// new image's index.
inline int ImageList_AddIcon(HIMAGELIST himl, HICON icon) { return ImageList_ReplaceIcon(himl, -1, icon); }
// Images after the removed one move down by one, so stored indices above it must be adjusted.
// Index -1 removes them all.
BOOL ImageList_Remove(HIMAGELIST himl, int index);
BOOL ImageList_Draw(HIMAGELIST himl, int index, HDC hdc, int x, int y, UINT style);
BOOL ImageList_DrawEx(HIMAGELIST himl, int index, HDC hdc, int x, int y, int dx, int dy,
                      COLORREF bk, COLORREF fg, UINT style);
int ImageList_GetImageCount(HIMAGELIST himl);
BOOL ImageList_SetImageCount(HIMAGELIST himl, UINT count);
COLORREF ImageList_SetBkColor(HIMAGELIST himl, COLORREF bk);
COLORREF ImageList_GetBkColor(HIMAGELIST himl);
BOOL ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy);
HICON ImageList_GetIcon(HIMAGELIST himl, int index, UINT flags);

// ---- Plain names of the ANSI forms -------------------------------------------------------------------
inline int GetObject(HGDIOBJ o, int n, LPVOID p) { return GetObjectA(o, n, p); }
// These aliases are inline functions, not macros as in the platform's own headers, so a class
// member called GetObject or DrawText keeps its name.
inline HFONT CreateFontIndirect(const LOGFONTA* lf) { return CreateFontIndirectA(lf); }
inline HFONT CreateFont(int h, int w, int e, int o, int wt, DWORD i, DWORD u, DWORD s, DWORD cs,
                        DWORD op, DWORD cp, DWORD q, DWORD pf, LPCSTR face) {
  return CreateFontA(h, w, e, o, wt, i, u, s, cs, op, cp, q, pf, face);
}
inline HBITMAP LoadBitmap(HINSTANCE i, LPCSTR n) { return LoadBitmapA(i, n); }
inline HANDLE LoadImage(HINSTANCE i, LPCSTR n, UINT t, int cx, int cy, UINT f) {
  return LoadImageA(i, n, t, cx, cy, f);
}
inline HICON LoadIcon(HINSTANCE i, LPCSTR n) { return LoadIconA(i, n); }
inline BOOL TextOut(HDC h, int x, int y, LPCSTR t, int n) { return TextOutA(h, x, y, t, n); }
inline BOOL ExtTextOut(HDC h, int x, int y, UINT o, const RECT* r, LPCSTR t, UINT n, const INT* d) {
  return ExtTextOutA(h, x, y, o, r, t, n, d);
}
inline BOOL GetTextExtentPoint32(HDC h, LPCSTR t, int n, LPSIZE s) {
  return GetTextExtentPoint32A(h, t, n, s);
}
// Forwards to the same function as GetTextExtentPoint32, so both names give identical sizes.
inline BOOL GetTextExtentPoint(HDC h, LPCSTR t, int n, LPSIZE s) {
  return GetTextExtentPoint32A(h, t, n, s);
}
inline BOOL GetTextMetrics(HDC h, LPTEXTMETRICA tm) { return GetTextMetricsA(h, tm); }
inline int GetTextFace(HDC h, int n, LPSTR f) { return GetTextFaceA(h, n, f); }
inline int DrawText(HDC h, LPCSTR t, int n, LPRECT r, UINT f) { return DrawTextA(h, t, n, r, f); }
inline int DrawTextEx(HDC h, LPSTR t, int n, LPRECT r, UINT f, DRAWTEXTPARAMS* p) {
  return DrawTextExA(h, t, n, r, f, p);
}
inline BOOL DrawState(HDC h, HBRUSH b, DRAWSTATEPROC p, LPARAM l, WPARAM w, int x, int y, int cx,
                      int cy, UINT f) {
  return DrawStateA(h, b, p, l, w, x, y, cx, cy, f);
}
