/*
 * Sends a DELBA request for the selected peer, covering either one TID or all sessions. The
 * 802.11n page sets the side and the two mode flags before opening the pane, since the show
 * handler already depends on them: they decide which records are copied and whether the TID
 * controls are visible. OK builds the request with the helpers shared with the ADDBA pane and adds
 * the all-sessions flag.
 */
#include "advanced/CDeleteBlockAckDlg.h"

#include <cstring>

#include "advanced/CPage80211nSettingDlg.h"
#include "advanced/ControlCaptions.h"
#include "controller/CHideDlg.h"
#include "controller/DialogHelpers.h"
#include "driver/OidCatalog.h"
#include "mainwnd/CSkylet2007Dlg.h"
#include "mainwnd/PagePattern.h"

namespace {

constexpr ControlCaption kCaptions[] = {
    {IDC_BA_TID_LABEL, 4254}, {IDC_BA_TID, 0},          {IDC_BA_PEERS_LABEL, 4256},
    {IDC_BA_PEERS, 0},        {IDC_PANE_OK, 4257},      {IDC_PANE_CANCEL, 5267},
};

}  // namespace

BEGIN_MESSAGE_MAP(CDeleteBlockAckDlg, CDialog)
  ON_WM_PAINT()
  ON_WM_SHOWWINDOW()
  ON_BN_CLICKED(IDC_PANE_OK, &CDeleteBlockAckDlg::OnOK)
  ON_BN_CLICKED(IDC_PANE_CANCEL, &CDeleteBlockAckDlg::OnCancelCmd)
END_MESSAGE_MAP()

CDeleteBlockAckDlg::CDeleteBlockAckDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CDeleteBlockAckDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_BA_TID, m_cbTid);
  DDX_Control(pDX, IDC_BA_PEERS, m_lstPeers);
  DDX_Control(pDX, IDC_PANE_OK, m_btnOk);
  DDX_Control(pDX, IDC_PANE_CANCEL, m_btnCancel);
}

BOOL CDeleteBlockAckDlg::OnInitDialog() {
  // Attaches the control members through DoDataExchange, so it must precede the set-up of the list
  // and the combo.
  CDialog::OnInitDialog();
  ShowControlsWithCaptions(this, kCaptions);
  SetUpBlockAckPane(m_lstPeers, m_cbTid, m_btnOk, m_btnCancel);
  return TRUE;
}

LRESULT CDeleteBlockAckDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // A handled close command stops here, before CDialog's default processing can end the pane.
  if (IsPageCloseCommand(message, wParam)) return 1;
  return CDialog::WindowProc(message, wParam, lParam);
}

void CDeleteBlockAckDlg::OnPaint() { PaintPageWithRule(this); }

// The page's records are copied as the pane opens; the request itself names the peer and TID.
void CDeleteBlockAckDlg::OnShowWindow(BOOL bShow, UINT nStatus) {
  CDialog::OnShowWindow(bShow, nStatus);
  if (!bShow) return;
  m_pHtPage = g_pHideDlg != NULL && g_pHideDlg->m_pMainDlg != NULL ? g_pHideDlg->m_pMainDlg->m_p80211nPage : NULL;
  // Without a page the records of the previous showing stay in place.
  if (m_pHtPage != NULL) {
    m_Records = m_bOriginator == 1 ? m_pHtPage->GetOriginatorBaRecords() : m_pHtPage->GetRecipientBaRecords();
  }
  FillPeerList();
  // Set at every showing, because the same window serves both modes and may have been left in the
  // other one.
  const int show = m_bSingleTid == 1 ? SW_SHOW : SW_HIDE;
  for (int id : {IDC_BA_TID, IDC_BA_TID_LABEL}) {
    if (CWnd* control = GetDlgItem(id)) control->ShowWindow(show);
  }
}

void CDeleteBlockAckDlg::FillPeerList() { FillBlockAckPeerList(m_lstPeers); }

void CDeleteBlockAckDlg::OnOK() {
  UpdateData(TRUE);
  // PrepareBlockAckRequest zeroes the structure, so it needs no initialiser here, and AllSessions
  // must be written after that call.
  BlockAckRequest request;
  if (!PrepareBlockAckRequest(m_lstPeers, m_cbTid, m_bOriginator, &request)) return;
  // In the all-sessions mode the TID still comes from the hidden combo; AllSessions is what marks
  // the request as covering every session.
  m_nTid = request.Tid;
  std::memcpy(m_Peer, request.Peer, sizeof m_Peer);
  request.AllSessions = static_cast<BYTE>(m_bAllSessions);
  SendBlockAckRequest(OID_VENDOR_DELBA, request);
}

void CDeleteBlockAckDlg::OnCancelCmd() {
  if (g_pHideDlg != NULL) g_pHideDlg->ShowLowerPane(0);
}
