#include "profiles/CServerCertificateList.h"

void CServerCertificateList::FormatCombo(CComboBoxSuper& combo) {
  combo.SetColumnCount(1);
  combo.SetColumnWidth(0, 450);
}

void CServerCertificateList::ReadCertStore(LPCSTR storeName) { AppendStore(CertOpenSystemStoreA(0, storeName), 1); }

void CServerCertificateList::LoadRootCertificates(CComboBoxSuper& combo) {
  FreeCertList(-1);
  ReadCertStore("ROOT");
  combo.ResetContent();
  combo.AddString(kAnyTrustedCaRow);
  for (INT_PTR i = 0; i < GetCount(); ++i) combo.AddString(GetAt(i).IssuedTo);
  combo.SetCurSel(0);
  OnSelchangeCa(combo);
}

void CServerCertificateList::OnSelchangeCa(CComboBoxSuper& combo) {
  const CString row = combo.GetColumnText(combo.GetCurSel(), 0);
  if (row != kAnyTrustedCaRow) {
    for (INT_PTR i = 0; i < GetCount(); ++i) {
      if (row == GetAt(i).IssuedTo) {
        Select(&GetAt(i));
        return;
      }
    }
  }
  Select(NULL);
}
