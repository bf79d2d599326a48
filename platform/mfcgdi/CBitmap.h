/*
 * Loads or creates bitmaps and hands the new handle to the base class's Attach, which refuses null
 * and refuses a wrapper that already holds an object, so an old bitmap must be deleted first.
 */
#pragma once

#include "platform/afxcore/CSize.h"
#include "platform/mfcgdi/CGdiObject.h"

class CDC;

class CBitmap : public CGdiObject {
 public:
  static CBitmap* FromHandle(HBITMAP h) { return h ? afx_gdi::Temporary<CBitmap>(h) : nullptr; }
  operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }  // NOLINT(google-explicit-constructor)
  // From the program's resource table.
  BOOL LoadBitmap(UINT id) { return Attach(::LoadBitmapA(nullptr, MAKEINTRESOURCE(id))); }
  BOOL LoadBitmap(LPCTSTR name) { return Attach(::LoadBitmapA(nullptr, name)); }
  BOOL LoadMappedBitmap(UINT id) {
    // Zero sizes keep the resource's own dimensions; LR_LOADMAP3DCOLORS swaps three shades of grey
    // for the current system 3D colours.
    return Attach(::LoadImageA(nullptr, MAKEINTRESOURCE(id), IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS));
  }
  BOOL CreateBitmap(int width, int height, UINT planes, UINT bitCount, const void* bits) {
    return Attach(::CreateBitmap(width, height, planes, bitCount, bits));
  }
  BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
  int GetBitmap(BITMAP* bm) const { return GetObject(sizeof(BITMAP), bm); }
  CSize GetBitmapDimension() const;
  DWORD GetBitmapBits(DWORD count, LPVOID bits) const {
    return static_cast<DWORD>(::GetBitmapBits(static_cast<HBITMAP>(m_hObject), static_cast<LONG>(count), bits));
  }
};
