/*
 * Collects a peer, a TID and a window size and sends them to the driver as an ADDBA request. The
 * 802.11n page sets m_bOriginator before it opens the pane; showing the pane refills the peer
 * list, and OK validates, builds and sends. Both OK and Cancel end by closing the drawer, not the
 * dialog, so the same window serves the next request.
 */
#include "advanced/CAddBlockAckDlg.h"

#include <cstring>

#include "advanced/BlockAckRecords.h"
#include "advanced/CPage80211nSettingDlg.h"
#include "advanced/ControlCaptions.h"
#include "controller/CHideDlg.h"
#include "controller/DialogHelpers.h"
#include "driver/OidCatalog.h"
#include "mainwnd/CSkylet2007Dlg.h"
#include "mainwnd/PagePattern.h"

namespace {

constexpr ControlCaption kCaptions[] = {
    {IDC_BA_TID_LABEL, 4254}, {IDC_BA_TID, 0},          {IDC_BA_WINDOW_LABEL, 3255}, {IDC_BA_WINDOW, 0},
    {IDC_BA_PEERS_LABEL, 4256}, {IDC_BA_PEERS, 0},      {IDC_PANE_OK, 4257},         {IDC_PANE_CANCEL, 5267},
};

}  // namespace

BEGIN_MESSAGE_MAP(CAddBlockAckDlg, CDialog)
  ON_WM_PAINT()
  ON_WM_SHOWWINDOW()
  ON_BN_CLICKED(IDC_PANE_OK, &CAddBlockAckDlg::OnOK)
  ON_BN_CLICKED(IDC_PANE_CANCEL, &CAddBlockAckDlg::OnCancelCmd)
END_MESSAGE_MAP()

CAddBlockAckDlg::CAddBlockAckDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CAddBlockAckDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_BA_TID, m_cbTid);
  DDX_Control(pDX, IDC_BA_WINDOW, m_edtWindow);
  DDX_Control(pDX, IDC_BA_PEERS, m_lstPeers);
  DDX_Control(pDX, IDC_PANE_OK, m_btnOk);
  DDX_Control(pDX, IDC_PANE_CANCEL, m_btnCancel);
  // The range check has to follow the exchange of its own field directly, because on failure MFC
  // returns the focus to the control exchanged last.
  DDX_Text(pDX, IDC_BA_WINDOW, m_nWindowSize);
  // The request carries the size in one byte; 0 leaves the choice to the peer.
  DDV_MinMaxInt(pDX, m_nWindowSize, 0, 255);
}

BOOL CAddBlockAckDlg::OnInitDialog() {
  // The base call runs DoDataExchange, which attaches the control members; the set-up below needs
  // them attached.
  CDialog::OnInitDialog();
  ShowControlsWithCaptions(this, kCaptions);
  SetUpBlockAckPane(m_lstPeers, m_cbTid, m_btnOk, m_btnCancel);
  return TRUE;
}

LRESULT CAddBlockAckDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Returning 1 here keeps the message from CDialog, whose default handling would end the dialog.
  if (IsPageCloseCommand(message, wParam)) return 1;
  return CDialog::WindowProc(message, wParam, lParam);
}

void CAddBlockAckDlg::OnPaint() { PaintPageWithRule(this); }

void CAddBlockAckDlg::OnShowWindow(BOOL bShow, UINT nStatus) {
  CDialog::OnShowWindow(bShow, nStatus);
  if (!bShow) return;
  // Looked up again at each showing; NULL while the controller or the main window does not exist.
  m_pHtPage = g_pHideDlg != NULL && g_pHideDlg->m_pMainDlg != NULL ? g_pHideDlg->m_pMainDlg->m_p80211nPage : NULL;
  FillPeerList();
}

void CAddBlockAckDlg::FillPeerList() { FillBlockAckPeerList(m_lstPeers); }

// A window size the framework could not read (not a whole number, or out of range) has been
// told to the user already: nothing is sent rather than the size the pane had before.
void CAddBlockAckDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  BlockAckRequest request;
  if (!PrepareBlockAckRequest(m_lstPeers, m_cbTid, m_bOriginator, &request)) return;
  // The members keep the TID and peer of the latest request; they change only after a peer has
  // been read successfully.
  m_nTid = request.Tid;
  std::memcpy(m_Peer, request.Peer, sizeof m_Peer);
  // The 0 to 255 check in DoDataExchange makes this narrowing lossless.
  request.WindowSize = static_cast<BYTE>(m_nWindowSize);
  SendBlockAckRequest(OID_VENDOR_BA_SESSIONS, request);
}

void CAddBlockAckDlg::OnCancelCmd() {
  if (g_pHideDlg != NULL) g_pHideDlg->ShowLowerPane(0);
}
