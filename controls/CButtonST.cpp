/*
 * Draws and runs an owner-drawn button that can also be a check box, a radio button, a menu button
 * or a link. PreSubclassWindow notes the original type and then makes the window owner-drawn, so
 * WindowProc keeps the check state, default flag and dialog code itself. Mouse moves reach
 * OnHover, and a BN_CLICKED reflected by the parent reaches HandleClick; both change flags and
 * repaint. DrawItem turns the flags into background, border, image, caption and focus, in that
 * order, because each step builds on the one before.
 */
#include "controls/CButtonST.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>

#include "controls/ButtonImageCopies.h"
#include "mainwnd/CSkylet2007Dlg.h"
#if __has_include("platform/shell/Shell.h")
#include "platform/shell/Shell.h"
#endif


IMPLEMENT_DYNAMIC(CButtonST, CButton)

namespace {

constexpr int kTooltipWidth = 400;

// The parent of a child window through the platform, so that no temporary object is needed.
HWND ParentOf(HWND hwnd) { return ::GetParent(hwnd); }

}  // namespace

// No window exists yet, so the colours are filled in without a repaint.
CButtonST::CButtonST() { ResetStateColors(FALSE); }

// The cached bitmap must leave its DC first, because GDI does not delete a bitmap that is still
// selected.
CButtonST::~CButtonST() {
  if (m_dcBk.m_hDC != nullptr && m_pbmpOldBk != nullptr) m_dcBk.SelectObject(m_pbmpOldBk);
  FreeImages();
  if (m_hCursor) ::DestroyIcon(m_hCursor);
  m_menuPopup.DestroyMenu();
  m_strTooltip.Empty();
}

// ---- Subclassing and messages -------------------------------------------------------------------

void CButtonST::PreSubclassWindow() {
  // The type must be read before ModifyStyle below overwrites it. The tests look at bits:
  // BS_AUTOCHECKBOX (3) contains 0x2 and sets the check box flag, BS_AUTORADIOBUTTON (9) contains
  // 0x8 and 0x1 and sets the radio flag.
  const UINT low = static_cast<UINT>(GetStyle() & 0xFF);
  m_nTypeStyle = low & BS_TYPEMASK;
  if (low & 0x2) m_bIsCheckBox = TRUE;
  if ((low & 0x4) || ((low & 0x1) && (low & 0x8))) m_bIsRadio = TRUE;
  // BS_OWNERDRAW takes the place of the type bits, so from here on m_bIsDefault carries the
  // default state, and BM_SETSTYLE keeps it current.
  if (m_nTypeStyle == BS_DEFPUSHBUTTON) {
    m_bIsDefault = TRUE;
    m_nTypeStyle = BS_PUSHBUTTON;
  }
  CButton::PreSubclassWindow();
  ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW, SWP_FRAMECHANGED);
}

LRESULT CButtonST::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // The dialog manager sends this to move the default button. The flag follows the request, but
    // the type bits are forced back to BS_OWNERDRAW: a wParam of 1 goes on as 0x0B. Passed on
    // unchanged, it would end the owner drawing.
    case BM_SETSTYLE: {
      const UINT type = static_cast<UINT>(wParam) & BS_TYPEMASK;
      if (type == BS_DEFPUSHBUTTON) m_bIsDefault = TRUE;
      else if (type == BS_PUSHBUTTON) m_bIsDefault = FALSE;
      const WPARAM style = (wParam & ~static_cast<WPARAM>(0x4 | BS_TYPEMASK)) | BS_OWNERDRAW;
      return CButton::WindowProc(BM_SETSTYLE, style, lParam);
    }
    case BM_SETCHECK:
      if (m_bIsCheckBox || m_bIsRadio) {
        // There are two states here, and indeterminate counts as checked.
        m_nCheck = (wParam == BST_CHECKED || wParam == BST_INDETERMINATE) ? 1 : 0;
        Repaint();
      }
      return 0;
    case BM_GETCHECK:
      return (m_bIsCheckBox || m_bIsRadio) && m_nCheck != 0 ? 1 : 0;
    case WM_GETDLGCODE: {
      LRESULT code = CButton::WindowProc(message, wParam, lParam);
      // The system sees just an owner-drawn button, so the three bits are cleared and one is set
      // from our own flags. The dialog manager relies on them for the arrow keys in a radio group
      // and for the Enter key.
      code &= ~static_cast<LRESULT>(DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON | DLGC_RADIOBUTTON);
      if (m_bIsRadio) return code | DLGC_RADIOBUTTON;
      return code | (m_bIsDefault ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    }
    case WM_MOUSEMOVE: {
      LRESULT r = CButton::WindowProc(message, wParam, lParam);
      // The coordinates are signed: with the mouse captured, a point left of the button can arrive
      // as 0xFFFB and must become -5, not 65531.
      OnHover(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
      return r;
    }
    case WM_MOUSELEAVE:
    case WM_CANCELMODE:
      ClearHover();
      return CButton::WindowProc(message, wParam, lParam);
    case WM_KILLFOCUS: {
      LRESULT r = CButton::WindowProc(message, wParam, lParam);
      ClearHover();
      return r;
    }
    case WM_ACTIVATE: {
      LRESULT r = CButton::WindowProc(message, wParam, lParam);
      if (LOWORD(wParam) == WA_INACTIVE) ClearHover();
      return r;
    }
    case WM_ENABLE:
      if (!wParam) {
        HWND parent = ParentOf(m_hWnd);
        // A disabled window gets no keyboard input, so the focus moves on. When the tab order
        // offers nothing but this button, the parent takes it.
        if (parent && ::GetFocus() == m_hWnd) {
          HWND next = ::GetNextDlgTabItem(parent, m_hWnd, FALSE);
          ::SetFocus(next && next != m_hWnd ? next : parent);
        }
        ClearHover();
      }
      return CButton::WindowProc(message, wParam, lParam);
    case WM_SYSCOLORCHANGE: {
      LRESULT r = CButton::WindowProc(message, wParam, lParam);
      // The cached background shows the old system colours. It is dropped here, and
      // PaintParentBackground captures a new one at the next transparent draw.
      if (m_dcBk.m_hDC != nullptr && m_pbmpOldBk != nullptr) {
        m_dcBk.SelectObject(m_pbmpOldBk);
        m_pbmpOldBk = nullptr;
      }
      m_dcBk.DeleteDC();
      m_bmpBk.DeleteObject();
      // This also replaces colours set with SetStateColor, so a caller that wants its own must set
      // them again.
      ResetStateColors(TRUE);
      return r;
    }
    case WM_SETCURSOR:
      // TRUE ends the processing; the default handling would put the class cursor back.
      if (m_hCursor) {
        ::SetCursor(m_hCursor);
        return TRUE;
      }
      break;
    // HandleClick makes this button the owner of its popup menu, so the measure and draw requests
    // for the menu's items arrive here. Items that are not the kit's go to the base class.
    case WM_MEASUREITEM: {
      auto* mis = reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam);
      if (mis && mis->CtlType == ODT_MENU && OrloMenu::IsKitItem(mis->itemData)) {
        OrloMenu::MeasureItem(mis);
        return TRUE;
      }
      break;
    }
    case WM_DRAWITEM: {
      auto* dis = reinterpret_cast<LPDRAWITEMSTRUCT>(lParam);
      if (dis && dis->CtlType == ODT_MENU && OrloMenu::IsKitItem(dis->itemData)) {
        OrloMenu::DrawItem(dis);
        return TRUE;
      }
      break;
    }
    // The menu's owner is also asked about a typed character that matches no item: LOWORD is the
    // character, HIWORD the menu type.
    case WM_MENUCHAR: {
      HMENU menu = reinterpret_cast<HMENU>(lParam);
      if (OrloMenu::IsKitMenu(menu)) return OrloMenu::FindKeyboardShortcut(LOWORD(wParam), HIWORD(wParam), menu);
      break;
    }
    default:
      break;
  }
  return CButton::WindowProc(message, wParam, lParam);
}

// The parent reflects notifications to the control through this call. TRUE means handled and keeps
// the click from the parent's handlers; HandleClick ordinarily returns FALSE, so the parent still
// gets BN_CLICKED.
BOOL CButtonST::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
    // The handler may end with this object gone (the menu's loop can tear the main window
    // down); its answer is all that may be used afterwards.
    const BOOL stop = HandleClick();
    if (stop && pResult) *pResult = 0;
    return stop;
  }
  // The hollow brush keeps the background from being filled before DrawItem paints it.
  if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
    if (pResult) *pResult = reinterpret_cast<LRESULT>(::GetStockObject(NULL_BRUSH));
    return TRUE;
  }
  return CButton::OnChildNotify(message, wParam, lParam, pResult);
}

BOOL CButtonST::PreTranslateMessage(MSG* pMsg) {
  // The tooltip needs an existing window, so it is made when messages start to come through. It is
  // given the message before a double click is rewritten below.
  if (m_ToolTip.m_hWnd == nullptr) CreateTooltipControl();
  if (m_ToolTip.m_hWnd) m_ToolTip.RelayEvent(pMsg);
  // The second press of a fast pair becomes an ordinary press, so quick clicking gives a click
  // each time.
  if (pMsg->message == WM_LBUTTONDBLCLK) pMsg->message = WM_LBUTTONDOWN;
  return CButton::PreTranslateMessage(pMsg);
}

// ---- Hover ------------------------------------------------------------------------------------------

void CButtonST::OnHover(CPoint point) {
  // The first move onto the button sets the flag, repaints, plays sound 0 and asks for
  // WM_MOUSELEAVE; while the flag holds, further moves just refresh the tooltip.
  POINT screen = point;
  ::ClientToScreen(m_hWnd, &screen);
  // With the mouse captured, moves keep arriving from outside the button, so the window really
  // under the pointer decides.
  HWND under = ::WindowFromPoint(screen);
  // A drag that began elsewhere does not light up the button. The same holds for a press that
  // leaves the button and returns with the mouse key down: ClearHover has reset the flag, so hover
  // waits for the release.
  if ((::GetKeyState(VK_LBUTTON) & 0x8000) && !m_bMouseOnButton) return;
  if (!m_bIsFlat) return;
  bool active = m_bAlwaysTrack != FALSE;
  if (!active) {
    // Without m_bAlwaysTrack, hover needs an active window that belongs to this thread;
    // GetActiveWindow gives null when the thread has none.
    HWND foreground = ::GetActiveWindow();
    active = foreground != nullptr &&
             ::GetWindowThreadProcessId(foreground, nullptr) == ::GetCurrentThreadId();
  }
  if (under == m_hWnd && active) {
    if (m_bMouseOnButton) {
      ShowTooltipText(m_strTooltip, TRUE);
      return;
    }
    m_bMouseOnButton = TRUE;
    Repaint();
    PlaySoundRecord(0);
    // One WM_MOUSELEAVE uses up the request, so it is renewed at each entry. Without it the button
    // could stay lit after the pointer has left.
    TRACKMOUSEEVENT tme{};
    tme.cbSize = sizeof tme;
    tme.dwFlags = TME_LEAVE;
    tme.hwndTrack = m_hWnd;
    ::TrackMouseEvent(&tme);
  } else {
    ClearHover();
  }
}

void CButtonST::ClearHover() {
  // Several messages can end the same hover; the flag test lets the first one repaint and the rest
  // do nothing.
  if (!m_bIsFlat || !m_bMouseOnButton) return;
  m_bMouseOnButton = FALSE;
  Repaint();
}

// ---- Click --------------------------------------------------------------------------------------------

BOOL CButtonST::HandleClick() {
  ::SetFocus(m_hWnd);
  // Slot 1 holds the click sound, slot 0 the hover sound. The branches below exclude each other in
  // this order: check box, radio button, menu, link.
  PlaySoundRecord(1);
  if (m_bIsCheckBox) {
    m_nCheck = m_nCheck ? 0 : 1;
    Repaint();
  } else if (m_bIsRadio) {
    SendMessage(BM_SETCHECK, BST_CHECKED, 0);
    HWND parent = ParentOf(m_hWnd);
    if (parent) {
      // Forward through the group, then backward, unchecking every other button; the walk
      // ends when it comes back to this button, or after one round of the group when it
      // cannot (the group walk passes over a hidden or disabled button, this one included).
      for (BOOL previous : {FALSE, TRUE}) {
        std::set<HWND> seen;
        for (HWND h = ::GetNextDlgGroupItem(parent, m_hWnd, previous);
             h != nullptr && h != m_hWnd && seen.insert(h).second;
             h = ::GetNextDlgGroupItem(parent, h, previous)) {
          ::SendMessageA(h, BM_SETCHECK, BST_UNCHECKED, 0);
        }
      }
    }
    Repaint();
  } else if (m_menuPopup.IsLoaded()) {
    // DrawItem shows the button pressed while this is set. It has to be set and painted before
    // TrackPopupMenu, which does not return until the menu closes.
    m_bMenuDisplayed = TRUE;
    Repaint();
    OrloMenu* popup = m_menuPopup.GetSubMenu(0);
    if (popup != nullptr) {
      // The receiver gets the popup as wParam and can change it before it opens, since SendMessage
      // waits for the answer.
      if (m_hWndMenuNotify) {
        ::SendMessageA(m_hWndMenuNotify, m_nMenuNotifyMessage, reinterpret_cast<WPARAM>(popup),
                       m_lMenuNotifyParam);
      }
      CRect rect;
      ::GetWindowRect(m_hWnd, &rect);
      const HWND self = m_hWnd;
      // A copy of the shared pointer on the stack, so that alive can still be read when the button
      // itself is gone.
      const std::shared_ptr<Life> life = m_life;
      const UINT command = static_cast<UINT>(::TrackPopupMenu(
          popup->m_hMenu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, rect.left, rect.bottom, 0,
          self, nullptr));
      // The main window may have been destroyed inside the menu's loop, and this button
      // with it: nothing of it may be touched then. The closing flag alone does not tell,
      // since a new main window opened inside the same loop clears it again.
      if (!life->alive || g_bMainDlgClosing) return TRUE;
      m_bMenuDisplayed = FALSE;
      Repaint();
      // TPM_RETURNCMD hands the choice back here, 0 meaning that nothing was chosen. The command
      // is posted, not sent, so this click finishes before it runs.
      if (command != 0 && m_hParentWndMenu) {
        ::PostMessageA(m_hParentWndMenu, WM_COMMAND, MAKEWPARAM(command, 0), 0);
      }
    } else {
      m_bMenuDisplayed = FALSE;
      Repaint();
    }
  } else if (m_szURL[0] != '\0') {
#if __has_include("platform/shell/Shell.h")
    ::ShellExecuteA(nullptr, "open", m_szURL, nullptr, nullptr, SW_SHOWMAXIMIZED);
#endif
  }
  // FALSE lets the click go on to the parent.
  return FALSE;
}

// ---- Drawing ------------------------------------------------------------------------------------------

void CButtonST::DrawItem(LPDRAWITEMSTRUCT dis) {
  if (dis == nullptr) return;
  CDC* dc = CDC::FromHandle(dis->hDC);
  if (dc == nullptr || dc->m_hDC == nullptr) return;
  if (m_bIsCheckBox || m_bIsRadio) {
    // A check box or radio button is drawn pressed for as long as it is checked; another button is
    // drawn so while it is pushed or its menu is open.
    m_bIsPressed = (dis->itemState & ODS_SELECTED) || m_nCheck != 0;
  } else {
    m_bIsPressed = (dis->itemState & ODS_SELECTED) || m_bMenuDisplayed;
  }
  m_bIsFocused = (dis->itemState & ODS_FOCUS) != 0;
  m_bIsDisabled = (dis->itemState & ODS_DISABLED) != 0;

  CRect item = dis->rcItem;
  dc->SetBkMode(TRANSPARENT);
  // Copied before PaintBackground can shrink item, so the caption starts with the full area.
  CRect caption = item;
  if (m_bDrawTransparent) PaintParentBackground(dc);
  else PaintBackground(dc, &item);
  PaintBorder(dc, &item);

  CString text;
  GetWindowText(text);
  const BOOL hasCaption = !text.IsEmpty();
  // An icon takes precedence over a bitmap. The image comes before the caption because PlaceImage
  // takes its room out of the caption rectangle.
  if (m_csIcons[0].hIcon) {
    PaintIcon(dc, hasCaption, &dis->rcItem, &caption, m_bIsPressed, m_bIsDisabled);
  } else if (m_csBitmaps[0].hBitmap) {
    dc->SetBkColor(RGB(255, 255, 255));
    PaintBitmap(dc, hasCaption, &dis->rcItem, &caption, m_bIsPressed, m_bIsDisabled);
  }
  if (hasCaption) PaintCaption(dc, text, &dis->rcItem, &caption, m_bIsPressed, m_bIsDisabled);
  if ((!m_bIsFlat || m_bDrawFlatFocus) && m_bIsFocused) {
    CRect focus = dis->rcItem;
    focus.DeflateRect(3, 3);
    dc->DrawFocusRect(&focus);
  }
}

// The black frame of a focused or default button takes a pixel off each side of rect, and
// PaintBorder then draws inside it: 0,0,80,24 goes on as 1,1,79,23.
DWORD CButtonST::PaintBackground(CDC* dc, CRect* rect) {
  if (!m_bIsFlat && (m_bIsFocused || m_bIsDefault)) {
    CBrush black;
    black.CreateSolidBrush(RGB(0, 0, 0));
    dc->FrameRect(rect, &black);
    rect->DeflateRect(1, 1);
  }
  COLORREF color = m_crColors[BTNST_COLOR_BK_OUT];
  // Hover and press outrank focus. PaintCaptionText uses the same order, so text and background
  // colours belong to the same state.
  if (m_bMouseOnButton || m_bIsPressed) color = m_crColors[BTNST_COLOR_BK_IN];
  else if (m_bIsFocused) color = m_crColors[BTNST_COLOR_BK_FOCUS];
  CBrush brush;
  brush.CreateSolidBrush(color);
  dc->FillRect(rect, &brush);
  return BTNST_OK;
}

// A flat button gets an edge when m_bDrawBorder is set: sunken when pressed, raised under the
// mouse. Other buttons get a shadow frame when pressed and a raised edge two pixels wide
// otherwise.
DWORD CButtonST::PaintBorder(CDC* dc, CRect* rect) {
  const COLORREF highlight = ::GetSysColor(COLOR_BTNHILIGHT);
  const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
  if (m_bIsPressed) {
    if (m_bIsFlat) {
      if (m_bDrawBorder) dc->Draw3dRect(rect, shadow, highlight);
    } else {
      CBrush frame;
      frame.CreateSolidBrush(shadow);
      dc->FrameRect(rect, &frame);
    }
    return BTNST_OK;
  }
  if (!m_bIsFlat) {
    CRect r = *rect;
    CPen outerLight(PS_SOLID, 1, highlight), innerLight(PS_SOLID, 1, ::GetSysColor(COLOR_3DLIGHT));
    CPen outerDark(PS_SOLID, 1, ::GetSysColor(COLOR_3DDKSHADOW)), innerDark(PS_SOLID, 1, shadow);
    // LineTo leaves out its end point, so the outer dark line aims at r.top - 1 to draw the pixel
    // at r.top. The dark lines come last and take over the corners they share with the light ones.
    CPen* old = dc->SelectObject(&outerLight);
    dc->MoveTo(r.left, r.bottom - 1);
    dc->LineTo(r.left, r.top);
    dc->LineTo(r.right, r.top);
    dc->SelectObject(&innerLight);
    dc->MoveTo(r.left + 1, r.bottom - 2);
    dc->LineTo(r.left + 1, r.top + 1);
    dc->LineTo(r.right - 1, r.top + 1);
    dc->SelectObject(&outerDark);
    dc->MoveTo(r.left, r.bottom - 1);
    dc->LineTo(r.right - 1, r.bottom - 1);
    dc->LineTo(r.right - 1, r.top - 1);
    dc->SelectObject(&innerDark);
    dc->MoveTo(r.left + 1, r.bottom - 2);
    dc->LineTo(r.right - 2, r.bottom - 2);
    dc->LineTo(r.right - 2, r.top);
    // The pens are local objects and must be out of the DC before they are destroyed.
    dc->SelectObject(old);
  } else if (m_bMouseOnButton && m_bDrawBorder) {
    dc->Draw3dRect(rect, highlight, shadow);
  }
  return BTNST_OK;
}

// Slot 0 is the image for a pressed or hovered button, slot 1 the image at rest. With both the
// check box and the radio flag set, hover is ignored and the press alone decides. Without a second
// image, slot 0 serves all states.
int CButtonST::ImageIndexFor(BOOL pressed, bool hasSecond) const {
  if (hasSecond && !pressed && (m_bIsRadio || !m_bMouseOnButton) && (m_bIsCheckBox || !m_bMouseOnButton)) {
    return 1;
  }
  return 0;
}

// Finds the top left corner of the image and takes its room out of the caption rectangle. The
// callers draw from that corner with the size they pass in, so the right and bottom of image carry
// no meaning.
void CButtonST::PlaceImage(BOOL hasCaption, const RECT* item, CRect* caption, BOOL pressed,
                           DWORD width, DWORD height, CRect* image) const {
  const int w = static_cast<int>(width);
  const int h = static_cast<int>(height);
  CRect client;
  ::GetClientRect(m_hWnd, &client);
  image->CopyRect(item);
  switch (m_byAlign) {
    case ST_ALIGN_HORIZ:
      if (!hasCaption) {
        image->left += (image->Width() - w) / 2;
      } else {
        // With an origin of 3 and an image 16 wide, a caption starting at 0 moves to 24: origin,
        // image and a gap of 5.
        image->left += m_ptImageOrg.x;
        caption->left += m_ptImageOrg.x + w + 5;
      }
      image->top += (image->Height() - h) / 2;
      break;
    case ST_ALIGN_VERT:
      image->left += (image->Width() - w) / 2;
      if (hasCaption) {
        // The image's top is computed from the caption's top after the move: with both at 0 and an
        // image 32 high, the caption starts at 32 and the image at 8.
        caption->top += h;
        image->top = (caption->top - client.top - 16) / 2;
      } else {
        image->top += (image->Height() - h) / 2;
      }
      break;
    case ST_ALIGN_HORIZ_RIGHT:
      if (!hasCaption) {
        image->left += (image->Width() - w) / 2;
      } else {
        // The right edge must be set first, since Width() still needs the old left. In a button
        // 100 wide, with origin 3 and an image 16 wide, the caption becomes 3 to 81 and the image
        // starts at 81.
        caption->right = caption->Width() - m_ptImageOrg.x - w;
        caption->left = m_ptImageOrg.x;
        image->left = client.right - m_ptImageOrg.x - w;
        image->top += (image->Height() - h) / 2;
      }
      break;
    default:
      break;
  }
  // PaintCaption uses the same test and offset, so image and text move together.
  if (pressed && !(m_bIsCheckBox && m_bIsRadio)) image->OffsetRect(m_ptPressedOffset.x, m_ptPressedOffset.y);
}

DWORD CButtonST::PaintIcon(CDC* dc, BOOL hasCaption, const RECT* item, CRect* caption,
                           BOOL pressed, BOOL disabled) {
  const int index = ImageIndexFor(pressed, m_csIcons[1].hIcon != nullptr);
  const ButtonIconRecord& icon = m_csIcons[index];
  CRect image;
  PlaceImage(hasCaption, item, caption, pressed, icon.dwWidth, icon.dwHeight, &image);
  dc->DrawState(image.TopLeft(), CSize(static_cast<int>(icon.dwWidth), static_cast<int>(icon.dwHeight)),
                icon.hIcon, DSS_NORMAL | (disabled ? DSS_DISABLED : 0), static_cast<HBRUSH>(nullptr));
  return BTNST_OK;
}

DWORD CButtonST::PaintBitmap(CDC* dc, BOOL hasCaption, const RECT* item, CRect* caption,
                             BOOL pressed, BOOL disabled) {
  const int index = ImageIndexFor(pressed, m_csBitmaps[1].hBitmap != nullptr);
  const ButtonBitmapRecord& bmp = m_csBitmaps[index];
  CRect image;
  PlaceImage(hasCaption, item, caption, pressed, bmp.dwWidth, bmp.dwHeight, &image);
  const int w = static_cast<int>(bmp.dwWidth);
  const int h = static_cast<int>(bmp.dwHeight);
  HDC src = ::CreateCompatibleDC(dc->m_hDC);
  if (disabled && m_bShowDisabledBitmap) {
    // Composite on white, then hand the result to the system's disabled drawing.
    HDC compose = ::CreateCompatibleDC(dc->m_hDC);
    HBITMAP canvas = ::CreateCompatibleBitmap(dc->m_hDC, w, h);
    HGDIOBJ oldCanvas = ::SelectObject(compose, canvas);
    RECT all{0, 0, w, h};
    ::FillRect(compose, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    // ANDing the mask into the white canvas leaves the key areas white and turns the rest black;
    // ORing the bitmap then fills in the black part.
    HGDIOBJ old = ::SelectObject(src, bmp.hMask);
    ::BitBlt(compose, 0, 0, w, h, src, 0, 0, SRCAND);
    ::SelectObject(src, bmp.hBitmap);
    ::BitBlt(compose, 0, 0, w, h, src, 0, 0, SRCPAINT);
    ::SelectObject(src, old);
    ::SelectObject(compose, oldCanvas);
    ::DeleteDC(compose);
    // The canvas has left its own DC by now, which DrawState needs: a bitmap can be selected into
    // one DC at a time.
    dc->DrawState(image.TopLeft(), CSize(w, h), canvas, DSS_DISABLED, static_cast<HBRUSH>(nullptr));
    ::DeleteObject(canvas);
  } else {
    // The same two steps straight onto the button: AND keeps the background where the mask is
    // white and blackens the rest, OR adds the bitmap there.
    HGDIOBJ old = ::SelectObject(src, bmp.hMask);
    ::BitBlt(dc->m_hDC, image.left, image.top, w, h, src, 0, 0, SRCAND);
    ::SelectObject(src, bmp.hBitmap);
    ::BitBlt(dc->m_hDC, image.left, image.top, w, h, src, 0, 0, SRCPAINT);
    ::SelectObject(src, old);
  }
  ::DeleteDC(src);
  return BTNST_OK;
}

DWORD CButtonST::PaintCaption(CDC* dc, LPCSTR text, const RECT*, CRect* caption, BOOL pressed,
                              BOOL disabled) {
  if (pressed && !(m_bIsCheckBox && m_bIsRadio)) caption->OffsetRect(m_ptPressedOffset.x, m_ptPressedOffset.y);
  UINT format = DT_WORDBREAK;
  if (!m_bCaptionLeft && !m_bIsRadio && !m_bIsCheckBox) format |= DT_CENTER;
  // centre keeps the available room, while DT_CALCRECT turns caption into the size the text needs.
  CRect centre = *caption;
  dc->DrawText(text, -1, caption, format | DT_CALCRECT);
  // May change font, format and measured size together. NULL means that the DC's own font and the
  // values above stay in use.
  const HFONT shrunk = ShrinkToFit(dc, text, centre, *caption, &format);
  const HGDIOBJ previousFont = shrunk != NULL ? ::SelectObject(dc->m_hDC, shrunk) : NULL;
  // Centres the text block as a whole: 60 by 16 in a room of 100 by 24 moves by 20 and 4.
  // DT_CENTER just centres the lines inside the block.
  caption->OffsetRect((centre.Width() - caption->Width()) / 2, (centre.Height() - caption->Height()) / 2);
  if (disabled) {
    // The embossed look: a highlight copy one pixel down and right, then the shadow copy over it.
    caption->OffsetRect(1, 1);
    dc->SetTextColor(::GetSysColor(COLOR_3DHILIGHT));
    dc->DrawText(text, -1, caption, format);
    caption->OffsetRect(-1, -1);
    dc->SetTextColor(::GetSysColor(COLOR_3DSHADOW));
    dc->DrawText(text, -1, caption, format);
  } else {
    PaintCaptionText(dc, text, caption, format, pressed);
  }
  // The former font goes back first, because a font must not be deleted while a DC has it
  // selected.
  if (shrunk != NULL) {
    ::SelectObject(dc->m_hDC, previousFont);
    ::DeleteObject(shrunk);
  }
  return BTNST_OK;
}

// Returns NULL, with measured and format untouched, when the caption fits or no smaller font can
// be had. Otherwise the caller owns the font and must draw with the new format and size.
HFONT CButtonST::ShrinkToFit(CDC* dc, LPCSTR text, const CRect& room, CRect& measured, UINT* format) {
  // A caption its button cannot hold even wrapped is drawn on one line in a font just small
  // enough: words cut off at the button's edge read as a broken control. The height is the
  // largest below the font's own that holds the line (the smallest allowed when none does).
  constexpr int kSmallestHeight = 9;
  if (measured.Height() <= room.Height() && measured.Width() <= room.Width()) return NULL;
  LOGFONTA font{};
  if (::GetObjectA(::GetCurrentObject(dc->m_hDC, OBJ_FONT), sizeof font, &font) != sizeof font) return NULL;
  if (font.lfHeight == 0) return NULL;
  // The sign of lfHeight tells character height from cell height. Keeping it makes the smaller
  // fonts comparable with the original.
  const int sign = font.lfHeight < 0 ? -1 : 1;
  const int own = std::abs(font.lfHeight);
  const int largest = own - 1;
  if (largest < kSmallestHeight) return NULL;
  const UINT oneLine = (*format & ~DT_WORDBREAK) | DT_SINGLELINE;
  auto lineIn = [&](HFONT candidate) {
    // The candidate is selected just for measuring; it must be out of the DC again before the
    // search can delete it.
    const HGDIOBJ old = ::SelectObject(dc->m_hDC, candidate);
    CRect line = room;
    dc->DrawText(text, -1, &line, oneLine | DT_CALCRECT);
    ::SelectObject(dc->m_hDC, old);
    return line;
  };
  auto fits = [&](const CRect& line) { return line.Width() <= room.Width() && line.Height() <= room.Height(); };
  auto fontOf = [&](int height) {
    font.lfHeight = sign * height;
    return ::CreateFontIndirectA(&font);
  };
  // Every size tried is a font to load, so the search starts where the width of the line in
  // the font as it is says the answer lies (widths grow with the height), and steps from there.
  const CRect whole = lineIn(static_cast<HFONT>(::GetCurrentObject(dc->m_hDC, OBJ_FONT)));
  int height = largest;
  if (whole.Width() > room.Width() && whole.Width() > 0) {
    // A font of height 20 whose line is 100 wide starts at 14 in a room of 70. The product is
    // formed in 64 bits so that it does not overflow, and a room without width ends up at the
    // smallest height.
    height = static_cast<int>(static_cast<long long>(own) * std::max(0, room.Width()) / whole.Width());
    height = std::clamp(height, kSmallestHeight, largest);
  }
  HFONT chosen = fontOf(height);
  if (chosen == NULL) return NULL;
  CRect line = lineIn(chosen);
  if (fits(line)) {
    // The estimate fits, so grow step by step until the next size does not. The font in hand is
    // deleted after a larger one has proved to fit.
    while (height < largest) {
      const HFONT larger = fontOf(height + 1);
      if (larger == NULL) break;
      const CRect wider = lineIn(larger);
      if (!fits(wider)) {
        ::DeleteObject(larger);
        break;
      }
      ::DeleteObject(chosen);
      chosen = larger;
      line = wider;
      ++height;
    }
  } else {
    // The estimate is too large, so go down to the first size that fits. At the smallest height
    // the search stops, and that font is used even if the line is still too long.
    while (height > kSmallestHeight) {
      ::DeleteObject(chosen);
      chosen = fontOf(--height);
      if (chosen == NULL) return NULL;
      line = lineIn(chosen);
      if (fits(line)) break;
    }
  }
  measured = line;
  *format = oneLine;
  return chosen;
}

void CButtonST::PaintCaptionText(CDC* dc, LPCSTR text, CRect* caption, UINT format, BOOL pressed) {
  if (m_bMouseOnButton || pressed) {
    dc->SetTextColor(m_crColors[BTNST_COLOR_FG_IN]);
    dc->SetBkColor(m_crColors[BTNST_COLOR_BK_IN]);
  } else if (m_bIsFocused) {
    dc->SetTextColor(m_crColors[BTNST_COLOR_FG_FOCUS]);
    dc->SetBkColor(m_crColors[BTNST_COLOR_BK_FOCUS]);
  } else {
    dc->SetTextColor(m_crColors[BTNST_COLOR_FG_OUT]);
    dc->SetBkColor(m_crColors[BTNST_COLOR_BK_OUT]);
  }
  dc->DrawText(text, -1, caption, format);
}

void CButtonST::PaintParentBackground(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  // Captured once from the parent's pixels and reused, because after the first draw the screen
  // shows the button itself there. When the parent's background changes, RefreshBackground has to
  // replace the copy.
  if (m_dcBk.m_hDC == nullptr) {
    HWND parent = ParentOf(m_hWnd);
    CRect inParent = client;
    ::MapWindowPoints(m_hWnd, parent, reinterpret_cast<LPPOINT>(&inParent), 2);
    HDC parentDc = ::GetDC(parent);
    m_dcBk.Attach(::CreateCompatibleDC(parentDc));
    m_bmpBk.Attach(::CreateCompatibleBitmap(parentDc, client.Width(), client.Height()));
    m_pbmpOldBk = m_dcBk.SelectObject(&m_bmpBk);
    ::BitBlt(m_dcBk.m_hDC, 0, 0, client.Width(), client.Height(), parentDc, inParent.left, inParent.top, SRCCOPY);
    ::ReleaseDC(parent, parentDc);
  }
  dc->BitBlt(0, 0, client.Width(), client.Height(), &m_dcBk, 0, 0, SRCCOPY);
}

// ---- Images -------------------------------------------------------------------------------------------

void CButtonST::FreeImages(BOOL checkForNull) {
  for (int i = 0; i < 2; ++i) {
    // With checkForNull set, an icon the button does not own is forgotten but not destroyed;
    // otherwise both icons are destroyed.
    if (m_csIcons[i].hIcon && (!checkForNull || m_bOwnsIcons[i])) ::DestroyIcon(m_csIcons[i].hIcon);
    m_csIcons[i] = ButtonIconRecord{};
    m_bOwnsIcons[i] = false;
    if (m_csBitmaps[i].hBitmap) ::DeleteObject(m_csBitmaps[i].hBitmap);
    if (m_csBitmaps[i].hMask) ::DeleteObject(m_csBitmaps[i].hMask);
    m_csBitmaps[i] = ButtonBitmapRecord{};
    // Zeroed ids keep the shortcut in SetIconResources from matching images that are gone.
    m_nIconResources[i] = 0;
  }
}

DWORD CButtonST::SetIconResources(int iconIn, int iconOut) {
  // Callers that keep a button's state in step on a timer set the same icons again and
  // again: those the button shows already are neither loaded again nor painted again.
  if (m_csIcons[0].hIcon != nullptr && iconIn > 0 && m_nIconResources[0] == iconIn &&
      m_nIconResources[1] == iconOut) {
    return BTNST_OK;
  }
  HICON in = static_cast<HICON>(::LoadImageA(nullptr, MAKEINTRESOURCE(iconIn), IMAGE_ICON, 0, 0, 0));
  HICON out = nullptr;
  // A positive iconOut is a resource, the two BTNST_AUTO values derive the image from the first
  // icon, and other values mean no second image.
  if (iconOut > 0) out = static_cast<HICON>(::LoadImageA(nullptr, MAKEINTRESOURCE(iconOut), IMAGE_ICON, 0, 0, 0));
  else if (iconOut == BTNST_AUTO_GRAY) out = buttonimages::GrayIcon(in);
  else if (iconOut == BTNST_AUTO_DARKER) out = buttonimages::DarkerIcon(in);
  const DWORD result = SetIconHandles(in, out);
  // The ids are stored after the call, since SetIconHandles clears them through FreeImages.
  if (result == BTNST_OK) {
    m_nIconResources[0] = iconIn;
    m_nIconResources[1] = iconOut;
  }
  return result;
}

// Takes ownership of both handles and destroys them on failure too. Handles the button already
// holds must not be passed in, because FreeImages destroys those first.
DWORD CButtonST::SetIconHandles(HICON iconIn, HICON iconOut) {
  FreeImages();
  HICON icons[2] = {iconIn, iconOut};
  for (int i = 0; i < 2; ++i) {
    if (icons[i] == nullptr) continue;
    ICONINFO ii{};
    if (!::GetIconInfo(icons[i], &ii)) {
      ::DestroyIcon(icons[i]);
      if (i == 0 && icons[1]) ::DestroyIcon(icons[1]);
      FreeImages();
      return BTNST_INVALIDRESOURCE;
    }
    m_csIcons[i].hIcon = icons[i];
    // The hot spot of an icon is its centre, so twice its position gives the size: 16 means 32
    // pixels.
    m_csIcons[i].dwWidth = ii.xHotspot * 2;
    m_csIcons[i].dwHeight = ii.yHotspot * 2;
    m_bOwnsIcons[i] = true;
    // GetIconInfo created these two copies, and they would leak if they were kept.
    if (ii.hbmMask) ::DeleteObject(ii.hbmMask);
    if (ii.hbmColor) ::DeleteObject(ii.hbmColor);
  }
  // Drawing tests slot 0, so a second icon without a first is freed and reported as an error.
  if (m_csIcons[0].hIcon == nullptr) {
    FreeImages();
    return BTNST_INVALIDRESOURCE;
  }
  Repaint();
  return BTNST_OK;
}

DWORD CButtonST::SetBitmapResources(int bitmapIn, COLORREF transparentIn, int bitmapOut,
                                    COLORREF transparentOut) {
  HBITMAP in = ::LoadBitmapA(nullptr, MAKEINTRESOURCE(bitmapIn));
  HBITMAP out = nullptr;
  if (bitmapOut > 0) {
    out = ::LoadBitmapA(nullptr, MAKEINTRESOURCE(bitmapOut));
  } else if (bitmapOut == BTNST_AUTO_GRAY) {
    out = buttonimages::GrayBitmap(in, transparentIn);
    // The derived copy keeps the key pixels unchanged, so it shares the key colour of its source
    // and the caller's transparentOut is ignored.
    transparentOut = transparentIn;
  } else if (bitmapOut == BTNST_AUTO_DARKER) {
    out = buttonimages::DarkerBitmap(in, transparentIn);
    transparentOut = transparentIn;
  }
  return SetBitmapHandles(in, transparentIn, out, transparentOut);
}

// The button keeps the bitmaps and changes them: pixels of the key colour become black in the
// bitmap passed in. Two null handles clear the images and return BTNST_OK, where SetIconHandles
// would report an invalid resource.
DWORD CButtonST::SetBitmapHandles(HBITMAP bitmapIn, COLORREF transparentIn, HBITMAP bitmapOut,
                                  COLORREF transparentOut) {
  FreeImages();
  HBITMAP bitmaps[2] = {bitmapIn, bitmapOut};
  const COLORREF keys[2] = {transparentIn, transparentOut};
  for (int i = 0; i < 2; ++i) {
    if (bitmaps[i] == nullptr) continue;
    BITMAP bm{};
    if (::GetObjectA(bitmaps[i], sizeof bm, &bm) == 0) {
      for (HBITMAP b : bitmaps) if (b) ::DeleteObject(b);
      m_csBitmaps[0] = m_csBitmaps[1] = ButtonBitmapRecord{};
      FreeImages();
      return BTNST_INVALIDRESOURCE;
    }
    m_csBitmaps[i].hBitmap = bitmaps[i];
    m_csBitmaps[i].dwWidth = static_cast<DWORD>(bm.bmWidth);
    m_csBitmaps[i].dwHeight = static_cast<DWORD>(bm.bmHeight);
    m_csBitmaps[i].crTransparent = keys[i];
    // The mask is white where the key colour is; the bitmap itself is blacked out there, so
    // AND with the mask then OR with the bitmap draws it transparently.
    HDC screen = ::GetDC(nullptr);
    HDC src = ::CreateCompatibleDC(screen);
    HDC dst = ::CreateCompatibleDC(screen);
    HBITMAP mask = ::CreateCompatibleBitmap(screen, bm.bmWidth, bm.bmHeight);
    ::ReleaseDC(nullptr, screen);
    if (mask == nullptr) {
      ::DeleteDC(src);
      ::DeleteDC(dst);
      FreeImages();
      return BTNST_FAILEDMASK;
    }
    HGDIOBJ oldSrc = ::SelectObject(src, bitmaps[i]);
    HGDIOBJ oldDst = ::SelectObject(dst, mask);
    for (int y = 0; y < bm.bmHeight; ++y) {
      for (int x = 0; x < bm.bmWidth; ++x) {
        // The pixel is read before it is overwritten. Over a background B, a key pixel later gives
        // (B AND white) OR black, which is B; another pixel gives (B AND black) OR pixel, which is
        // the pixel.
        const bool key = (::GetPixel(src, x, y) & 0xFFFFFF) == (keys[i] & 0xFFFFFF);
        ::SetPixelV(dst, x, y, key ? RGB(255, 255, 255) : RGB(0, 0, 0));
        if (key) ::SetPixelV(src, x, y, RGB(0, 0, 0));
      }
    }
    ::SelectObject(src, oldSrc);
    ::SelectObject(dst, oldDst);
    ::DeleteDC(src);
    ::DeleteDC(dst);
    m_csBitmaps[i].hMask = mask;
  }
  Repaint();
  return BTNST_OK;
}

DWORD CButtonST::SetImageAlignment(BYTE align, BOOL repaint) {
  if (align > ST_ALIGN_OVERLAP) return BTNST_INVALIDALIGN;
  m_byAlign = align;
  if (repaint) Repaint();
  return BTNST_OK;
}

DWORD CButtonST::FitToImage() {
  // Measures slot 0, the icon first as in DrawItem. Without an image the window keeps its size,
  // but the image origin is still reset to 0.
  DWORD w = 0, h = 0;
  if (m_csIcons[0].hIcon) {
    w = m_csIcons[0].dwWidth;
    h = m_csIcons[0].dwHeight;
  } else if (m_csBitmaps[0].hBitmap) {
    w = m_csBitmaps[0].dwWidth;
    h = m_csBitmaps[0].dwHeight;
  }
  m_ptImageOrg = POINT{0, 0};
  if (m_hWnd && w && h) {
    SetWindowPos(nullptr, 0, 0, static_cast<int>(w), static_cast<int>(h), SWP_NOMOVE | SWP_NOZORDER);
  }
  return BTNST_OK;
}

// ---- Colours ------------------------------------------------------------------------------------------

DWORD CButtonST::SetStateColor(BYTE index, COLORREF color, BOOL repaint) {
  if (index >= BTNST_MAX_COLORS) return BTNST_INVALIDINDEX;
  m_crColors[index] = color;
  if (repaint) Repaint();
  return BTNST_OK;
}

DWORD CButtonST::ShiftStateColor(BYTE index, short offset, BOOL repaint) {
  if (index >= BTNST_MAX_COLORS) return BTNST_INVALIDINDEX;
  if (offset < -255 || offset > 255) return BTNST_BADPARAM;
  const COLORREF c = m_crColors[index];
  const int channels[3] = {GetRValue(c), GetGValue(c), GetBValue(c)};
  // Every channel moves by the same amount: the largest one that keeps all three in range.
  int shift = offset;
  // For RGB(200, 100, 240) and an offset of 30 the channels allow 30, 30 and 15, so all move by 15
  // to RGB(215, 115, 255). For RGB(10, 50, 90) and -30 the shift is -10.
  for (int ch : channels) {
    const int allowed = offset > 0 ? std::min<int>(offset, 255 - ch) : std::max<int>(offset, -ch);
    shift = offset > 0 ? std::min(shift, allowed) : std::max(shift, allowed);
  }
  m_crColors[index] = RGB(channels[0] + shift, channels[1] + shift, channels[2] + shift);
  if (repaint) Repaint();
  return BTNST_OK;
}

DWORD CButtonST::GetStateColor(BYTE index, COLORREF* color) const {
  if (index >= BTNST_MAX_COLORS) return BTNST_INVALIDINDEX;
  if (color) *color = m_crColors[index];
  return BTNST_OK;
}

DWORD CButtonST::ResetStateColors(BOOL repaint) {
  const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
  const COLORREF text = ::GetSysColor(COLOR_BTNTEXT);
  // Colours lie in pairs, background at the even index and text at the odd one after it, so
  // BTNST_MAX_COLORS has to be even.
  for (int i = 0; i < BTNST_MAX_COLORS; i += 2) {
    m_crColors[i] = face;
    m_crColors[i + 1] = text;
  }
  if (repaint) Repaint();
  return BTNST_OK;
}

// ---- Look ---------------------------------------------------------------------------------------------

DWORD CButtonST::EnableFlatBorder(BOOL enable, BOOL repaint) {
  m_bDrawBorder = enable;
  if (repaint) Repaint();
  return BTNST_OK;
}

DWORD CButtonST::SetFlatLook(BOOL flat, BOOL repaint) {
  // This switches hover as well: OnHover and ClearHover do nothing for a button that is not flat.
  m_bIsFlat = flat;
  if (repaint) Repaint();
  return BTNST_OK;
}

DWORD CButtonST::EnableFlatFocus(BOOL enable, BOOL repaint) {
  m_bDrawFlatFocus = enable;
  if (repaint) Repaint();
  return BTNST_OK;
}

DWORD CButtonST::SetTrackInactive(BOOL track) {
  // OnHover reads this at the next mouse move, so nothing needs repainting.
  m_bAlwaysTrack = track;
  return BTNST_OK;
}

DWORD CButtonST::SetPressedShift(int style, BOOL repaint) {
  static constexpr POINT kShifts[] = {{1, 1}, {0, 2}};
  // Style 0 moves the pressed content one pixel right and down, style 1 two pixels down.
  if (style < 0 || style > 1) return BTNST_INVALIDPRESSEDSTYLE;
  m_ptPressedOffset = kShifts[style];
  if (repaint) Repaint();
  return BTNST_OK;
}

DWORD CButtonST::EnableTransparency(BOOL repaint) {
  // DrawItem then copies the parent's pixels in place of PaintBackground, so the background
  // colours and the black frame are not drawn.
  m_bDrawTransparent = TRUE;
  if (repaint) Repaint();
  return BTNST_OK;
}

DWORD CButtonST::RefreshBackground(CDC* dc) {
  // dc must be the parent's and already hold the finished background, since the copied rectangle
  // is in the parent's coordinates. The button itself is not repainted here.
  if (!m_bDrawTransparent || dc == nullptr || dc->m_hDC == nullptr) return BTNST_BADPARAM;
  if (m_dcBk.m_hDC != nullptr && m_pbmpOldBk != nullptr) {
    m_dcBk.SelectObject(m_pbmpOldBk);
    m_pbmpOldBk = nullptr;
  }
  m_dcBk.DeleteDC();
  m_bmpBk.DeleteObject();
  CRect client;
  GetClientRect(&client);
  CRect inParent = client;
  ::MapWindowPoints(m_hWnd, ParentOf(m_hWnd), reinterpret_cast<LPPOINT>(&inParent), 2);
  m_dcBk.Attach(::CreateCompatibleDC(dc->m_hDC));
  m_bmpBk.Attach(::CreateCompatibleBitmap(dc->m_hDC, client.Width(), client.Height()));
  m_pbmpOldBk = m_dcBk.SelectObject(&m_bmpBk);
  ::BitBlt(m_dcBk.m_hDC, 0, 0, client.Width(), client.Height(), dc->m_hDC, inParent.left, inParent.top, SRCCOPY);
  return BTNST_OK;
}

DWORD CButtonST::SetCheckState(int state, BOOL repaint) {
  if (m_bIsCheckBox || m_bIsRadio) {
    // Any non-zero state means checked. The other buttons of a radio group keep their state;
    // HandleClick is what unchecks them.
    m_nCheck = state != 0 ? 1 : 0;
    if (repaint) Repaint();
  }
  return BTNST_OK;
}

// ---- Extras -------------------------------------------------------------------------------------------

DWORD CButtonST::SetLinkTarget(LPCSTR url) {
  m_szURL[0] = '\0';
  if (url) {
    // The text is copied, so the caller's string need not last; a longer one is cut to the buffer.
    std::strncpy(m_szURL, url, sizeof m_szURL - 1);
    m_szURL[sizeof m_szURL - 1] = '\0';
  }
  return BTNST_OK;
}

DWORD CButtonST::SetSoundResource(LPCSTR sound, HMODULE module, BOOL playOnClick, BOOL async) {
  ButtonSoundRecord& record = m_csSounds[playOnClick ? 1 : 0];
  record = ButtonSoundRecord{};
  if (sound == nullptr) return BTNST_OK;
  // A resource number is no pointer to text and is kept as it is. A name is copied, and lpszSound
  // then points into the same record, so a record copied elsewhere would still point at the old
  // place.
  if (IS_INTRESOURCE(sound)) {
    record.lpszSound = sound;
  } else {
    std::strncpy(record.szSound, sound, sizeof record.szSound - 1);
    record.lpszSound = record.szSound;
  }
  record.hMod = module;
  // With a module the sound is a resource in it, otherwise a file name. Without SND_ASYNC the
  // hover or click waits until the sound has ended.
  record.dwFlags = (module ? SND_RESOURCE : SND_FILENAME) | SND_NODEFAULT | SND_NOWAIT |
                   (async ? SND_ASYNC : 0);
  return BTNST_OK;
}

void CButtonST::PlaySoundRecord(int which) const {
  const ButtonSoundRecord& record = m_csSounds[which & 1];
  if (record.lpszSound == nullptr) return;
  ::PlaySoundA(record.lpszSound, record.hMod, record.dwFlags);
}

DWORD CButtonST::SetCursorResource(int cursorId) {
  // The old cursor goes first, so after an id of 0 or a failed load WM_SETCURSOR falls back to the
  // default handling.
  if (m_hCursor) {
    ::DestroyIcon(m_hCursor);
    m_hCursor = nullptr;
  }
  if (cursorId == 0) return BTNST_OK;
  m_hCursor = static_cast<HCURSOR>(::LoadImageA(nullptr, MAKEINTRESOURCE(cursorId), IMAGE_CURSOR, 0, 0, 0));
  return m_hCursor ? BTNST_OK : BTNST_INVALIDRESOURCE;
}

void CButtonST::CreateTooltipControl() {
  // Callers need not check first: an existing tip is kept, and without a window nothing is made.
  if (m_ToolTip.m_hWnd || m_hWnd == nullptr) return;
  if (!m_ToolTip.Create(this, m_dwToolTipStyle)) return;
  m_ToolTip.Activate(FALSE);
  m_ToolTip.SetMaxTipWidth(kTooltipWidth);
}

void CButtonST::ShowTooltipText(LPCSTR text, BOOL activate) {
  if (text == nullptr) return;
  CreateTooltipControl();
  if (m_ToolTip.m_hWnd == nullptr) return;
  // A single tool with id 1 covers the client area as it was when the tool was added; later calls
  // change its text.
  if (m_ToolTip.GetToolCount() == 0) {
    CRect client;
    GetClientRect(&client);
    m_ToolTip.AddTool(this, text, &client, 1);
  }
  m_ToolTip.UpdateTipText(text, this, 1);
  m_ToolTip.Activate(activate);
}

DWORD CButtonST::SetTooltipFromString(int stringId, BOOL activate) {
  CString text;
  // A missing or empty string leaves the tip as it was and still returns BTNST_OK.
  if (!text.LoadString(static_cast<UINT>(stringId)) || text.IsEmpty()) return BTNST_OK;
  ShowTooltipText(text, activate);
  return BTNST_OK;
}

DWORD CButtonST::EnableTooltip(BOOL enable) {
  CreateTooltipControl();
  if (m_ToolTip.m_hWnd) m_ToolTip.Activate(enable);
  return BTNST_OK;
}

DWORD CButtonST::UseBalloonTooltip(BOOL useBalloon) {
  // The style is read when CreateTooltipControl makes the tip window, so a tip that exists already
  // does not change.
  if (useBalloon) m_dwToolTipStyle |= TTS_BALLOON;
  else m_dwToolTipStyle &= ~static_cast<DWORD>(TTS_BALLOON);
  return BTNST_OK;
}

// ---- Drop-down menu -----------------------------------------------------------------------------------

DWORD CButtonST::AttachDropMenu(UINT menuId, HWND commandWindow, UINT drawMode, UINT toolbarId,
                                int iconWidth, int iconHeight, COLORREF iconBackground, BOOL repaint) {
  // The old menu goes first: a failed load leaves the button with no menu and no command window,
  // and menuId 0 removes the menu on purpose.
  m_menuPopup.DestroyMenu();
  m_hParentWndMenu = nullptr;
  m_bMenuDisplayed = FALSE;
  if (menuId != 0) {
    OrloMenu::SetMenuDrawMode(drawMode);
    if (!m_menuPopup.LoadMenu(menuId)) return BTNST_INVALIDRESOURCE;
    if (toolbarId != 0) {
      OrloMenu::SetBitmapBackground(iconBackground);
      OrloMenu::SetIconSize(iconWidth, iconHeight);
      // Menu and toolbar are taken together or not at all; without its toolbar the loaded menu is
      // dropped again.
      if (!m_menuPopup.LoadToolbar(toolbarId)) {
        m_menuPopup.DestroyMenu();
        return BTNST_INVALIDRESOURCE;
      }
    }
    // HandleClick posts the chosen command to this window; when it is null the choice is dropped.
    m_hParentWndMenu = commandWindow;
  }
  if (repaint) Repaint();
  return BTNST_OK;
}

DWORD CButtonST::SetMenuNotify(HWND window, UINT message, LPARAM lParam) {
  // A null window turns the notification off. HandleClick sends it just before the popup opens.
  m_hWndMenuNotify = window;
  m_nMenuNotifyMessage = message;
  m_lMenuNotifyParam = lParam;
  return BTNST_OK;
}

DWORD CButtonST::SetMenuDrawMode(UINT mode) {
  OrloMenu::SetMenuDrawMode(mode);
  return BTNST_OK;
}
