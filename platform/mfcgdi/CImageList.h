// The framework's image list over the platform's.
#pragma once

#include "platform/afxcore/CPoint.h"
#include "platform/mfcgdi/CBitmap.h"

class CDC;

// Owns m_hImageList and destroys it with the wrapper; copying is deleted because two wrappers
// would destroy one list.
class CImageList {
 public:
  CImageList() = default;
  virtual ~CImageList() { DeleteImageList(); }
  CImageList(const CImageList&) = delete;
  CImageList& operator=(const CImageList&) = delete;

  HIMAGELIST m_hImageList = nullptr;
  operator HIMAGELIST() const { return m_hImageList; }  // NOLINT(google-explicit-constructor)
  HIMAGELIST GetSafeHandle() const { return m_hImageList; }

  BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
  // A strip bitmap from the resources, cx wide images, crMask transparent.
  BOOL Create(UINT bitmapId, int cx, int grow, COLORREF crMask);
  BOOL Attach(HIMAGELIST h);
  HIMAGELIST Detach();
  BOOL DeleteImageList();

  int Add(CBitmap* image, CBitmap* mask);
  // Builds the mask from the pixels coloured crMask, so the list needs ILC_MASK. Returns the first
  // new index, or -1.
  int Add(CBitmap* image, COLORREF crMask);
  // Index -1 appends; the list copies the icon, so the caller still owns it.
  int Add(HICON icon) { return ::ImageList_ReplaceIcon(m_hImageList, -1, icon); }
  int Replace(int index, HICON icon) { return ::ImageList_ReplaceIcon(m_hImageList, index, icon); }
  BOOL Remove(int index) { return ::ImageList_Remove(m_hImageList, index); }
  BOOL Draw(CDC* dc, int image, POINT pt, UINT style);
  int GetImageCount() const { return ::ImageList_GetImageCount(m_hImageList); }
  // Images added by growing hold no defined picture until Replace fills them.
  BOOL SetImageCount(UINT count) { return ::ImageList_SetImageCount(m_hImageList, count); }
  COLORREF SetBkColor(COLORREF bk) { return ::ImageList_SetBkColor(m_hImageList, bk); }
  COLORREF GetBkColor() const { return ::ImageList_GetBkColor(m_hImageList); }
  // The caller owns the new icon and must free it with DestroyIcon.
  HICON ExtractIcon(int image) { return ::ImageList_GetIcon(m_hImageList, image, ILD_NORMAL); }
};
