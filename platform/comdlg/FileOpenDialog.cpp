/*
 * Runs the modal open dialog for an OPENFILENAMEA and turns what the user does into a chosen path
 * or a new view of the list. The window procedure finds its object through DWLP_USER and passes
 * commands on; opening an entry or a typed name shows another folder, filters the list or accepts
 * a file. The folder and the patterns are shared state: they are set first, then entries_ and the
 * list box are rebuilt together, so that a list index is also an index into entries_. Accepting a
 * file writes the result into the caller's structure and closes the dialog.
 */
#include "platform/comdlg/FileOpenDialog.h"

#include <cstring>

#include "platform/comdlg/DialogPath.h"
#include "platform/comdlg/FileDialogIds.h"
#include "platform/comdlg/FileListPainter.h"
#include "platform/comdlg/FileOpenTemplate.h"
#include "platform/comdlg/OpenFileResult.h"
#include "platform/comdlg/Wildcard.h"

namespace comdlg {

namespace {

// Reads at most max bytes, so a text without a terminator is not followed past that bound; null
// gives an empty string.
std::string Bounded(const char* text, size_t max) {
  return text ? std::string(text, strnlen(text, max)) : std::string();
}

// Blanks around what was typed, and the quotes a pasted path often carries.
std::string Tidy(std::string s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.erase(s.begin());
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  // Only one pair of quotes is taken off, and blanks inside it stay.
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
  return s;
}

// Characters no Windows file name may hold (the drive's colon and the separators aside).
bool ValidName(const std::string& s) {
  // The control character test comes first, since strchr would match a zero byte with the set's
  // own terminator. '*' and '?' pass because OpenTyped reads them as a pattern.
  for (unsigned char c : s) {
    if (c < 0x20 || std::strchr("<>|\"", c)) return false;
  }
  return true;
}

}  // namespace

// The structure is kept by reference and written to when a file is accepted, so it must outlive
// this object; the title, filter and start name are copied.
FileOpenDialog::FileOpenDialog(OPENFILENAMEA& ofn)
    : ofn_(ofn),
      caption_(ofn.lpstrTitle && *ofn.lpstrTitle ? Bounded(ofn.lpstrTitle, 256) : "Open"),
      filter_(FileFilter::FromList(ofn.lpstrFilter)) {
  // Without filter entries this is still 1, for which PatternsOf gives no patterns, and so every
  // file is listed.
  typeIndex_ = filter_.StartIndex(ofn.nFilterIndex);
  startName_ = Bounded(ofn.lpstrFile, ofn.nMaxFile);
}

BOOL FileOpenDialog::Run() {
  const res::DialogTemplate t = FileOpenTemplate::Make(caption_);
  // A handle that is no longer a window is dropped, and the dialog then runs without an owner.
  HWND owner = ofn_.hwndOwner && IsWindow(ofn_.hwndOwner) ? ofn_.hwndOwner : nullptr;
  const INT_PTR r = DialogBoxIndirectParamA(nullptr, &t, owner, Proc, reinterpret_cast<LPARAM>(this));
  if (r == -1) {
    error_ = CDERR_DIALOGFAILURE;
    return FALSE;
  }
  // A failed write also closes the dialog, so error_ is what tells it from a plain cancel once
  // FALSE is returned.
  return r == IDOK && error_ == 0;
}

INT_PTR CALLBACK FileOpenDialog::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Null until WM_INITDIALOG has stored the object, so a case that uses it must allow for earlier
  // messages.
  auto* self = reinterpret_cast<FileOpenDialog*>(GetWindowLongPtrA(hwnd, DWLP_USER));
  switch (msg) {
    case WM_MEASUREITEM: {
      // Comes while the list is being made, before WM_INITDIALOG: it needs no state.
      auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      if (mis && mis->CtlID == static_cast<UINT>(kListId)) mis->itemHeight = FileListPainter::kItemHeight;
      return TRUE;
    }
    case WM_INITDIALOG:
      self = reinterpret_cast<FileOpenDialog*>(lParam);
      // Stored before OnInitDialog runs, because filling the controls there can send commands back
      // to this procedure.
      SetWindowLongPtrA(hwnd, DWLP_USER, lParam);
      self->OnInitDialog(hwnd);
      // FALSE tells the dialog manager to leave the focus alone: OnInitDialog has already put it
      // on the name field.
      return FALSE;
    case WM_DRAWITEM: {
      auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (!dis || dis->CtlID != static_cast<UINT>(kListId)) return FALSE;
      FileListPainter::Draw(*dis);
      return TRUE;
    }
    case WM_COMMAND:
      if (!self) return FALSE;
      self->OnCommand(LOWORD(wParam), HIWORD(wParam));
      return TRUE;
    default:
      return FALSE;
  }
}

// Chooses the start folder in rising order of weight: the current directory, the folder part of
// the start name, then lpstrInitialDir. One that does not resolve to a folder is passed over. The
// patterns must be set before ShowFolder, which lists with them.
void FileOpenDialog::OnInitDialog(HWND hwnd) {
  hwnd_ = hwnd;
  std::string startFolder;
  std::string name = startName_;
  if (size_t cut = name.find_last_of("\\/"); cut != std::string::npos) {
    // The separator stays with the folder part, so "C:\a.txt" gives "C:\", the root, and not "C:",
    // which means the current directory on that drive.
    if (auto folder = DialogPath::Resolve(DialogPath::CurrentDirectory(), name.substr(0, cut + 1))) {
      if (DialogPath::IsFolder(*folder)) startFolder = *folder;
    }
    name = name.substr(cut + 1);
  }
  if (ofn_.lpstrInitialDir && *ofn_.lpstrInitialDir) {
    auto initial = DialogPath::Resolve(DialogPath::CurrentDirectory(), Bounded(ofn_.lpstrInitialDir, MAX_PATH));
    if (initial && DialogPath::IsFolder(*initial)) startFolder = *initial;
  }
  if (startFolder.empty()) startFolder = DialogPath::CurrentDirectory();

  // A start name such as "*.txt;*.doc" filters the list in place of the chosen type.
  if (Wildcard::HasWildcard(name)) {
    patterns_ = FileFilter::SplitPatterns(name);
    typedPattern_ = true;
  } else {
    patterns_ = filter_.PatternsOf(typeIndex_);
  }
  SetDlgItemTextA(hwnd_, kFileNameId, name.c_str());
  SendDlgItemMessageA(hwnd_, kFileNameId, EM_LIMITTEXT, MAX_PATH - 1, 0);
  FillTypes();
  ShowFolder(startFolder);
  if (HWND edit = GetDlgItem(hwnd_, kFileNameId)) {
    SendMessageA(hwnd_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(edit), TRUE);
  }
}

void FileOpenDialog::OnCommand(int id, int code) {
  switch (id) {
    case IDOK:
      OnOk();
      break;
    case IDCANCEL:
      error_ = 0;
      EndDialog(hwnd_, IDCANCEL);
      break;
    case kUpButtonId:
      if (code == BN_CLICKED && !DialogPath::IsDriveRoot(folder_)) ShowFolder(DialogPath::Parent(folder_));
      break;
    case kListId:
      if (code == LBN_SELCHANGE) {
        const int i = Selection();
        // Selecting a folder leaves the name field as it is, so a typed name or pattern survives
        // moving through the list.
        if (i >= 0 && !entries_[i].folder) SetDlgItemTextA(hwnd_, kFileNameId, entries_[i].name.c_str());
      } else if (code == LBN_DBLCLK) {
        OpenEntry(Selection());
      }
      break;
    case kTypeComboId:
      if (code == CBN_SELCHANGE) OnTypeChosen();
      break;
    default:
      break;
  }
}

// Decides what Open or Enter refers to: a focused folder, then the typed text, then the selected
// entry when nothing was typed.
void FileOpenDialog::OnOk() {
  const int selected = Selection();
  // Enter on a folder in the list goes into it, as a double click would.
  if (selected >= 0 && entries_[selected].folder && GetFocus() == GetDlgItem(hwnd_, kListId)) {
    OpenEntry(selected);
    return;
  }
  const std::string typed = Tidy(ItemText(kFileNameId));
  if (typed.empty()) {
    if (selected >= 0) OpenEntry(selected);
    return;
  }
  OpenTyped(typed);
}

// A newly chosen type replaces a typed pattern. The pattern's text is cleared from the name field
// so that it no longer seems to apply, while an ordinary file name there is kept.
void FileOpenDialog::OnTypeChosen() {
  const LRESULT sel = SendDlgItemMessageA(hwnd_, kTypeComboId, CB_GETCURSEL, 0, 0);
  if (sel < 0) return;
  // The combo box counts from 0 and the filter index from 1.
  typeIndex_ = static_cast<DWORD>(sel) + 1;
  patterns_ = filter_.PatternsOf(typeIndex_);
  if (typedPattern_ && Wildcard::HasWildcard(ItemText(kFileNameId))) SetDlgItemTextA(hwnd_, kFileNameId, "");
  typedPattern_ = false;
  FillList();
}

void FileOpenDialog::OpenEntry(int index) {
  if (index < 0 || static_cast<size_t>(index) >= entries_.size()) return;
  // A copy, because ShowFolder rebuilds entries_ and a reference into it would dangle.
  const FolderEntry entry = entries_[index];
  const std::string path = DialogPath::Join(folder_, entry.name);
  if (entry.folder) {
    // A wildcard in the name field stays, since patterns_ still applies in the folder being
    // entered; a file name would belong to the old folder.
    if (!Wildcard::HasWildcard(ItemText(kFileNameId))) SetDlgItemTextA(hwnd_, kFileNameId, "");
    ShowFolder(path);
    return;
  }
  SetDlgItemTextA(hwnd_, kFileNameId, entry.name.c_str());
  // A listed file goes through the same checks as a typed one.
  OpenTyped(entry.name);
}

// Tries the readings of a name in order: pattern, folder, file. In "sub\*.txt" the cut is at 3, so
// "sub\" is entered and "*.txt" becomes the filter. Each refusal warns and leaves the dialog open.
void FileOpenDialog::OpenTyped(const std::string& typed) {
  if (!ValidName(typed)) {
    Warn(typed + "\nThe file name is not valid.");
    return;
  }
  const size_t cut = typed.find_last_of("\\/");
  const std::string name = cut == std::string::npos ? typed : typed.substr(cut + 1);
  if (Wildcard::HasWildcard(name)) {
    // A pattern filters the list; a folder in front of it is entered first.
    if (cut != std::string::npos) {
      auto folder = DialogPath::Resolve(folder_, typed.substr(0, cut + 1));
      if (!folder || !DialogPath::IsFolder(*folder)) {
        Warn(typed + "\nPath does not exist.\nCheck the path and try again.");
        return;
      }
      folder_ = *folder;
    }
    patterns_ = FileFilter::SplitPatterns(name);
    typedPattern_ = true;
    SetDlgItemTextA(hwnd_, kFileNameId, name.c_str());
    ShowFolder(folder_);
    return;
  }
  std::optional<std::string> resolved = DialogPath::Resolve(folder_, typed);
  if (!resolved) {
    Warn(typed + "\nThe file name is not valid.");
    return;
  }
  // Tested before the default extension is added, or a folder's name would be turned into a file
  // name.
  if (DialogPath::IsFolder(*resolved)) {
    SetDlgItemTextA(hwnd_, kFileNameId, "");
    ShowFolder(*resolved);
    return;
  }
  std::string path = *resolved;
  const std::string ext = DefaultExtension();
  const std::string leaf = path.substr(DialogPath::NameOffset(path));
  // With the default extension "pac", "report" becomes "report.pac" if that file exists or if
  // neither does. A name that has an extension or ends in a dot is left alone.
  if (!ext.empty() && !DialogPath::HasExtension(leaf) && (leaf.empty() || leaf.back() != '.')) {
    // The name as typed still wins when only it exists ("README" beside no "README.pac").
    const std::string withExt = path + "." + ext;
    if (DialogPath::IsFile(withExt) || !DialogPath::IsFile(path)) path = withExt;
  }
  const bool mustExist = (ofn_.Flags & OFN_FILEMUSTEXIST) != 0;
  // OFN_FILEMUSTEXIST also brings the folder check, so a missing folder gets its own message
  // before the file is looked for.
  if ((mustExist || (ofn_.Flags & OFN_PATHMUSTEXIST)) && !DialogPath::IsFolder(DialogPath::Parent(path))) {
    Warn(typed + "\nPath does not exist.\nCheck the path and try again.");
    return;
  }
  if (mustExist && !DialogPath::IsFile(path)) {
    // A bare name is shown without its folder but with any extension added above, so the user sees
    // which file was looked for.
    const std::string shown = cut == std::string::npos ? path.substr(DialogPath::NameOffset(path)) : path;
    Warn(shown + "\nFile not found.\nCheck the file name and try again.");
    return;
  }
  Accept(path);
}

void FileOpenDialog::Accept(const std::string& path) {
  error_ = OpenFileResult::Write(ofn_, path, typeIndex_);
  // When the result cannot be written the dialog still closes, and Run returns FALSE with the code
  // in error_.
  EndDialog(hwnd_, error_ == 0 ? IDOK : IDCANCEL);
}

// Lists with the patterns in force, so a caller that changes them must do so first.
void FileOpenDialog::ShowFolder(const std::string& folder) {
  folder_ = folder;
  SetDlgItemTextA(hwnd_, kLookInId, folder_.c_str());
  EnableWindow(GetDlgItem(hwnd_, kUpButtonId), !DialogPath::IsDriveRoot(folder_));
  FillList();
}

void FileOpenDialog::FillList() {
  HWND list = GetDlgItem(hwnd_, kListId);
  if (!list) return;
  // The box must keep the order in which strings are added: its style has no LBS_SORT, and sorting
  // there would break the match between its indexes and entries_.
  entries_ = FolderListing::List(folder_, patterns_, (ofn_.Flags & OFN_FORCESHOWHIDDEN) != 0);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  for (const FolderEntry& e : entries_) {
    const LRESULT at = SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(e.name.c_str()));
    // The painter reads this value to choose the glyph; a negative result means that the string
    // was not added.
    if (at >= 0) SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(at), e.folder ? 1 : 0);
  }
  FitScrollBar(list);
}

void FileOpenDialog::FitScrollBar(HWND list) {
  // The scroll bar shows only when the entries overflow the list, as the shell's lists do.
  const DWORD style = static_cast<DWORD>(GetWindowLongA(list, GWL_STYLE));
  RECT client{};
  GetClientRect(list, &client);
  const LONG height = client.bottom - client.top;
  // A client height of 180 holds 180 / 18 = 10 rows, so an eleventh entry brings the bar. The bar
  // takes width and not height, so it does not alter this count.
  const size_t fits = height > 0 ? static_cast<size_t>(height) / FileListPainter::kItemHeight : 0;
  const bool needed = entries_.size() > fits;
  if (needed == ((style & WS_VSCROLL) != 0)) return;
  SetWindowLongA(list, GWL_STYLE, static_cast<LONG>(needed ? style | WS_VSCROLL : style & ~WS_VSCROLL));
  // A changed frame style takes effect only once SWP_FRAMECHANGED makes the window work out its
  // client area again.
  SetWindowPos(list, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
  InvalidateRect(list, nullptr, TRUE);
}

void FileOpenDialog::FillTypes() {
  HWND combo = GetDlgItem(hwnd_, kTypeComboId);
  if (!combo) return;
  for (const FilterEntry& e : filter_.entries()) {
    SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(e.description.c_str()));
  }
  if (filter_.empty()) {
    EnableWindow(combo, FALSE);
  } else {
    // Entries were added in filter order, so the 1-based index less one is the combo box position.
    SendMessageA(combo, CB_SETCURSEL, typeIndex_ - 1, 0);
  }
}

void FileOpenDialog::Warn(const std::string& text) {
  MessageBoxA(hwnd_, text.c_str(), caption_.c_str(), MB_OK | MB_ICONEXCLAMATION);
  if (HWND edit = GetDlgItem(hwnd_, kFileNameId)) {
    SendMessageA(hwnd_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(edit), TRUE);
  }
}

// Gives -1 when nothing is selected or the index lies outside entries_, so callers may index with
// any result that is not negative.
int FileOpenDialog::Selection() const {
  const LRESULT sel = SendDlgItemMessageA(hwnd_, kListId, LB_GETCURSEL, 0, 0);
  if (sel < 0 || static_cast<size_t>(sel) >= entries_.size()) return -1;
  return static_cast<int>(sel);
}

std::string FileOpenDialog::ItemText(int id) const {
  HWND item = GetDlgItem(hwnd_, id);
  const int length = item ? GetWindowTextLengthA(item) : 0;
  if (length <= 0) return {};
  // One byte more for the terminator GetWindowTextA writes; the resize cuts the text to what was
  // copied.
  std::string text(static_cast<size_t>(length) + 1, '\0');
  const int got = GetWindowTextA(item, text.data(), length + 1);
  text.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return text;
}

std::string FileOpenDialog::DefaultExtension() const {
  std::string ext = Bounded(ofn_.lpstrDefExt, MAX_PATH);
  // The extension is given without its dot; one given with it still means the same.
  while (!ext.empty() && ext.front() == '.') ext.erase(ext.begin());
  return ext;
}

}  // namespace comdlg
