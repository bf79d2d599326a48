/*
 * Compares the parser's built-in table of style names with the platform headers, so that a script
 * and the C++ code give the same number for the same name. The preprocessor builds a list from
 * whichever macros the included headers define, and one test looks up each listed name in the
 * built-in table and compares the values. The other test walks the built-in table itself and looks
 * for repeated names. The comparison runs one way: a built-in name that is absent from the list
 * here is not checked against a header.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

#include "platform/res/StyleNames.h"
#if __has_include("platform/user/WinUserConstants.h")
#include "platform/user/WinUserConstants.h"
#endif
#if __has_include("platform/user/CommCtrl.h")
#include "platform/user/CommCtrl.h"
#endif
#if __has_include("platform/kits/CommCtrl.h")
#include "platform/kits/CommCtrl.h"
#endif

namespace {

// One row pairs the spelling of a macro with the number it expands to. A row names its macro three
// times, in the #ifdef, in the string and in the value, and the three have to match: a different
// string would look up another name, and a different guard could hide the row or break the build.
// The list closes with an empty row, which keeps the array from having no elements, something C++
// does not allow, when none of the macros are defined.
struct HeaderValue {
  // Points at a string literal, which lives for the whole program, so the view cannot dangle. It
  // is empty just in the closing row.
  std::string_view name;
  // Sixty-four bits hold both kinds of header value unchanged: a word with the top bit set, such
  // as WS_POPUP at 0x80000000, and a negative number such as IDC_STATIC at -1. The casts in the
  // rows bring macros of different integer types to this one type.
  std::int64_t value;
};

// Every name the resource compiler knows, as the platform headers define it (a name the
// headers do not define yet is left out by the preprocessor).
const HeaderValue kHeaderValues[] = {
#ifdef WS_OVERLAPPED
    {"WS_OVERLAPPED", static_cast<std::int64_t>(WS_OVERLAPPED)},
#endif
#ifdef WS_POPUP
    {"WS_POPUP", static_cast<std::int64_t>(WS_POPUP)},
#endif
#ifdef WS_CHILD
    {"WS_CHILD", static_cast<std::int64_t>(WS_CHILD)},
#endif
#ifdef WS_MINIMIZE
    {"WS_MINIMIZE", static_cast<std::int64_t>(WS_MINIMIZE)},
#endif
#ifdef WS_VISIBLE
    {"WS_VISIBLE", static_cast<std::int64_t>(WS_VISIBLE)},
#endif
#ifdef WS_DISABLED
    {"WS_DISABLED", static_cast<std::int64_t>(WS_DISABLED)},
#endif
#ifdef WS_CLIPSIBLINGS
    {"WS_CLIPSIBLINGS", static_cast<std::int64_t>(WS_CLIPSIBLINGS)},
#endif
#ifdef WS_CLIPCHILDREN
    {"WS_CLIPCHILDREN", static_cast<std::int64_t>(WS_CLIPCHILDREN)},
#endif
#ifdef WS_MAXIMIZE
    {"WS_MAXIMIZE", static_cast<std::int64_t>(WS_MAXIMIZE)},
#endif
#ifdef WS_CAPTION
    {"WS_CAPTION", static_cast<std::int64_t>(WS_CAPTION)},
#endif
#ifdef WS_BORDER
    {"WS_BORDER", static_cast<std::int64_t>(WS_BORDER)},
#endif
#ifdef WS_DLGFRAME
    {"WS_DLGFRAME", static_cast<std::int64_t>(WS_DLGFRAME)},
#endif
#ifdef WS_VSCROLL
    {"WS_VSCROLL", static_cast<std::int64_t>(WS_VSCROLL)},
#endif
#ifdef WS_HSCROLL
    {"WS_HSCROLL", static_cast<std::int64_t>(WS_HSCROLL)},
#endif
#ifdef WS_SYSMENU
    {"WS_SYSMENU", static_cast<std::int64_t>(WS_SYSMENU)},
#endif
#ifdef WS_THICKFRAME
    {"WS_THICKFRAME", static_cast<std::int64_t>(WS_THICKFRAME)},
#endif
#ifdef WS_GROUP
    {"WS_GROUP", static_cast<std::int64_t>(WS_GROUP)},
#endif
#ifdef WS_TABSTOP
    {"WS_TABSTOP", static_cast<std::int64_t>(WS_TABSTOP)},
#endif
#ifdef WS_MINIMIZEBOX
    {"WS_MINIMIZEBOX", static_cast<std::int64_t>(WS_MINIMIZEBOX)},
#endif
#ifdef WS_MAXIMIZEBOX
    {"WS_MAXIMIZEBOX", static_cast<std::int64_t>(WS_MAXIMIZEBOX)},
#endif
#ifdef WS_TILED
    {"WS_TILED", static_cast<std::int64_t>(WS_TILED)},
#endif
#ifdef WS_ICONIC
    {"WS_ICONIC", static_cast<std::int64_t>(WS_ICONIC)},
#endif
#ifdef WS_SIZEBOX
    {"WS_SIZEBOX", static_cast<std::int64_t>(WS_SIZEBOX)},
#endif
#ifdef WS_CHILDWINDOW
    {"WS_CHILDWINDOW", static_cast<std::int64_t>(WS_CHILDWINDOW)},
#endif
#ifdef WS_OVERLAPPEDWINDOW
    {"WS_OVERLAPPEDWINDOW", static_cast<std::int64_t>(WS_OVERLAPPEDWINDOW)},
#endif
#ifdef WS_TILEDWINDOW
    {"WS_TILEDWINDOW", static_cast<std::int64_t>(WS_TILEDWINDOW)},
#endif
#ifdef WS_POPUPWINDOW
    {"WS_POPUPWINDOW", static_cast<std::int64_t>(WS_POPUPWINDOW)},
#endif
#ifdef WS_EX_DLGMODALFRAME
    {"WS_EX_DLGMODALFRAME", static_cast<std::int64_t>(WS_EX_DLGMODALFRAME)},
#endif
#ifdef WS_EX_NOPARENTNOTIFY
    {"WS_EX_NOPARENTNOTIFY", static_cast<std::int64_t>(WS_EX_NOPARENTNOTIFY)},
#endif
#ifdef WS_EX_TOPMOST
    {"WS_EX_TOPMOST", static_cast<std::int64_t>(WS_EX_TOPMOST)},
#endif
#ifdef WS_EX_ACCEPTFILES
    {"WS_EX_ACCEPTFILES", static_cast<std::int64_t>(WS_EX_ACCEPTFILES)},
#endif
#ifdef WS_EX_TRANSPARENT
    {"WS_EX_TRANSPARENT", static_cast<std::int64_t>(WS_EX_TRANSPARENT)},
#endif
#ifdef WS_EX_MDICHILD
    {"WS_EX_MDICHILD", static_cast<std::int64_t>(WS_EX_MDICHILD)},
#endif
#ifdef WS_EX_TOOLWINDOW
    {"WS_EX_TOOLWINDOW", static_cast<std::int64_t>(WS_EX_TOOLWINDOW)},
#endif
#ifdef WS_EX_WINDOWEDGE
    {"WS_EX_WINDOWEDGE", static_cast<std::int64_t>(WS_EX_WINDOWEDGE)},
#endif
#ifdef WS_EX_CLIENTEDGE
    {"WS_EX_CLIENTEDGE", static_cast<std::int64_t>(WS_EX_CLIENTEDGE)},
#endif
#ifdef WS_EX_CONTEXTHELP
    {"WS_EX_CONTEXTHELP", static_cast<std::int64_t>(WS_EX_CONTEXTHELP)},
#endif
#ifdef WS_EX_RIGHT
    {"WS_EX_RIGHT", static_cast<std::int64_t>(WS_EX_RIGHT)},
#endif
#ifdef WS_EX_LEFT
    {"WS_EX_LEFT", static_cast<std::int64_t>(WS_EX_LEFT)},
#endif
#ifdef WS_EX_RTLREADING
    {"WS_EX_RTLREADING", static_cast<std::int64_t>(WS_EX_RTLREADING)},
#endif
#ifdef WS_EX_LTRREADING
    {"WS_EX_LTRREADING", static_cast<std::int64_t>(WS_EX_LTRREADING)},
#endif
#ifdef WS_EX_LEFTSCROLLBAR
    {"WS_EX_LEFTSCROLLBAR", static_cast<std::int64_t>(WS_EX_LEFTSCROLLBAR)},
#endif
#ifdef WS_EX_RIGHTSCROLLBAR
    {"WS_EX_RIGHTSCROLLBAR", static_cast<std::int64_t>(WS_EX_RIGHTSCROLLBAR)},
#endif
#ifdef WS_EX_CONTROLPARENT
    {"WS_EX_CONTROLPARENT", static_cast<std::int64_t>(WS_EX_CONTROLPARENT)},
#endif
#ifdef WS_EX_STATICEDGE
    {"WS_EX_STATICEDGE", static_cast<std::int64_t>(WS_EX_STATICEDGE)},
#endif
#ifdef WS_EX_APPWINDOW
    {"WS_EX_APPWINDOW", static_cast<std::int64_t>(WS_EX_APPWINDOW)},
#endif
#ifdef WS_EX_LAYERED
    {"WS_EX_LAYERED", static_cast<std::int64_t>(WS_EX_LAYERED)},
#endif
#ifdef WS_EX_NOACTIVATE
    {"WS_EX_NOACTIVATE", static_cast<std::int64_t>(WS_EX_NOACTIVATE)},
#endif
#ifdef WS_EX_OVERLAPPEDWINDOW
    {"WS_EX_OVERLAPPEDWINDOW", static_cast<std::int64_t>(WS_EX_OVERLAPPEDWINDOW)},
#endif
#ifdef WS_EX_PALETTEWINDOW
    {"WS_EX_PALETTEWINDOW", static_cast<std::int64_t>(WS_EX_PALETTEWINDOW)},
#endif
#ifdef DS_ABSALIGN
    {"DS_ABSALIGN", static_cast<std::int64_t>(DS_ABSALIGN)},
#endif
#ifdef DS_SYSMODAL
    {"DS_SYSMODAL", static_cast<std::int64_t>(DS_SYSMODAL)},
#endif
#ifdef DS_3DLOOK
    {"DS_3DLOOK", static_cast<std::int64_t>(DS_3DLOOK)},
#endif
#ifdef DS_FIXEDSYS
    {"DS_FIXEDSYS", static_cast<std::int64_t>(DS_FIXEDSYS)},
#endif
#ifdef DS_NOFAILCREATE
    {"DS_NOFAILCREATE", static_cast<std::int64_t>(DS_NOFAILCREATE)},
#endif
#ifdef DS_LOCALEDIT
    {"DS_LOCALEDIT", static_cast<std::int64_t>(DS_LOCALEDIT)},
#endif
#ifdef DS_SETFONT
    {"DS_SETFONT", static_cast<std::int64_t>(DS_SETFONT)},
#endif
#ifdef DS_MODALFRAME
    {"DS_MODALFRAME", static_cast<std::int64_t>(DS_MODALFRAME)},
#endif
#ifdef DS_NOIDLEMSG
    {"DS_NOIDLEMSG", static_cast<std::int64_t>(DS_NOIDLEMSG)},
#endif
#ifdef DS_SETFOREGROUND
    {"DS_SETFOREGROUND", static_cast<std::int64_t>(DS_SETFOREGROUND)},
#endif
#ifdef DS_CONTROL
    {"DS_CONTROL", static_cast<std::int64_t>(DS_CONTROL)},
#endif
#ifdef DS_CENTER
    {"DS_CENTER", static_cast<std::int64_t>(DS_CENTER)},
#endif
#ifdef DS_CENTERMOUSE
    {"DS_CENTERMOUSE", static_cast<std::int64_t>(DS_CENTERMOUSE)},
#endif
#ifdef DS_CONTEXTHELP
    {"DS_CONTEXTHELP", static_cast<std::int64_t>(DS_CONTEXTHELP)},
#endif
#ifdef DS_SHELLFONT
    {"DS_SHELLFONT", static_cast<std::int64_t>(DS_SHELLFONT)},
#endif
#ifdef SS_LEFT
    {"SS_LEFT", static_cast<std::int64_t>(SS_LEFT)},
#endif
#ifdef SS_CENTER
    {"SS_CENTER", static_cast<std::int64_t>(SS_CENTER)},
#endif
#ifdef SS_RIGHT
    {"SS_RIGHT", static_cast<std::int64_t>(SS_RIGHT)},
#endif
#ifdef SS_ICON
    {"SS_ICON", static_cast<std::int64_t>(SS_ICON)},
#endif
#ifdef SS_BLACKRECT
    {"SS_BLACKRECT", static_cast<std::int64_t>(SS_BLACKRECT)},
#endif
#ifdef SS_GRAYRECT
    {"SS_GRAYRECT", static_cast<std::int64_t>(SS_GRAYRECT)},
#endif
#ifdef SS_WHITERECT
    {"SS_WHITERECT", static_cast<std::int64_t>(SS_WHITERECT)},
#endif
#ifdef SS_BLACKFRAME
    {"SS_BLACKFRAME", static_cast<std::int64_t>(SS_BLACKFRAME)},
#endif
#ifdef SS_GRAYFRAME
    {"SS_GRAYFRAME", static_cast<std::int64_t>(SS_GRAYFRAME)},
#endif
#ifdef SS_WHITEFRAME
    {"SS_WHITEFRAME", static_cast<std::int64_t>(SS_WHITEFRAME)},
#endif
#ifdef SS_USERITEM
    {"SS_USERITEM", static_cast<std::int64_t>(SS_USERITEM)},
#endif
#ifdef SS_SIMPLE
    {"SS_SIMPLE", static_cast<std::int64_t>(SS_SIMPLE)},
#endif
#ifdef SS_LEFTNOWORDWRAP
    {"SS_LEFTNOWORDWRAP", static_cast<std::int64_t>(SS_LEFTNOWORDWRAP)},
#endif
#ifdef SS_OWNERDRAW
    {"SS_OWNERDRAW", static_cast<std::int64_t>(SS_OWNERDRAW)},
#endif
#ifdef SS_BITMAP
    {"SS_BITMAP", static_cast<std::int64_t>(SS_BITMAP)},
#endif
#ifdef SS_ENHMETAFILE
    {"SS_ENHMETAFILE", static_cast<std::int64_t>(SS_ENHMETAFILE)},
#endif
#ifdef SS_ETCHEDHORZ
    {"SS_ETCHEDHORZ", static_cast<std::int64_t>(SS_ETCHEDHORZ)},
#endif
#ifdef SS_ETCHEDVERT
    {"SS_ETCHEDVERT", static_cast<std::int64_t>(SS_ETCHEDVERT)},
#endif
#ifdef SS_ETCHEDFRAME
    {"SS_ETCHEDFRAME", static_cast<std::int64_t>(SS_ETCHEDFRAME)},
#endif
#ifdef SS_TYPEMASK
    {"SS_TYPEMASK", static_cast<std::int64_t>(SS_TYPEMASK)},
#endif
#ifdef SS_REALSIZECONTROL
    {"SS_REALSIZECONTROL", static_cast<std::int64_t>(SS_REALSIZECONTROL)},
#endif
#ifdef SS_NOPREFIX
    {"SS_NOPREFIX", static_cast<std::int64_t>(SS_NOPREFIX)},
#endif
#ifdef SS_NOTIFY
    {"SS_NOTIFY", static_cast<std::int64_t>(SS_NOTIFY)},
#endif
#ifdef SS_CENTERIMAGE
    {"SS_CENTERIMAGE", static_cast<std::int64_t>(SS_CENTERIMAGE)},
#endif
#ifdef SS_RIGHTJUST
    {"SS_RIGHTJUST", static_cast<std::int64_t>(SS_RIGHTJUST)},
#endif
#ifdef SS_REALSIZEIMAGE
    {"SS_REALSIZEIMAGE", static_cast<std::int64_t>(SS_REALSIZEIMAGE)},
#endif
#ifdef SS_SUNKEN
    {"SS_SUNKEN", static_cast<std::int64_t>(SS_SUNKEN)},
#endif
#ifdef SS_EDITCONTROL
    {"SS_EDITCONTROL", static_cast<std::int64_t>(SS_EDITCONTROL)},
#endif
#ifdef SS_ENDELLIPSIS
    {"SS_ENDELLIPSIS", static_cast<std::int64_t>(SS_ENDELLIPSIS)},
#endif
#ifdef SS_PATHELLIPSIS
    {"SS_PATHELLIPSIS", static_cast<std::int64_t>(SS_PATHELLIPSIS)},
#endif
#ifdef SS_WORDELLIPSIS
    {"SS_WORDELLIPSIS", static_cast<std::int64_t>(SS_WORDELLIPSIS)},
#endif
#ifdef SS_ELLIPSISMASK
    {"SS_ELLIPSISMASK", static_cast<std::int64_t>(SS_ELLIPSISMASK)},
#endif
#ifdef BS_PUSHBUTTON
    {"BS_PUSHBUTTON", static_cast<std::int64_t>(BS_PUSHBUTTON)},
#endif
#ifdef BS_DEFPUSHBUTTON
    {"BS_DEFPUSHBUTTON", static_cast<std::int64_t>(BS_DEFPUSHBUTTON)},
#endif
#ifdef BS_CHECKBOX
    {"BS_CHECKBOX", static_cast<std::int64_t>(BS_CHECKBOX)},
#endif
#ifdef BS_AUTOCHECKBOX
    {"BS_AUTOCHECKBOX", static_cast<std::int64_t>(BS_AUTOCHECKBOX)},
#endif
#ifdef BS_RADIOBUTTON
    {"BS_RADIOBUTTON", static_cast<std::int64_t>(BS_RADIOBUTTON)},
#endif
#ifdef BS_3STATE
    {"BS_3STATE", static_cast<std::int64_t>(BS_3STATE)},
#endif
#ifdef BS_AUTO3STATE
    {"BS_AUTO3STATE", static_cast<std::int64_t>(BS_AUTO3STATE)},
#endif
#ifdef BS_GROUPBOX
    {"BS_GROUPBOX", static_cast<std::int64_t>(BS_GROUPBOX)},
#endif
#ifdef BS_USERBUTTON
    {"BS_USERBUTTON", static_cast<std::int64_t>(BS_USERBUTTON)},
#endif
#ifdef BS_AUTORADIOBUTTON
    {"BS_AUTORADIOBUTTON", static_cast<std::int64_t>(BS_AUTORADIOBUTTON)},
#endif
#ifdef BS_PUSHBOX
    {"BS_PUSHBOX", static_cast<std::int64_t>(BS_PUSHBOX)},
#endif
#ifdef BS_OWNERDRAW
    {"BS_OWNERDRAW", static_cast<std::int64_t>(BS_OWNERDRAW)},
#endif
#ifdef BS_TYPEMASK
    {"BS_TYPEMASK", static_cast<std::int64_t>(BS_TYPEMASK)},
#endif
#ifdef BS_LEFTTEXT
    {"BS_LEFTTEXT", static_cast<std::int64_t>(BS_LEFTTEXT)},
#endif
#ifdef BS_RIGHTBUTTON
    {"BS_RIGHTBUTTON", static_cast<std::int64_t>(BS_RIGHTBUTTON)},
#endif
#ifdef BS_TEXT
    {"BS_TEXT", static_cast<std::int64_t>(BS_TEXT)},
#endif
#ifdef BS_ICON
    {"BS_ICON", static_cast<std::int64_t>(BS_ICON)},
#endif
#ifdef BS_BITMAP
    {"BS_BITMAP", static_cast<std::int64_t>(BS_BITMAP)},
#endif
#ifdef BS_LEFT
    {"BS_LEFT", static_cast<std::int64_t>(BS_LEFT)},
#endif
#ifdef BS_RIGHT
    {"BS_RIGHT", static_cast<std::int64_t>(BS_RIGHT)},
#endif
#ifdef BS_CENTER
    {"BS_CENTER", static_cast<std::int64_t>(BS_CENTER)},
#endif
#ifdef BS_TOP
    {"BS_TOP", static_cast<std::int64_t>(BS_TOP)},
#endif
#ifdef BS_BOTTOM
    {"BS_BOTTOM", static_cast<std::int64_t>(BS_BOTTOM)},
#endif
#ifdef BS_VCENTER
    {"BS_VCENTER", static_cast<std::int64_t>(BS_VCENTER)},
#endif
#ifdef BS_PUSHLIKE
    {"BS_PUSHLIKE", static_cast<std::int64_t>(BS_PUSHLIKE)},
#endif
#ifdef BS_MULTILINE
    {"BS_MULTILINE", static_cast<std::int64_t>(BS_MULTILINE)},
#endif
#ifdef BS_NOTIFY
    {"BS_NOTIFY", static_cast<std::int64_t>(BS_NOTIFY)},
#endif
#ifdef BS_FLAT
    {"BS_FLAT", static_cast<std::int64_t>(BS_FLAT)},
#endif
#ifdef ES_LEFT
    {"ES_LEFT", static_cast<std::int64_t>(ES_LEFT)},
#endif
#ifdef ES_CENTER
    {"ES_CENTER", static_cast<std::int64_t>(ES_CENTER)},
#endif
#ifdef ES_RIGHT
    {"ES_RIGHT", static_cast<std::int64_t>(ES_RIGHT)},
#endif
#ifdef ES_MULTILINE
    {"ES_MULTILINE", static_cast<std::int64_t>(ES_MULTILINE)},
#endif
#ifdef ES_UPPERCASE
    {"ES_UPPERCASE", static_cast<std::int64_t>(ES_UPPERCASE)},
#endif
#ifdef ES_LOWERCASE
    {"ES_LOWERCASE", static_cast<std::int64_t>(ES_LOWERCASE)},
#endif
#ifdef ES_PASSWORD
    {"ES_PASSWORD", static_cast<std::int64_t>(ES_PASSWORD)},
#endif
#ifdef ES_AUTOVSCROLL
    {"ES_AUTOVSCROLL", static_cast<std::int64_t>(ES_AUTOVSCROLL)},
#endif
#ifdef ES_AUTOHSCROLL
    {"ES_AUTOHSCROLL", static_cast<std::int64_t>(ES_AUTOHSCROLL)},
#endif
#ifdef ES_NOHIDESEL
    {"ES_NOHIDESEL", static_cast<std::int64_t>(ES_NOHIDESEL)},
#endif
#ifdef ES_OEMCONVERT
    {"ES_OEMCONVERT", static_cast<std::int64_t>(ES_OEMCONVERT)},
#endif
#ifdef ES_READONLY
    {"ES_READONLY", static_cast<std::int64_t>(ES_READONLY)},
#endif
#ifdef ES_WANTRETURN
    {"ES_WANTRETURN", static_cast<std::int64_t>(ES_WANTRETURN)},
#endif
#ifdef ES_NUMBER
    {"ES_NUMBER", static_cast<std::int64_t>(ES_NUMBER)},
#endif
#ifdef CBS_SIMPLE
    {"CBS_SIMPLE", static_cast<std::int64_t>(CBS_SIMPLE)},
#endif
#ifdef CBS_DROPDOWN
    {"CBS_DROPDOWN", static_cast<std::int64_t>(CBS_DROPDOWN)},
#endif
#ifdef CBS_DROPDOWNLIST
    {"CBS_DROPDOWNLIST", static_cast<std::int64_t>(CBS_DROPDOWNLIST)},
#endif
#ifdef CBS_OWNERDRAWFIXED
    {"CBS_OWNERDRAWFIXED", static_cast<std::int64_t>(CBS_OWNERDRAWFIXED)},
#endif
#ifdef CBS_OWNERDRAWVARIABLE
    {"CBS_OWNERDRAWVARIABLE", static_cast<std::int64_t>(CBS_OWNERDRAWVARIABLE)},
#endif
#ifdef CBS_AUTOHSCROLL
    {"CBS_AUTOHSCROLL", static_cast<std::int64_t>(CBS_AUTOHSCROLL)},
#endif
#ifdef CBS_OEMCONVERT
    {"CBS_OEMCONVERT", static_cast<std::int64_t>(CBS_OEMCONVERT)},
#endif
#ifdef CBS_SORT
    {"CBS_SORT", static_cast<std::int64_t>(CBS_SORT)},
#endif
#ifdef CBS_HASSTRINGS
    {"CBS_HASSTRINGS", static_cast<std::int64_t>(CBS_HASSTRINGS)},
#endif
#ifdef CBS_NOINTEGRALHEIGHT
    {"CBS_NOINTEGRALHEIGHT", static_cast<std::int64_t>(CBS_NOINTEGRALHEIGHT)},
#endif
#ifdef CBS_DISABLENOSCROLL
    {"CBS_DISABLENOSCROLL", static_cast<std::int64_t>(CBS_DISABLENOSCROLL)},
#endif
#ifdef CBS_UPPERCASE
    {"CBS_UPPERCASE", static_cast<std::int64_t>(CBS_UPPERCASE)},
#endif
#ifdef CBS_LOWERCASE
    {"CBS_LOWERCASE", static_cast<std::int64_t>(CBS_LOWERCASE)},
#endif
#ifdef LBS_NOTIFY
    {"LBS_NOTIFY", static_cast<std::int64_t>(LBS_NOTIFY)},
#endif
#ifdef LBS_SORT
    {"LBS_SORT", static_cast<std::int64_t>(LBS_SORT)},
#endif
#ifdef LBS_NOREDRAW
    {"LBS_NOREDRAW", static_cast<std::int64_t>(LBS_NOREDRAW)},
#endif
#ifdef LBS_MULTIPLESEL
    {"LBS_MULTIPLESEL", static_cast<std::int64_t>(LBS_MULTIPLESEL)},
#endif
#ifdef LBS_OWNERDRAWFIXED
    {"LBS_OWNERDRAWFIXED", static_cast<std::int64_t>(LBS_OWNERDRAWFIXED)},
#endif
#ifdef LBS_OWNERDRAWVARIABLE
    {"LBS_OWNERDRAWVARIABLE", static_cast<std::int64_t>(LBS_OWNERDRAWVARIABLE)},
#endif
#ifdef LBS_HASSTRINGS
    {"LBS_HASSTRINGS", static_cast<std::int64_t>(LBS_HASSTRINGS)},
#endif
#ifdef LBS_USETABSTOPS
    {"LBS_USETABSTOPS", static_cast<std::int64_t>(LBS_USETABSTOPS)},
#endif
#ifdef LBS_NOINTEGRALHEIGHT
    {"LBS_NOINTEGRALHEIGHT", static_cast<std::int64_t>(LBS_NOINTEGRALHEIGHT)},
#endif
#ifdef LBS_MULTICOLUMN
    {"LBS_MULTICOLUMN", static_cast<std::int64_t>(LBS_MULTICOLUMN)},
#endif
#ifdef LBS_WANTKEYBOARDINPUT
    {"LBS_WANTKEYBOARDINPUT", static_cast<std::int64_t>(LBS_WANTKEYBOARDINPUT)},
#endif
#ifdef LBS_EXTENDEDSEL
    {"LBS_EXTENDEDSEL", static_cast<std::int64_t>(LBS_EXTENDEDSEL)},
#endif
#ifdef LBS_DISABLENOSCROLL
    {"LBS_DISABLENOSCROLL", static_cast<std::int64_t>(LBS_DISABLENOSCROLL)},
#endif
#ifdef LBS_NODATA
    {"LBS_NODATA", static_cast<std::int64_t>(LBS_NODATA)},
#endif
#ifdef LBS_NOSEL
    {"LBS_NOSEL", static_cast<std::int64_t>(LBS_NOSEL)},
#endif
#ifdef LBS_COMBOBOX
    {"LBS_COMBOBOX", static_cast<std::int64_t>(LBS_COMBOBOX)},
#endif
#ifdef LBS_STANDARD
    {"LBS_STANDARD", static_cast<std::int64_t>(LBS_STANDARD)},
#endif
#ifdef SBS_HORZ
    {"SBS_HORZ", static_cast<std::int64_t>(SBS_HORZ)},
#endif
#ifdef SBS_VERT
    {"SBS_VERT", static_cast<std::int64_t>(SBS_VERT)},
#endif
#ifdef SBS_SIZEGRIP
    {"SBS_SIZEGRIP", static_cast<std::int64_t>(SBS_SIZEGRIP)},
#endif
#ifdef LVS_ICON
    {"LVS_ICON", static_cast<std::int64_t>(LVS_ICON)},
#endif
#ifdef LVS_REPORT
    {"LVS_REPORT", static_cast<std::int64_t>(LVS_REPORT)},
#endif
#ifdef LVS_SMALLICON
    {"LVS_SMALLICON", static_cast<std::int64_t>(LVS_SMALLICON)},
#endif
#ifdef LVS_LIST
    {"LVS_LIST", static_cast<std::int64_t>(LVS_LIST)},
#endif
#ifdef LVS_TYPEMASK
    {"LVS_TYPEMASK", static_cast<std::int64_t>(LVS_TYPEMASK)},
#endif
#ifdef LVS_SINGLESEL
    {"LVS_SINGLESEL", static_cast<std::int64_t>(LVS_SINGLESEL)},
#endif
#ifdef LVS_SHOWSELALWAYS
    {"LVS_SHOWSELALWAYS", static_cast<std::int64_t>(LVS_SHOWSELALWAYS)},
#endif
#ifdef LVS_SORTASCENDING
    {"LVS_SORTASCENDING", static_cast<std::int64_t>(LVS_SORTASCENDING)},
#endif
#ifdef LVS_SORTDESCENDING
    {"LVS_SORTDESCENDING", static_cast<std::int64_t>(LVS_SORTDESCENDING)},
#endif
#ifdef LVS_SHAREIMAGELISTS
    {"LVS_SHAREIMAGELISTS", static_cast<std::int64_t>(LVS_SHAREIMAGELISTS)},
#endif
#ifdef LVS_NOLABELWRAP
    {"LVS_NOLABELWRAP", static_cast<std::int64_t>(LVS_NOLABELWRAP)},
#endif
#ifdef LVS_AUTOARRANGE
    {"LVS_AUTOARRANGE", static_cast<std::int64_t>(LVS_AUTOARRANGE)},
#endif
#ifdef LVS_EDITLABELS
    {"LVS_EDITLABELS", static_cast<std::int64_t>(LVS_EDITLABELS)},
#endif
#ifdef LVS_OWNERDRAWFIXED
    {"LVS_OWNERDRAWFIXED", static_cast<std::int64_t>(LVS_OWNERDRAWFIXED)},
#endif
#ifdef LVS_ALIGNTOP
    {"LVS_ALIGNTOP", static_cast<std::int64_t>(LVS_ALIGNTOP)},
#endif
#ifdef LVS_ALIGNLEFT
    {"LVS_ALIGNLEFT", static_cast<std::int64_t>(LVS_ALIGNLEFT)},
#endif
#ifdef LVS_OWNERDATA
    {"LVS_OWNERDATA", static_cast<std::int64_t>(LVS_OWNERDATA)},
#endif
#ifdef LVS_NOSCROLL
    {"LVS_NOSCROLL", static_cast<std::int64_t>(LVS_NOSCROLL)},
#endif
#ifdef LVS_NOCOLUMNHEADER
    {"LVS_NOCOLUMNHEADER", static_cast<std::int64_t>(LVS_NOCOLUMNHEADER)},
#endif
#ifdef LVS_NOSORTHEADER
    {"LVS_NOSORTHEADER", static_cast<std::int64_t>(LVS_NOSORTHEADER)},
#endif
#ifdef TBS_AUTOTICKS
    {"TBS_AUTOTICKS", static_cast<std::int64_t>(TBS_AUTOTICKS)},
#endif
#ifdef TBS_VERT
    {"TBS_VERT", static_cast<std::int64_t>(TBS_VERT)},
#endif
#ifdef TBS_HORZ
    {"TBS_HORZ", static_cast<std::int64_t>(TBS_HORZ)},
#endif
#ifdef TBS_TOP
    {"TBS_TOP", static_cast<std::int64_t>(TBS_TOP)},
#endif
#ifdef TBS_BOTTOM
    {"TBS_BOTTOM", static_cast<std::int64_t>(TBS_BOTTOM)},
#endif
#ifdef TBS_LEFT
    {"TBS_LEFT", static_cast<std::int64_t>(TBS_LEFT)},
#endif
#ifdef TBS_RIGHT
    {"TBS_RIGHT", static_cast<std::int64_t>(TBS_RIGHT)},
#endif
#ifdef TBS_BOTH
    {"TBS_BOTH", static_cast<std::int64_t>(TBS_BOTH)},
#endif
#ifdef TBS_NOTICKS
    {"TBS_NOTICKS", static_cast<std::int64_t>(TBS_NOTICKS)},
#endif
#ifdef TBS_ENABLESELRANGE
    {"TBS_ENABLESELRANGE", static_cast<std::int64_t>(TBS_ENABLESELRANGE)},
#endif
#ifdef TBS_FIXEDLENGTH
    {"TBS_FIXEDLENGTH", static_cast<std::int64_t>(TBS_FIXEDLENGTH)},
#endif
#ifdef TBS_NOTHUMB
    {"TBS_NOTHUMB", static_cast<std::int64_t>(TBS_NOTHUMB)},
#endif
#ifdef TBS_TOOLTIPS
    {"TBS_TOOLTIPS", static_cast<std::int64_t>(TBS_TOOLTIPS)},
#endif
#ifdef TBS_REVERSED
    {"TBS_REVERSED", static_cast<std::int64_t>(TBS_REVERSED)},
#endif
#ifdef TBS_DOWNISLEFT
    {"TBS_DOWNISLEFT", static_cast<std::int64_t>(TBS_DOWNISLEFT)},
#endif
#ifdef PBS_SMOOTH
    {"PBS_SMOOTH", static_cast<std::int64_t>(PBS_SMOOTH)},
#endif
#ifdef PBS_VERTICAL
    {"PBS_VERTICAL", static_cast<std::int64_t>(PBS_VERTICAL)},
#endif
#ifdef PBS_MARQUEE
    {"PBS_MARQUEE", static_cast<std::int64_t>(PBS_MARQUEE)},
#endif
#ifdef PBS_SMOOTHREVERSE
    {"PBS_SMOOTHREVERSE", static_cast<std::int64_t>(PBS_SMOOTHREVERSE)},
#endif
#ifdef UDS_WRAP
    {"UDS_WRAP", static_cast<std::int64_t>(UDS_WRAP)},
#endif
#ifdef UDS_SETBUDDYINT
    {"UDS_SETBUDDYINT", static_cast<std::int64_t>(UDS_SETBUDDYINT)},
#endif
#ifdef UDS_ALIGNRIGHT
    {"UDS_ALIGNRIGHT", static_cast<std::int64_t>(UDS_ALIGNRIGHT)},
#endif
#ifdef UDS_ALIGNLEFT
    {"UDS_ALIGNLEFT", static_cast<std::int64_t>(UDS_ALIGNLEFT)},
#endif
#ifdef UDS_AUTOBUDDY
    {"UDS_AUTOBUDDY", static_cast<std::int64_t>(UDS_AUTOBUDDY)},
#endif
#ifdef UDS_ARROWKEYS
    {"UDS_ARROWKEYS", static_cast<std::int64_t>(UDS_ARROWKEYS)},
#endif
#ifdef UDS_HORZ
    {"UDS_HORZ", static_cast<std::int64_t>(UDS_HORZ)},
#endif
#ifdef UDS_NOTHOUSANDS
    {"UDS_NOTHOUSANDS", static_cast<std::int64_t>(UDS_NOTHOUSANDS)},
#endif
#ifdef UDS_HOTTRACK
    {"UDS_HOTTRACK", static_cast<std::int64_t>(UDS_HOTTRACK)},
#endif
#ifdef IDOK
    {"IDOK", static_cast<std::int64_t>(IDOK)},
#endif
#ifdef IDCANCEL
    {"IDCANCEL", static_cast<std::int64_t>(IDCANCEL)},
#endif
#ifdef IDABORT
    {"IDABORT", static_cast<std::int64_t>(IDABORT)},
#endif
#ifdef IDRETRY
    {"IDRETRY", static_cast<std::int64_t>(IDRETRY)},
#endif
#ifdef IDIGNORE
    {"IDIGNORE", static_cast<std::int64_t>(IDIGNORE)},
#endif
#ifdef IDYES
    {"IDYES", static_cast<std::int64_t>(IDYES)},
#endif
#ifdef IDNO
    {"IDNO", static_cast<std::int64_t>(IDNO)},
#endif
#ifdef IDCLOSE
    {"IDCLOSE", static_cast<std::int64_t>(IDCLOSE)},
#endif
#ifdef IDHELP
    {"IDHELP", static_cast<std::int64_t>(IDHELP)},
#endif
#ifdef IDC_STATIC
    {"IDC_STATIC", static_cast<std::int64_t>(IDC_STATIC)},
#endif
    {"", 0},
};

// Goes through the rows the preprocessor kept and asks the built-in table for each name. A name
// the headers define but the table lacks is a failure, and so is a different value. Combined names
// are checked as whole words, so WS_OVERLAPPEDWINDOW must carry all of its parts. What is compared
// depends on the headers found at build time, which is why the number of comparisons is counted
// and reported as well.
TEST(StyleNames, AgreeWithThePlatformHeaders) {
  // Counts real comparisons, leaving out the closing row, so that a run in which no macro was
  // visible can be told from one in which the names agreed.
  int compared = 0;
  for (const HeaderValue& h : kHeaderValues) {
    // The closing row has no name to look up; without this skip the lookup of an empty name would
    // have to succeed for the assertion below to pass.
    if (h.name.empty()) continue;
    // The result may hold no value, which means that the name is unknown. That keeps unknown names
    // apart from those whose value really is 0, such as WS_OVERLAPPED or SS_LEFT.
    auto value = res::FindBuiltinStyleName(h.name);
    // This has to be an ASSERT, because the next check dereferences the result. The first unknown
    // name therefore ends the test and later rows are not compared, while a wrong value is just
    // recorded and the loop goes on. Both sides of that comparison are cut to 32 bits so that sign
    // extension does not matter: -1 becomes 0xFFFFFFFF, and 0x80000000 matches whether it was held
    // as a positive or a negative number. The streamed name tells which row failed, since the
    // numbers alone would not.
    ASSERT_TRUE(value.has_value()) << h.name;
    // The headers write 32-bit words; IDC_STATIC is the one negative value.
    EXPECT_EQ(static_cast<std::uint32_t>(h.value), static_cast<std::uint32_t>(*value)) << h.name;
    // Reached for a wrong value too, because EXPECT does not leave the loop; the count is of names
    // compared, not of names that agreed.
    ++compared;
  }
  // Stores the count with this test in GoogleTest's XML or JSON report, so a drop in coverage
  // after a header change can be seen even though the test still passes. An unknown name ends the
  // test before this point, and the count is then not recorded.
  RecordProperty("compared", compared);
#if __has_include("platform/user/WinUserConstants.h")
  // #ifdef sees macros and nothing else. If the header turned its names into constants or
  // enumerators, the rows would vanish and the loop would pass without comparing anything; this
  // check makes that a failure. It is compiled just when the window constants header exists,
  // because without it an empty list is a legitimate result.
  EXPECT_GT(compared, 0) << "the platform's window-style names were not seen";
#endif
}

// A lookup by name gives back a single value, so a second entry with the same name and another
// value could go unnoticed by the test above. Comparing the entries with each other finds it, and
// also covers names that the headers do not define. The work grows with the square of the table
// size, 19,900 comparisons for 200 names, which is little for a table of this kind.
TEST(StyleNames, NamesAreUnique) {
  // Kept in a local so that both loops index the same sequence.
  auto names = res::BuiltinStyleNames();
  // An empty table runs no iterations and passes, so this test says nothing about whether the
  // table has content.
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Starting one past i keeps an entry from being compared with itself and visits each pair
    // once: three names give the pairs 0-1, 0-2 and 1-2. For the last i there is no j left and the
    // loop body does not run.
    for (std::size_t j = i + 1; j < names.size(); ++j) {
      // Just the names have to differ. Equal values are normal, since the platform has aliases
      // such as WS_TILED for WS_OVERLAPPED and WS_ICONIC for WS_MINIMIZE. EXPECT lets the loops
      // continue, so one run lists every clash; a name entered three times shows up as three
      // failures, one for each pair.
      EXPECT_NE(names[i].name, names[j].name);
    }
  }
}

}  // namespace
