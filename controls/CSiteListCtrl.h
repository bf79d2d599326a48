// A report list prepared for a site list with icons: full-row selection, sub-item images and
// a 16 x 16 small-image list of its own.
#pragma once

#include "platform/Platform.h"

class CSiteListCtrl : public CListCtrl {
  DECLARE_DYNAMIC(CSiteListCtrl)

 public:
  BOOL InitImageList();
  CImageList& GetImages() { return m_imageList; }

 protected:
  void PreSubclassWindow() override;

 private:
  CImageList m_imageList;
};
