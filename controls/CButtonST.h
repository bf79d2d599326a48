// The program's owner-drawn button: a flat face that lights up under the pointer, an icon or
// bitmap (a second one for the resting state), a caption in six state colours, check-box and
// radio behaviour of its own, and an optional drop-down menu of the owner-drawn menu kit.
// Operations return 0 or a small code for a rejected argument or a failed resource.
#pragma once

#include "platform/Platform.h"
#include "platform/kits/OrloMenu.h"

struct ButtonIconRecord {
  HICON hIcon = nullptr;
  DWORD dwWidth = 0;
  DWORD dwHeight = 0;
};

struct ButtonBitmapRecord {
  HBITMAP hBitmap = nullptr;
  DWORD dwWidth = 0;
  DWORD dwHeight = 0;
  HBITMAP hMask = nullptr;
  COLORREF crTransparent = 0;
};

struct ButtonSoundRecord {
  char szSound[260] = {0};
  LPCSTR lpszSound = nullptr;
  HMODULE hMod = nullptr;
  DWORD dwFlags = 0;
};

class CButtonST : public CButton {
  DECLARE_DYNAMIC(CButtonST)

 public:
  // Result codes.
  enum {
    BTNST_OK = 0,
    BTNST_INVALIDRESOURCE = 1,
    BTNST_FAILEDMASK = 2,
    BTNST_INVALIDINDEX = 3,
    BTNST_INVALIDALIGN = 4,
    BTNST_BADPARAM = 5,
    BTNST_INVALIDPRESSEDSTYLE = 6,
  };
  // State colour indexes.
  enum { BTNST_COLOR_BK_IN = 0, BTNST_COLOR_FG_IN, BTNST_COLOR_BK_OUT, BTNST_COLOR_FG_OUT,
         BTNST_COLOR_BK_FOCUS, BTNST_COLOR_FG_FOCUS, BTNST_MAX_COLORS };
  // Image alignments.
  enum { ST_ALIGN_HORIZ = 0, ST_ALIGN_VERT = 1, ST_ALIGN_HORIZ_RIGHT = 2, ST_ALIGN_OVERLAP = 3 };
  // Second-image choices of SetIconResources / SetBitmapResources.
  static constexpr int BTNST_AUTO_GRAY = -2;
  static constexpr int BTNST_AUTO_DARKER = -3;

  CButtonST();
  ~CButtonST() override;

  // ---- Images ---------------------------------------------------------------------------------
  DWORD SetIconResources(int iconIn, int iconOut = 0);
  DWORD SetIconHandles(HICON iconIn, HICON iconOut);
  DWORD SetBitmapResources(int bitmapIn, COLORREF transparentIn, int bitmapOut = 0,
                           COLORREF transparentOut = 0);
  DWORD SetBitmapHandles(HBITMAP bitmapIn, COLORREF transparentIn, HBITMAP bitmapOut = nullptr,
                         COLORREF transparentOut = 0);
  DWORD SetImageAlignment(BYTE align, BOOL repaint = TRUE);
  DWORD FitToImage();
  void FreeImages(BOOL checkForNull = TRUE);

  // ---- Colours ---------------------------------------------------------------------------------
  DWORD SetStateColor(BYTE index, COLORREF color, BOOL repaint = TRUE);
  DWORD ShiftStateColor(BYTE index, short offset, BOOL repaint = TRUE);
  DWORD GetStateColor(BYTE index, COLORREF* color) const;
  DWORD ResetStateColors(BOOL repaint = TRUE);

  // ---- Look and behaviour ----------------------------------------------------------------------
  DWORD EnableFlatBorder(BOOL enable, BOOL repaint = TRUE);
  DWORD SetFlatLook(BOOL flat, BOOL repaint = TRUE);
  DWORD EnableFlatFocus(BOOL enable, BOOL repaint = TRUE);
  DWORD SetTrackInactive(BOOL track);
  DWORD SetPressedShift(int style, BOOL repaint = TRUE);
  DWORD EnableTransparency(BOOL repaint = TRUE);
  DWORD RefreshBackground(CDC* dc);
  DWORD SetCheckState(int state, BOOL repaint = TRUE);
  int GetCheckState() const { return m_nCheck; }
  BOOL IsDefaultButton() const { return m_bIsDefault; }
  BOOL IsCheckBox() const { return m_bIsCheckBox; }
  BOOL IsRadio() const { return m_bIsRadio; }
  BOOL IsHovered() const { return m_bMouseOnButton; }
  BYTE GetImageAlignment() const { return m_byAlign; }
  // The icon shown while the pointer is over the button (the first of the pair).
  HICON GetIconIn() const { return m_csIcons[0].hIcon; }
  UINT GetTypeStyle() const { return m_nTypeStyle; }
  void ClearHover();

  // ---- Extras ------------------------------------------------------------------------------------
  DWORD SetLinkTarget(LPCSTR url);
  DWORD SetSoundResource(LPCSTR sound, HMODULE module = nullptr, BOOL playOnClick = FALSE,
                         BOOL async = TRUE);
  const ButtonSoundRecord& GetSound(int which) const { return m_csSounds[which & 1]; }
  DWORD SetCursorResource(int cursorId);
  DWORD SetTooltipFromString(int stringId, BOOL activate = TRUE);
  DWORD EnableTooltip(BOOL enable);
  DWORD UseBalloonTooltip(BOOL useBalloon);
  CToolTipCtrl* GetTooltip() { return m_ToolTip.m_hWnd ? &m_ToolTip : nullptr; }

  // ---- Drop-down menu ----------------------------------------------------------------------------
  DWORD AttachDropMenu(UINT menuId, HWND commandWindow, UINT drawMode, UINT toolbarId,
                       int iconWidth, int iconHeight, COLORREF iconBackground, BOOL repaint = TRUE);
  DWORD SetMenuNotify(HWND window, UINT message, LPARAM lParam);
  static DWORD SetMenuDrawMode(UINT mode);
  OrloMenu* GetDropMenu() { return m_menuPopup.IsLoaded() ? &m_menuPopup : nullptr; }
  BOOL IsMenuDisplayed() const { return m_bMenuDisplayed; }

  // The click as the button handles it; TRUE stops the parent's notification.
  virtual BOOL HandleClick();

  BOOL m_bCaptionLeft = FALSE;
  BOOL m_bSelected = FALSE;
  BOOL m_bShowDisabledBitmap = TRUE;
  POINT m_ptImageOrg = {3, 3};
  POINT m_ptPressedOffset = {1, 1};
  CString m_strTooltip;
  int m_nBarPos = 0;

  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  virtual DWORD PaintBackground(CDC* dc, CRect* rect);
  virtual DWORD PaintBorder(CDC* dc, CRect* rect);
  virtual DWORD PaintIcon(CDC* dc, BOOL hasCaption, const RECT* item, CRect* caption, BOOL pressed,
                          BOOL disabled);
  virtual DWORD PaintBitmap(CDC* dc, BOOL hasCaption, const RECT* item, CRect* caption,
                            BOOL pressed, BOOL disabled);
  virtual DWORD PaintCaption(CDC* dc, LPCSTR text, const RECT* item, CRect* caption, BOOL pressed,
                             BOOL disabled);
  // The smaller font a caption needs to stand whole in its room (NULL when it fits as it is);
  // measured and format then describe the one line drawn in it.
  static HFONT ShrinkToFit(CDC* dc, LPCSTR text, const CRect& room, CRect& measured, UINT* format);
  void PaintCaptionText(CDC* dc, LPCSTR text, CRect* caption, UINT format, BOOL pressed);

  void PlaceImage(BOOL hasCaption, const RECT* item, CRect* caption, BOOL pressed, DWORD width,
                  DWORD height, CRect* image) const;
  void PaintParentBackground(CDC* dc);
  void ShowTooltipText(LPCSTR text, BOOL activate);
  void CreateTooltipControl();
  void PlaySoundRecord(int which) const;
  void OnHover(CPoint point);
  // The image record in use for the current state: 0 or 1.
  int ImageIndexFor(BOOL pressed, bool hasSecond) const;
  void Repaint() { if (m_hWnd) Invalidate(); }

  BOOL m_bIsFlat = TRUE;
  BOOL m_bMouseOnButton = FALSE;
  BOOL m_bDrawTransparent = FALSE;
  BOOL m_bIsPressed = FALSE;
  BOOL m_bIsFocused = FALSE;
  BOOL m_bIsDisabled = FALSE;
  BOOL m_bIsDefault = FALSE;
  BOOL m_bIsCheckBox = FALSE;
  BOOL m_bIsRadio = FALSE;
  BYTE m_byAlign = ST_ALIGN_HORIZ;
  BOOL m_bDrawBorder = TRUE;
  BOOL m_bDrawFlatFocus = FALSE;
  COLORREF m_crColors[BTNST_MAX_COLORS];
  HWND m_hParentWndMenu = nullptr;
  BOOL m_bMenuDisplayed = FALSE;
  HCURSOR m_hCursor = nullptr;
  CToolTipCtrl m_ToolTip;
  CDC m_dcBk;
  CBitmap m_bmpBk;
  CBitmap* m_pbmpOldBk = nullptr;
  BOOL m_bAlwaysTrack = TRUE;
  int m_nCheck = 0;
  UINT m_nTypeStyle = 0xF;
  DWORD m_dwToolTipStyle = 0;
  char m_szURL[260] = {0};
  ButtonIconRecord m_csIcons[2];
  ButtonBitmapRecord m_csBitmaps[2];
  HWND m_hWndMenuNotify = nullptr;
  UINT m_nMenuNotifyMessage = 0;
  LPARAM m_lMenuNotifyParam = 0;
  ButtonSoundRecord m_csSounds[2];
  OrloMenu m_menuPopup;
  bool m_bOwnsIcons[2] = {false, false};
  int m_nIconResources[2] = {0, 0};  // the resources the icons came from, 0 for handles given
};
