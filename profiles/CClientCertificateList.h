// The client certificate page's list: the current user's personal certificates in the
// page's four-column combo box (issued to, issued by, expiry, friendly name), and the
// description the user picked.
#pragma once

#include "controls/CComboBoxSuper.h"
#include "profiles/certs/CertDescList.h"

inline constexpr int kClientCertComboId = 1115;

class CClientCertificateList : public CertDescList {
 public:
  // Appends the certificates of the current user's system store of that name ("MY").
  void ReadCertStore(LPCSTR storeName);
  // Reloads the list from "MY" into the combo box and selects its first row.
  void LoadUserCertificates(CComboBoxSuper& combo);
  // The combo box's current row: its four texts become the shown texts and the selection the
  // first description with the same four texts (none when no description has them).
  void OnSelchangeCert(CComboBoxSuper& combo);
  // The four column widths of the page's combo box.
  static void FormatCombo(CComboBoxSuper& combo);

  CString m_strIssuedTo;
  CString m_strIssuedBy;
  CString m_strExpiration;
  CString m_strFriendlyName;
};
