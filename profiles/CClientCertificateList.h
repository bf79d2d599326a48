// The client certificate page's list: the current user's personal certificates in the
// page's four-column combo box (issued to, issued by, expiry, friendly name), and the
// description the user picked.
#pragma once

#include "controls/CComboBoxSuper.h"
#include "profiles/certs/CertDescList.h"

inline constexpr int kClientCertComboId = 1115;

class CClientCertificateList : public CertDescList {
 public:
  // Shows the list in the combo box, one row per description in list order, and selects its
  // first row.
  void FillCombo(CComboBoxSuper& combo);
  // The combo box's current row: the selection becomes the certificate of that row, and its
  // four texts the shown texts.
  void OnSelchangeCert(CComboBoxSuper& combo);
  // Selects the certificate with that hash and its row; none (no row, empty texts) when the
  // list has no such certificate.
  void SelectByHash(CComboBoxSuper& combo, const BYTE* hash, DWORD length);
  // The four column widths of the page's combo box.
  static void FormatCombo(CComboBoxSuper& combo);

  CString m_strIssuedTo;
  CString m_strIssuedBy;
  CString m_strExpiration;
  CString m_strFriendlyName;

 private:
  void ShowSelection(const CertDesc* desc);
};
