// BSTR: a 4-byte byte count, then the characters and a terminator. The pointer handed out
// points at the characters.
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <limits>

#include "platform/com/OleAuto.h"

namespace {
constexpr std::size_t kPrefix = sizeof(std::uint32_t);
static_assert(kPrefix % alignof(OLECHAR) == 0, "the text must stay aligned after the count");

std::uint32_t* CountOf(BSTR s) {
  return reinterpret_cast<std::uint32_t*>(reinterpret_cast<char*>(s) - kPrefix);
}
}  // namespace

BSTR SysAllocStringLen(const OLECHAR* strIn, UINT ui) {
  // The count is in bytes and must fit its 32 bits.
  if (ui > (std::numeric_limits<std::uint32_t>::max() - kPrefix) / sizeof(OLECHAR) - 1) return nullptr;
  void* block = std::malloc(kPrefix + (static_cast<std::size_t>(ui) + 1) * sizeof(OLECHAR));
  if (!block) return nullptr;
  *static_cast<std::uint32_t*>(block) = static_cast<std::uint32_t>(ui * sizeof(OLECHAR));
  BSTR text = reinterpret_cast<BSTR>(static_cast<char*>(block) + kPrefix);
  if (strIn) {
    std::memcpy(text, strIn, ui * sizeof(OLECHAR));
  } else {
    std::memset(text, 0, ui * sizeof(OLECHAR));
  }
  text[ui] = 0;
  return text;
}

BSTR SysAllocString(const OLECHAR* psz) {
  if (!psz) return nullptr;
  return SysAllocStringLen(psz, static_cast<UINT>(std::wcslen(psz)));
}

void SysFreeString(BSTR bstrString) {
  if (bstrString) std::free(CountOf(bstrString));
}

UINT SysStringByteLen(BSTR bstr) { return bstr ? *CountOf(bstr) : 0; }

UINT SysStringLen(BSTR pbstr) { return SysStringByteLen(pbstr) / sizeof(OLECHAR); }
