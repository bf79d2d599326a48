// What a multi-column combo box keeps for one item, attached as the item's data.
#pragma once

#include <map>

#include "platform/Platform.h"

struct ComboItemRecord {
  COLORREF crTextColor = 0;
  int nImage = -1;
  std::map<int, CString> mapStrings;  // column 1 and up
  BOOL bBold = FALSE;
  DWORD dwItemData = 0;
};
