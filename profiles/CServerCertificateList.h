// The server certificate page's list: the trusted root authorities in the page's sorted,
// one-column combo box behind the row "- Any Trusted CA -", and the authority picked.
#pragma once

#include "controls/CComboBoxSuper.h"
#include "profiles/certs/CertDescList.h"

inline constexpr int kServerCaComboId = 1112;
inline constexpr const char* kAnyTrustedCaRow = "- Any Trusted CA -";

class CServerCertificateList : public CertDescList {
 public:
  // Appends the certificates of the system store of that name ("ROOT").
  void ReadCertStore(LPCSTR storeName);
  // Reloads the list from "ROOT" into the combo box (which sorts its rows) and selects the
  // first row in sorted order.
  void LoadRootCertificates(CComboBoxSuper& combo);
  // The selection becomes the first description whose IssuedTo is the current row's text;
  // none for "- Any Trusted CA -" or no match (any trusted authority).
  void OnSelchangeCa(CComboBoxSuper& combo);
  static void FormatCombo(CComboBoxSuper& combo);
};
