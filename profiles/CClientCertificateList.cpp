#include "profiles/CClientCertificateList.h"

namespace {
constexpr int kColumnWidths[] = {100, 150, 80, 70};
}  // namespace

void CClientCertificateList::FormatCombo(CComboBoxSuper& combo) {
  combo.SetColumnCount(4);
  for (int column = 0; column < 4; ++column) combo.SetColumnWidth(column, kColumnWidths[column]);
}

void CClientCertificateList::ReadCertStore(LPCSTR storeName) {
  AppendStore(CertOpenStore(CERT_STORE_PROV_SYSTEM_A, 0, 0, CERT_SYSTEM_STORE_CURRENT_USER, storeName), 0);
}

void CClientCertificateList::LoadUserCertificates(CComboBoxSuper& combo) {
  FreeCertList(-1);
  ReadCertStore("MY");
  combo.ResetContent();
  for (INT_PTR i = 0; i < GetCount(); ++i) {
    const CertDesc& desc = GetAt(i);
    const int row = combo.AddString(desc.IssuedTo);
    if (row < 0) continue;
    combo.SetColumnText(row, 1, desc.IssuedBy);
    combo.SetColumnText(row, 2, desc.ExpirationDate);
    combo.SetColumnText(row, 3, desc.FriendlyName);
  }
  if (GetCount() > 0) {
    combo.SetCurSel(0);
    OnSelchangeCert(combo);
  } else {
    Select(NULL);
  }
}

void CClientCertificateList::OnSelchangeCert(CComboBoxSuper& combo) {
  const int row = combo.GetCurSel();
  m_strIssuedTo = combo.GetColumnText(row, 0);
  m_strIssuedBy = combo.GetColumnText(row, 1);
  m_strExpiration = combo.GetColumnText(row, 2);
  m_strFriendlyName = combo.GetColumnText(row, 3);
  for (INT_PTR i = 0; i < GetCount(); ++i) {
    const CertDesc& desc = GetAt(i);
    if (m_strIssuedTo == desc.IssuedTo && m_strIssuedBy == desc.IssuedBy && m_strExpiration == desc.ExpirationDate &&
        m_strFriendlyName == desc.FriendlyName) {
      Select(&desc);
      return;
    }
  }
  Select(NULL);
}
