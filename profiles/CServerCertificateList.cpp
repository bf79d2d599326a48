#include "profiles/CServerCertificateList.h"

namespace {
// The user value of the "- Any Trusted CA -" row; a certificate's row holds its index + 1.
constexpr DWORD kAnyTrustedCaValue = 0;
}  // namespace

void CServerCertificateList::FormatCombo(CComboBoxSuper& combo) {
  combo.SetColumnCount(1);
  combo.SetColumnWidth(0, 450);
}

void CServerCertificateList::FillCombo(CComboBoxSuper& combo) {
  combo.ResetContent();
  const int any = combo.AddString(kAnyTrustedCaRow);
  if (any >= 0) combo.SetItemUserValue(any, kAnyTrustedCaValue);
  // The box sorts its rows, so each row carries the position of its certificate: authorities
  // of the same name stay apart.
  for (INT_PTR i = 0; i < GetCount(); ++i) {
    const int row = combo.AddString(GetAt(i).IssuedTo);
    if (row >= 0) combo.SetItemUserValue(row, static_cast<DWORD>(i + 1));
  }
  combo.SetCurSel(0);
  OnSelchangeCa(combo);
}

void CServerCertificateList::OnSelchangeCa(CComboBoxSuper& combo) {
  const int row = combo.GetCurSel();
  const DWORD value = row >= 0 ? combo.GetItemUserValue(row) : kAnyTrustedCaValue;
  Select(value != kAnyTrustedCaValue && value <= static_cast<DWORD>(GetCount()) ? &GetAt(value - 1) : NULL);
}

void CServerCertificateList::SelectByHash(CComboBoxSuper& combo, const BYTE* hash, DWORD length) {
  const INT_PTR index = IndexOfHash(hash, length);
  const DWORD wanted = index >= 0 ? static_cast<DWORD>(index + 1) : kAnyTrustedCaValue;
  for (int row = 0; row < combo.GetCount(); ++row) {
    if (combo.GetItemUserValue(row) == wanted) combo.SetCurSel(row);
  }
  Select(index >= 0 ? &GetAt(index) : NULL);
}
