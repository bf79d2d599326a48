/*
 * Checks that the path fits, then fills the caller's structure field by field. The size checks
 * come before any other write, so a refused path changes at most the first two bytes of lpstrFile.
 * The extension offset must be set before the flag that is worked out from it.
 */
#include "platform/comdlg/OpenFileResult.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/comdlg/DialogPath.h"

namespace comdlg {

namespace {

bool SameNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

DWORD OpenFileResult::Write(OPENFILENAMEA& ofn, const std::string& path, DWORD filterIndex) {
  // The longest path let through has 65534 characters, so its size with the terminator, 65535,
  // still fits the WORD below.
  if (path.size() >= 0xFFFF) return FNERR_INVALIDFILENAME;
  const size_t needed = path.size() + 1;
  if (!ofn.lpstrFile || needed > ofn.nMaxFile) {
    if (ofn.lpstrFile && ofn.nMaxFile >= sizeof(WORD)) {
      // The size goes in as a binary WORD, not as text.
      const WORD size = static_cast<WORD>(needed);
      std::memcpy(ofn.lpstrFile, &size, sizeof size);
    }
    return FNERR_BUFFERTOOSMALL;
  }
  std::memcpy(ofn.lpstrFile, path.c_str(), needed);

  const size_t nameAt = DialogPath::NameOffset(path);
  const std::string_view name = std::string_view(path).substr(nameAt);
  ofn.nFileOffset = static_cast<WORD>(nameAt);
  // A name that ends in its dot has an empty extension, which the platform reports as 0.
  ofn.nFileExtension = (!name.empty() && name.back() == '.')
                           ? 0
                           : static_cast<WORD>(DialogPath::ExtensionOffset(path));

  if (ofn.lpstrFileTitle && ofn.nMaxFileTitle > 0) {
    // A title buffer of 8 takes 7 characters of the name and the terminator.
    const size_t n = std::min<size_t>(name.size(), ofn.nMaxFileTitle - 1);
    std::memcpy(ofn.lpstrFileTitle, name.data(), n);
    ofn.lpstrFileTitle[n] = '\0';
  }

  // Cleared first, so a flag left from an earlier call does not survive a match.
  ofn.Flags &= ~OFN_EXTENSIONDIFFERENT;
  if (ofn.lpstrDefExt && *ofn.lpstrDefExt) {
    const std::string_view ext = ofn.nFileExtension == 0
                                     ? std::string_view()
                                     : std::string_view(path).substr(ofn.nFileExtension);
    const std::string_view def(ofn.lpstrDefExt, strnlen(ofn.lpstrDefExt, MAX_PATH));
    if (!SameNoCase(ext, def)) ofn.Flags |= OFN_EXTENSIONDIFFERENT;
  }
  ofn.nFilterIndex = filterIndex;
  return 0;
}

}  // namespace comdlg
