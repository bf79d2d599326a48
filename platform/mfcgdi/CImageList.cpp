/*
 * Owns an image list handle and passes calls on to the common controls ImageList functions. Both
 * Create calls store the new list through Attach, which accepts it only while the wrapper is
 * empty; DeleteImageList gives it up through Detach. The Add calls leave the bitmaps with the
 * caller, since the list copies the pixels.
 */
#include "platform/mfcgdi/CImageList.h"

#include "platform/mfcgdi/CDC.h"

BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow) {
  return Attach(::ImageList_Create(cx, cy, flags, initial, grow));
}

BOOL CImageList::Create(UINT bitmapId, int cx, int grow, COLORREF crMask) {
  CBitmap strip;
  if (!strip.LoadBitmap(bitmapId)) return FALSE;
  BITMAP info{};
  strip.GetBitmap(&info);
  const UINT flags = ILC_COLOR32 | (crMask != CLR_NONE ? ILC_MASK : 0);
  // A 64 pixel wide strip with cx = 16 starts with room for 4 images; the test on cx avoids
  // dividing by zero.
  if (!Create(cx, info.bmHeight, flags, cx > 0 ? info.bmWidth / cx : 0, grow)) return FALSE;
  // Add returns the first new index, so 0 is success and -1 failure.
  return (crMask != CLR_NONE ? Add(&strip, crMask) : Add(&strip, static_cast<CBitmap*>(nullptr))) >= 0;
}

BOOL CImageList::Attach(HIMAGELIST h) {
  if (h == nullptr || m_hImageList != nullptr) return FALSE;
  m_hImageList = h;
  return TRUE;
}

HIMAGELIST CImageList::Detach() {
  HIMAGELIST h = m_hImageList;
  m_hImageList = nullptr;
  return h;
}

BOOL CImageList::DeleteImageList() {
  if (m_hImageList == nullptr) return FALSE;
  return ::ImageList_Destroy(Detach());
}

int CImageList::Add(CBitmap* image, CBitmap* mask) {
  if (!image) return -1;
  return ::ImageList_Add(m_hImageList, static_cast<HBITMAP>(image->m_hObject),
                         mask ? static_cast<HBITMAP>(mask->m_hObject) : nullptr);
}

int CImageList::Add(CBitmap* image, COLORREF crMask) {
  if (!image) return -1;
  return ::ImageList_AddMasked(m_hImageList, static_cast<HBITMAP>(image->m_hObject), crMask);
}

BOOL CImageList::Draw(CDC* dc, int image, POINT pt, UINT style) {
  return dc ? ::ImageList_Draw(m_hImageList, image, dc->m_hDC, pt.x, pt.y, style) : FALSE;
}
