// Hands the chosen file back through the caller's OPENFILENAMEA, within the sizes it gave.
#pragma once

#include <string>

#include "platform/comdlg/CommDlg.h"

namespace comdlg {

class OpenFileResult {
 public:
  // 0 when lpstrFile, nFileOffset, nFileExtension, lpstrFileTitle, nFilterIndex and the
  // OFN_EXTENSIONDIFFERENT flag were filled; FNERR_BUFFERTOOSMALL when the path does not fit
  // nMaxFile (the size it needs, terminator included, is then in lpstrFile's first two
  // bytes when there is room for them); FNERR_INVALIDFILENAME for a path no WORD offset can
  // describe. A title that does not fit nMaxFileTitle is cut, never overrun.
  static DWORD Write(OPENFILENAMEA& ofn, const std::string& path, DWORD filterIndex);
};

}  // namespace comdlg
