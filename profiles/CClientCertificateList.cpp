/*
 * Fills a combo box from the certificate descriptions of the CertDescList base and turns the
 * current row back into a description. FillCombo stores the list position in each row's user
 * value, and the two selection methods match on it. Both end in ShowSelection, which keeps the
 * four shown texts in step with the selection.
 */
#include "profiles/CClientCertificateList.h"

namespace {
constexpr int kColumnWidths[] = {100, 150, 80, 70};
}  // namespace

void CClientCertificateList::FormatCombo(CComboBoxSuper& combo) {
  combo.SetColumnCount(4);
  for (int column = 0; column < 4; ++column) combo.SetColumnWidth(column, kColumnWidths[column]);
}

void CClientCertificateList::FillCombo(CComboBoxSuper& combo) {
  combo.ResetContent();
  for (INT_PTR i = 0; i < GetCount(); ++i) {
    const CertDesc& desc = GetAt(i);
    const int row = combo.AddString(desc.IssuedTo);
    // A failed row is skipped; later rows still carry the right list position.
    if (row < 0) continue;
    combo.SetColumnText(row, 1, desc.IssuedBy);
    combo.SetColumnText(row, 2, desc.ExpirationDate);
    combo.SetColumnText(row, 3, desc.FriendlyName);
    // A row names its certificate by position in the list: two certificates may show the same
    // four texts, and only the one the user picked may be saved.
    combo.SetItemUserValue(row, static_cast<DWORD>(i));
  }
  if (GetCount() > 0) {
    combo.SetCurSel(0);
    OnSelchangeCert(combo);
  } else {
    ShowSelection(NULL);
  }
}

void CClientCertificateList::OnSelchangeCert(CComboBoxSuper& combo) {
  const int row = combo.GetCurSel();
  const DWORD index = row >= 0 ? combo.GetItemUserValue(row) : 0;
  ShowSelection(row >= 0 && index < static_cast<DWORD>(GetCount()) ? &GetAt(index) : NULL);
}

void CClientCertificateList::SelectByHash(CComboBoxSuper& combo, const BYTE* hash, DWORD length) {
  const INT_PTR index = IndexOfHash(hash, length);
  // Cleared first, so an unknown hash leaves no row selected.
  combo.SetCurSel(-1);
  for (int row = 0; index >= 0 && row < combo.GetCount(); ++row) {
    if (combo.GetItemUserValue(row) == static_cast<DWORD>(index)) combo.SetCurSel(row);
  }
  ShowSelection(index >= 0 ? &GetAt(index) : NULL);
}

void CClientCertificateList::ShowSelection(const CertDesc* desc) {
  // Select runs first: the texts are read from m_SelectedDesc, not from desc, which may be NULL.
  Select(desc);
  m_strIssuedTo = m_SelectedDesc.IssuedTo;
  m_strIssuedBy = m_SelectedDesc.IssuedBy;
  m_strExpiration = m_SelectedDesc.ExpirationDate;
  m_strFriendlyName = m_SelectedDesc.FriendlyName;
}
