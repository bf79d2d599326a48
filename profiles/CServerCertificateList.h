// The server certificate page's list: the trusted root authorities in the page's sorted,
// one-column combo box behind the row "- Any Trusted CA -", and the authority picked.
#pragma once

#include "controls/CComboBoxSuper.h"
#include "profiles/certs/CertDescList.h"

inline constexpr int kServerCaComboId = 1112;
inline constexpr const char* kAnyTrustedCaRow = "- Any Trusted CA -";

class CServerCertificateList : public CertDescList {
 public:
  // Shows the list in the combo box (which sorts its rows) behind "- Any Trusted CA -" and
  // selects the first row in sorted order.
  void FillCombo(CComboBoxSuper& combo);
  // The selection becomes the certificate of the current row; none for "- Any Trusted CA -"
  // (any trusted authority).
  void OnSelchangeCa(CComboBoxSuper& combo);
  // Selects the certificate with that hash and its row; "- Any Trusted CA -" and no
  // selection when the list has no such certificate.
  void SelectByHash(CComboBoxSuper& combo, const BYTE* hash, DWORD length);
  static void FormatCombo(CComboBoxSuper& combo);
};
