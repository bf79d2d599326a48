/*
 * Implements the SID, access token and account name calls on top of SidBytes, TokenObject and the
 * scenario's OsFacts. SIDs from the caller are parsed by SidBytes::read before use, and token
 * handles are resolved to a TokenObject whose access rights and type decide what the call may do.
 * Variable-length answers are first laid out to learn their size, then checked against the
 * caller's buffer, then written. Failures return FALSE with the last error set, apart from the SID
 * calls that return something other than a success flag.
 */
#include "platform/kernel/Security.h"

#include <cstring>
#include <mutex>
#include <set>

#include "platform/kernel/Thread.h"
#include "platform/kernel/TokenObject.h"
#include "sim/os/OsFacts.h"

namespace {

using plat::SidBytes;
using plat::TokenObject;

// The SIDs AllocateAndInitializeSid handed out, so FreeSid can refuse anything else.
struct AllocatedSids {
  std::mutex mutex;
  // Holds addresses from allocation until FreeSid; guarded by mutex.
  std::set<void*> live;
};
AllocatedSids& allocatedSids() {
  static AllocatedSids s;
  return s;
}

// Lays out a structure whose SID pointers point at SIDs stored after it in the caller's
// buffer: the fixed part, then each SID (all 4-aligned, as SIDs are whole DWORDs).
class SidLayout {
 public:
  // fixedPart is the size of the structure in front, so the first SID starts right behind it.
  explicit SidLayout(size_t fixedPart) : size_(fixedPart) {}
  // Returns the SID's offset from the buffer's start. With a fixed part of 40, a 16-byte SID goes
  // at 40 and the next at 56. Only a pointer to the SID is kept, so it must outlive the layout.
  size_t add(const SidBytes& sid) {
    size_t at = size_;
    sids_.push_back(&sid);
    offsets_.push_back(at);
    size_ += sid.bytes().size();
    return at;
  }
  size_t size() const { return size_; }
  // dest must have room for size() bytes; callers check that with fits first.
  void writeSids(BYTE* dest) const {
    for (size_t i = 0; i < sids_.size(); ++i) {
      std::memcpy(dest + offsets_[i], sids_[i]->bytes().data(), sids_[i]->bytes().size());
    }
  }

 private:
  size_t size_;
  std::vector<const SidBytes*> sids_;
  std::vector<size_t> offsets_;
};

// Checks the caller's buffer against the size needed; on success the caller writes.
bool fits(size_t needed, LPVOID info, DWORD infoLength, PDWORD returnLength) {
  *returnLength = static_cast<DWORD>(needed);
  // The size needed is already stored by now, so a caller can ask with a null buffer, allocate,
  // and call again.
  if (!info || infoLength < needed) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return false;
  }
  return true;
}

BOOL writeGroups(const TokenObject& token, LPVOID info, DWORD infoLength, PDWORD returnLength) {
  const auto& groups = token.groups();
  // offsetof takes in any padding after GroupCount. With 8-byte pointers the array starts at 8 and
  // entries take 16 bytes, so for two groups the first SID lies at 8 + 32 = 40.
  const size_t arrayAt = offsetof(TOKEN_GROUPS, Groups);
  SidLayout layout(arrayAt + groups.size() * sizeof(SID_AND_ATTRIBUTES));
  std::vector<size_t> at;
  // All offsets must be known before anything is written, since the total decides whether the
  // buffer fits.
  for (const auto& g : groups) at.push_back(layout.add(g.sid));
  if (!fits(layout.size(), info, infoLength, returnLength)) return FALSE;
  auto* dest = static_cast<BYTE*>(info);
  std::memset(dest, 0, layout.size());
  DWORD count = static_cast<DWORD>(groups.size());
  // memcpy, here and for the entries, because the caller's buffer need not be aligned for these
  // types.
  std::memcpy(dest, &count, sizeof count);
  for (size_t i = 0; i < groups.size(); ++i) {
    // Sid points into the caller's own buffer, so the result is usable only where it was written;
    // a byte copy elsewhere would still point back here.
    SID_AND_ATTRIBUTES entry{dest + at[i], groups[i].attributes};
    std::memcpy(dest + arrayAt + i * sizeof entry, &entry, sizeof entry);
  }
  layout.writeSids(dest);
  return TRUE;
}

BOOL writeUser(const TokenObject& token, LPVOID info, DWORD infoLength, PDWORD returnLength) {
  SidLayout layout(sizeof(TOKEN_USER));
  size_t at = layout.add(token.user());
  if (!fits(layout.size(), info, infoLength, returnLength)) return FALSE;
  auto* dest = static_cast<BYTE*>(info);
  std::memset(dest, 0, layout.size());
  // A user entry carries no attributes, hence the 0.
  TOKEN_USER user{{dest + at, 0}};
  std::memcpy(dest, &user, sizeof user);
  layout.writeSids(dest);
  return TRUE;
}

BOOL writeDword(DWORD value, LPVOID info, DWORD infoLength, PDWORD returnLength) {
  if (!fits(sizeof value, info, infoLength, returnLength)) return FALSE;
  std::memcpy(info, &value, sizeof value);
  return TRUE;
}

// Elevation facts by token kind: a full administrator token is elevated; the filtered token
// of an administrator is "limited"; a standard user's token is the default kind.
DWORD elevationType(sim::TokenKind kind) {
  switch (kind) {
    case sim::TokenKind::Administrator:
      return TokenElevationTypeFull;
    case sim::TokenKind::DenyOnly:
      return TokenElevationTypeLimited;
    // Leaves the switch for the default below, as would a kind without a case.
    case sim::TokenKind::Standard:
      break;
  }
  return TokenElevationTypeDefault;
}

BOOL copyName(const std::string& name, LPSTR buffer, LPDWORD size, DWORD tooSmallError,
              bool sizeCountsNull) {
  if (!size) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Counts the null: for a four-letter name 5 is needed. On success GetUserNameA then reports 5
  // and GetComputerNameA 4, while a short buffer makes both report 5.
  const DWORD needed = static_cast<DWORD>(name.size() + 1);
  if (!buffer || *size < needed) {
    *size = needed;
    SetLastError(tooSmallError);
    return FALSE;
  }
  std::memcpy(buffer, name.c_str(), needed);
  *size = sizeCountsNull ? needed : needed - 1;
  return TRUE;
}

}  // namespace

BOOL AllocateAndInitializeSid(PSID_IDENTIFIER_AUTHORITY authority, BYTE subAuthorityCount,
                              DWORD sub0, DWORD sub1, DWORD sub2, DWORD sub3, DWORD sub4,
                              DWORD sub5, DWORD sub6, DWORD sub7, PSID* sid) {
  if (!authority || !sid) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Eight is the number of sub-authority parameters; a higher count would read past subs.
  if (subAuthorityCount > 8) {
    SetLastError(ERROR_INVALID_SID);
    return FALSE;
  }
  const DWORD subs[8] = {sub0, sub1, sub2, sub3, sub4, sub5, sub6, sub7};
  SidBytes bytes(authority->Value, subs, subAuthorityCount);
  // DWORD storage keeps the SID aligned for a caller that reads it as a SID structure.
  auto* memory = new DWORD[(bytes.bytes().size() + 3) / 4];
  std::memcpy(memory, bytes.bytes().data(), bytes.bytes().size());
  {
    AllocatedSids& a = allocatedSids();
    std::lock_guard lock(a.mutex);
    // Recorded before the caller gets the pointer, because FreeSid accepts only addresses in this
    // set.
    a.live.insert(memory);
  }
  *sid = memory;
  return TRUE;
}

PVOID FreeSid(PSID sid) {
  AllocatedSids& a = allocatedSids();
  std::lock_guard lock(a.mutex);
  // Looks up the address alone, so a foreign pointer is returned without being dereferenced or
  // deleted.
  auto it = a.live.find(sid);
  if (it == a.live.end()) {
    SetLastError(ERROR_INVALID_SID);
    return sid;
  }
  a.live.erase(it);
  delete[] static_cast<DWORD*>(sid);
  return nullptr;
}

BOOL IsValidSid(PSID sid) { return SidBytes::read(sid) ? TRUE : FALSE; }

DWORD GetLengthSid(PSID sid) {
  auto bytes = SidBytes::read(sid);
  // Zero stands for a SID that could not be read; no last error is set here.
  return bytes ? static_cast<DWORD>(bytes->bytes().size()) : 0;
}

BOOL EqualSid(PSID first, PSID second) {
  auto a = SidBytes::read(first);
  auto b = SidBytes::read(second);
  if (!a || !b) {
    SetLastError(ERROR_INVALID_SID);
    return FALSE;
  }
  // Unequal SIDs and unreadable ones both give FALSE. Clearing the last error lets the caller tell
  // them apart.
  SetLastError(ERROR_SUCCESS);
  return *a == *b ? TRUE : FALSE;
}

BOOL OpenProcessToken(HANDLE process, DWORD desiredAccess, PHANDLE token) {
  if (!token) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Only the value GetCurrentProcess() returns is accepted. desiredAccess is then stored with the
  // token, and later calls check it.
  if (process != GetCurrentProcess()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  *token = plat::NewHandle(
      std::make_shared<TokenObject>(sim::OsFacts::current(), TokenPrimary, desiredAccess));
  return TRUE;
}

BOOL OpenThreadToken(HANDLE thread, DWORD, BOOL, PHANDLE token) {
  if (!token || thread != GetCurrentThread()) {
    // A null token pointer is reported ahead of a wrong thread handle.
    SetLastError(token ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  SetLastError(ERROR_NO_TOKEN);
  return FALSE;
}

BOOL DuplicateToken(HANDLE existing, SECURITY_IMPERSONATION_LEVEL, PHANDLE duplicate) {
  auto token = plat::LookupHandleAs<TokenObject>(existing);
  if (!token || !duplicate) {
    // Here the handle comes first: a bad one is reported even when duplicate is null too.
    SetLastError(token ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!(token->access() & TOKEN_DUPLICATE)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // The copy is an impersonation token of the same user and groups, with every right on it.
  *duplicate = plat::NewHandle(token->duplicate(TokenImpersonation, TOKEN_ALL_ACCESS));
  return TRUE;
}

BOOL GetTokenInformation(HANDLE tokenHandle, TOKEN_INFORMATION_CLASS infoClass, LPVOID info,
                         DWORD infoLength, PDWORD returnLength) {
  auto token = plat::LookupHandleAs<TokenObject>(tokenHandle);
  if (!token) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // Required even when the buffer is large enough, because fits stores the size through it
  // unconditionally.
  if (!returnLength) {
    SetLastError(ERROR_NOACCESS);
    return FALSE;
  }
  if (!(token->access() & TOKEN_QUERY)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  switch (infoClass) {
    case TokenGroups:
      return writeGroups(*token, info, infoLength, returnLength);
    case TokenUser:
      return writeUser(*token, info, infoLength, returnLength);
    case TokenType:
      return writeDword(static_cast<DWORD>(token->type()), info, infoLength, returnLength);
    case TokenElevationType:
      return writeDword(elevationType(token->kind()), info, infoLength, returnLength);
    case TokenElevation:
      // Only the full administrator token counts as elevated; an administrator's filtered token
      // gives 0, like a standard user's.
      return writeDword(token->kind() == sim::TokenKind::Administrator ? 1u : 0u, info,
                        infoLength, returnLength);
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
  }
}

BOOL CheckTokenMembership(HANDLE tokenHandle, PSID sid, PBOOL isMember) {
  if (!isMember) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto bytes = SidBytes::read(sid);
  if (!bytes) {
    SetLastError(ERROR_INVALID_SID);
    return FALSE;
  }
  std::shared_ptr<TokenObject> token;
  if (!tokenHandle) {
    // Built as an impersonation token for this one call, so the type check below applies only to
    // handles the caller passes in.
    token = std::make_shared<TokenObject>(sim::OsFacts::current(), TokenImpersonation, TOKEN_QUERY);
  } else {
    token = plat::LookupHandleAs<TokenObject>(tokenHandle);
    if (!token) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    if (token->type() != TokenImpersonation) {
      SetLastError(ERROR_NO_IMPERSONATION_TOKEN);
      return FALSE;
    }
  }
  *isMember = token->isMember(*bytes) ? TRUE : FALSE;
  return TRUE;
}

BOOL GetUserNameA(LPSTR buffer, LPDWORD size) {
  // Same copy as for the computer name, but with its own error for a short buffer and a reported
  // size that includes the null.
  return copyName(sim::OsFacts::current().userName, buffer, size, ERROR_INSUFFICIENT_BUFFER, true);
}

BOOL GetComputerNameA(LPSTR buffer, LPDWORD size) {
  return copyName(sim::OsFacts::current().computerName, buffer, size, ERROR_BUFFER_OVERFLOW, false);
}
