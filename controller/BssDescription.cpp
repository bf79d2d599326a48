// The controller's view of the element decoder and the text splitting its callers use.
#include "controller/CHideDlg.h"
#include "controller/decoder/DescribeBss.h"

CString CHideDlg::DescribeBss(const NDIS_WLAN_BSSID_EX* entry, int kind) {
  if (entry == NULL) return CString();
  // The record's own length bounds every read; the decoder also checks the element lengths.
  // Records lie back to back in a list at any byte offset, so the length is copied out.
  ULONG length = 0;
  memcpy(&length, entry, sizeof length);
  std::span<const BYTE> bytes(reinterpret_cast<const BYTE*>(entry), length);
  return CString(DescribeBssText(bytes, kind).c_str());
}

int CHideDlg::SplitString(const CString& text, const CString& separator, CStringArray* out) {
  if (separator.IsEmpty()) return 0;
  int separators = 0;
  int start = 0;
  for (;;) {
    int found = text.Find(separator, start);
    if (found < 0) break;
    ++separators;
    CString piece = text.Mid(start, found - start);
    if (!piece.IsEmpty()) out->Add(piece);
    start = found + separator.GetLength();
  }
  // Text after the last separator is a piece too; without any separator there is none.
  if (separators > 0) {
    CString rest = text.Mid(start);
    if (!rest.IsEmpty()) out->Add(rest);
  }
  return separators;
}
