// An owner-drawn combo box whose items show several columns separated by thin lines, each
// item with its own text colour and optional bold text. Column 0 is the item's list text.
#pragma once

#include <vector>

#include "controls/ComboItemRecord.h"
#include "platform/Platform.h"

class CComboBoxSuper : public CComboBox {
  DECLARE_DYNAMIC(CComboBoxSuper)

 public:
  CComboBoxSuper();
  ~CComboBoxSuper() override;

  void SetColumnCount(int count);
  int GetColumnCount() const { return static_cast<int>(m_widths.size()); }
  int SetColumnWidth(int column, int width);
  int GetColumnWidth(int column) const;
  void SetColumnText(int item, int column, const CString& text);
  CString GetColumnText(int item, int column) const;
  ComboItemRecord* GetItemRecord(int item);
  BOOL SetItemTextColor(int item, COLORREF color);
  BOOL SetItemBold(int item, BOOL bold);
  BOOL SetItemImage(int item, int image);
  BOOL SetItemUserValue(int item, DWORD value);
  DWORD GetItemUserValue(int item) const;

  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
  void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
  void DeleteItem(DELETEITEMSTRUCT* lpDeleteItemStruct) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  ComboItemRecord* ExistingRecord(int item) const;
  void FreeAllRecords();

  std::vector<int> m_widths;
  CImageList* m_pImageList = nullptr;
  BOOL m_bUseImage = TRUE;
  BOOL m_bColumnCountSet = FALSE;  // drawn as one column until a host sets a count
};
