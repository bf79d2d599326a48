/*
 * Converts SDDL text into one contiguous self-relative security descriptor and reads such
 * descriptors back. Parse splits the text into parts and fills a Parsed, handing smaller pieces to
 * ReadDacl, ReadAce and ReadTrustee; only after it succeeds are the DACL, owner and group laid out
 * behind the header and copied to LocalAlloc memory. The descriptor readers pass the caller's
 * pointer through Header and then follow its offsets, so the pointers they hand out point into
 * that block and last no longer than it does. GetAce then walks the entries of a DACL obtained
 * this way.
 */
#include "platform/kernel/SecurityDescriptor.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kernel/GlobalMemory.h"
#include "platform/kernel/SidBytes.h"

namespace {

using plat::SidBytes;

// The self-relative header: offsets from the descriptor's start, 0 for an absent part.
struct RelativeHeader {
  BYTE Revision;
  BYTE Sbz1;
  WORD Control;
  DWORD Owner;
  DWORD Group;
  DWORD Sacl;
  DWORD Dacl;
};
// The struct is copied to and read from raw bytes, so padding would shift the offsets: 1 + 1 + 2 +
// 4 * 4 = 20.
static_assert(sizeof(RelativeHeader) == 20);

// An authority is six bytes, most significant first, so a small value stands in the last byte.
constexpr BYTE kNtAuthority[6] = {0, 0, 0, 0, 0, 5};
constexpr BYTE kWorldAuthority[6] = {0, 0, 0, 0, 0, 1};
constexpr BYTE kCreatorAuthority[6] = {0, 0, 0, 0, 0, 3};

// authority is a reference to an array, not a pointer, so that its length of 6 stays in the type
// that the SidBytes constructor asks for.
struct SidAlias {
  std::string_view name;
  const BYTE (&authority)[6];
  std::initializer_list<DWORD> subs;
};
// An alias is the authority followed by its sub-authorities: "BA" gives S-1-5-32-544.
const SidAlias kSidAliases[] = {
    {"WD", kWorldAuthority, {0}},          {"CO", kCreatorAuthority, {0}},
    {"AU", kNtAuthority, {11}},            {"SY", kNtAuthority, {18}},
    {"LS", kNtAuthority, {19}},            {"NS", kNtAuthority, {20}},
    {"IU", kNtAuthority, {4}},             {"NU", kNtAuthority, {2}},
    {"SU", kNtAuthority, {6}},             {"BA", kNtAuthority, {32, 544}},
    {"BU", kNtAuthority, {32, 545}},       {"BG", kNtAuthority, {32, 546}},
    {"PU", kNtAuthority, {32, 547}},
};

struct NamedBits {
  std::string_view name;
  DWORD bits;
};
// "WD" is a right here and a trustee in kSidAliases; the two don't clash because ReadAce looks
// each field up in its own table.
const NamedBits kRights[] = {
    {"GA", GENERIC_ALL}, {"GR", GENERIC_READ}, {"GW", GENERIC_WRITE}, {"GX", GENERIC_EXECUTE},
    {"SD", 0x00010000},  {"RC", 0x00020000},   {"WD", 0x00040000},    {"WO", 0x00080000},
    {"FA", 0x001F01FF},  {"FR", 0x00120089},   {"FW", 0x00120116},    {"FX", 0x001200A0},
    {"KA", 0x000F003F},  {"KR", 0x00020019},   {"KW", 0x00020006},    {"KX", 0x00020019},
};
// These values all fit in the low byte, so ReadAce can narrow their union to the BYTE of AceFlags.
const NamedBits kAceFlags[] = {
    {"OI", OBJECT_INHERIT_ACE}, {"CI", CONTAINER_INHERIT_ACE}, {"NP", NO_PROPAGATE_INHERIT_ACE},
    {"IO", INHERIT_ONLY_ACE},   {"ID", INHERITED_ACE},
};

// Two-letter names run together ("OICI"); every pair must be known.
std::optional<DWORD> ReadPairs(std::string_view text, const NamedBits* table, size_t rows) {
  // Empty text passes this test and skips the loop, giving 0: that is how an ACE without flags is
  // read.
  if (text.size() % 2 != 0) return std::nullopt;
  DWORD bits = 0;
  for (size_t at = 0; at < text.size(); at += 2) {
    const std::string_view pair = text.substr(at, 2);
    bool known = false;
    for (size_t r = 0; r < rows; ++r) {
      if (table[r].name == pair) {
        // Bits are united, so a repeated name changes nothing; "OICI" gives 0x01 | 0x02 = 0x03.
        bits |= table[r].bits;
        known = true;
        break;
      }
    }
    if (!known) return std::nullopt;
  }
  return bits;
}

// Takes either one hex number or a run of names, never a mix. Unlike the flags, the rights may not
// be empty.
std::optional<DWORD> ReadRights(std::string_view text) {
  // A bare "0x" is too short for this branch and goes on to ReadPairs, which knows no such name
  // and refuses it.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    const std::string digits(text.substr(2));
    char* end = nullptr;
    const unsigned long value = std::strtoul(digits.c_str(), &end, 16);
    // Parsing must have stopped at the terminator, so "0x12G" is refused. The range test matters
    // where unsigned long is 64 bits wide.
    if (end == nullptr || *end != 0 || value > 0xFFFFFFFFul) return std::nullopt;
    return static_cast<DWORD>(value);
  }
  if (text.empty()) return std::nullopt;
  return ReadPairs(text, kRights, std::size(kRights));
}

// "S-1-<authority>-<sub>-..." with a decimal authority below 2^32.
std::optional<SidBytes> ReadSidText(std::string_view text) {
  if (text.substr(0, 4) != "S-1-") return std::nullopt;
  std::vector<unsigned long long> numbers;
  size_t at = 4;
  // The bound is <= so that a trailing dash yields one more, empty part, which is refused. For
  // "S-1-5-18" the parts start at 4 and 6, then at becomes 9, past the size of 8, and the loop
  // ends.
  while (at <= text.size()) {
    size_t dash = text.find('-', at);
    if (dash == std::string_view::npos) dash = text.size();
    const std::string_view part = text.substr(at, dash - at);
    // Ten digits are enough for any 32-bit value and can't overflow the 64-bit accumulator; values
    // such as 9999999999 are caught by the range test after the loop.
    if (part.empty() || part.size() > 10) return std::nullopt;
    unsigned long long value = 0;
    for (char c : part) {
      if (c < '0' || c > '9') return std::nullopt;
      value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value > 0xFFFFFFFFull) return std::nullopt;
    numbers.push_back(value);
    at = dash + 1;
  }
  // The first number is the authority and the rest are sub-authorities, of which there must be at
  // least one.
  if (numbers.size() < 2 || numbers.size() > 1 + SID_MAX_SUB_AUTHORITIES) return std::nullopt;
  BYTE authority[6] = {0, 0};
  // Writes the low byte last: authority 5 becomes 0, 0, 0, 0, 0, 5. The first two bytes stay 0
  // because the number is below 2^32.
  for (int i = 0; i < 4; ++i) authority[5 - i] = static_cast<BYTE>(numbers[0] >> (8 * i));
  std::vector<DWORD> subs;
  for (size_t i = 1; i < numbers.size(); ++i) subs.push_back(static_cast<DWORD>(numbers[i]));
  return SidBytes(authority, subs.data(), static_cast<BYTE>(subs.size()));
}

// An alias must match the whole text, case included; anything else has to be a valid "S-1-" SID.
std::optional<SidBytes> ReadTrustee(std::string_view text) {
  for (const SidAlias& alias : kSidAliases) {
    if (alias.name == text) return SidBytes(alias.authority, alias.subs);
  }
  return ReadSidText(text);
}

void Append(std::vector<BYTE>& out, const void* data, size_t size) {
  const BYTE* p = static_cast<const BYTE*>(data);
  out.insert(out.end(), p, p + size);
}

// aces holds finished entries back to back in text order, and aceCount must grow with it.
// daclPresent is kept apart from the count because "D:" without entries is a present but empty
// DACL, which grants nothing, while an absent DACL restricts nothing.
struct Parsed {
  std::optional<SidBytes> owner, group;
  bool daclPresent = false;
  WORD daclControl = 0;
  std::vector<BYTE> aces;
  WORD aceCount = 0;
};

// One "(type;flags;rights;object;inherit-object;trustee)" entry, without the parentheses.
bool ReadAce(std::string_view body, Parsed& parsed) {
  std::vector<std::string_view> fields;
  size_t at = 0;
  for (;;) {
    const size_t semi = body.find(';', at);
    // Empty fields are kept, so a field's position tells its meaning: "A;;GA;;;SY" splits into
    // six, with 1, 3 and 4 empty.
    fields.push_back(body.substr(at, semi == std::string_view::npos ? std::string_view::npos : semi - at));
    if (semi == std::string_view::npos) break;
    at = semi + 1;
  }
  if (fields.size() != 6) return false;
  BYTE type = 0;
  if (fields[0] == "A") type = ACCESS_ALLOWED_ACE_TYPE;
  else if (fields[0] == "D") type = ACCESS_DENIED_ACE_TYPE;
  else return false;
  const std::optional<DWORD> flags = ReadPairs(fields[1], kAceFlags, std::size(kAceFlags));
  const std::optional<DWORD> rights = ReadRights(fields[2]);
  // The two object fields must be there but empty, since only plain allow and deny entries are
  // built.
  if (!flags || !rights || !fields[3].empty() || !fields[4].empty()) return false;
  const std::optional<SidBytes> sid = ReadTrustee(fields[5]);
  if (!sid) return false;
  // The SID follows the mask directly, and SidStart in ACCESS_ALLOWED_ACE merely marks its first
  // four bytes, so it isn't added here. For "BA" the size is 4 + 4 + 16 = 24.
  const size_t aceSize = sizeof(ACE_HEADER) + sizeof(DWORD) + sid->bytes().size();
  ACE_HEADER header = {type, static_cast<BYTE>(*flags), static_cast<WORD>(aceSize)};
  Append(parsed.aces, &header, sizeof header);
  Append(parsed.aces, &*rights, sizeof(DWORD));
  Append(parsed.aces, sid->bytes().data(), sid->bytes().size());
  ++parsed.aceCount;
  return true;
}

bool ReadDacl(std::string_view text, Parsed& parsed) {
  // Set before any entry is read, so an empty body still counts as a DACL and Parse refuses a
  // second "D:".
  parsed.daclPresent = true;
  size_t at = 0;
  // Flags before the first entry: "P" protected, "AI" auto-inherited.
  while (at < text.size() && text[at] != '(') {
    // Flags may come in any order and add up: "PAI" gives 0x1000 | 0x0400 = 0x1400.
    if (text.substr(at, 2) == "AI") {
      parsed.daclControl |= SE_DACL_AUTO_INHERITED;
      at += 2;
    } else if (text[at] == 'P') {
      parsed.daclControl |= SE_DACL_PROTECTED;
      at += 1;
    } else {
      return false;
    }
  }
  // From here the body may hold nothing but entries; a character between or after them fails the
  // parse.
  while (at < text.size()) {
    if (text[at] != '(') return false;
    const size_t close = text.find(')', at);
    if (close == std::string_view::npos) return false;
    if (!ReadAce(text.substr(at + 1, close - at - 1), parsed)) return false;
    at = close + 1;
  }
  return true;
}

// Where a part's tag ("O:", "G:", "D:", "S:") stands outside any entry.
bool IsTagAt(std::string_view text, size_t at, int depth) {
  // The colon is what makes a letter a tag: in "O:BAG:SY" the G ends the owner, whose text is
  // "BA".
  if (depth != 0 || at + 1 >= text.size() || text[at + 1] != ':') return false;
  return text[at] == 'O' || text[at] == 'G' || text[at] == 'D' || text[at] == 'S';
}

// The text's parts, each running to the next part's tag.
bool Parse(std::string_view text, Parsed& parsed) {
  // Empty text skips the loop and succeeds, giving a descriptor that is only a header.
  size_t at = 0;
  while (at < text.size()) {
    if (!IsTagAt(text, at, 0)) return false;
    const char tag = text[at];
    size_t end = at + 2;
    int depth = 0;
    // Depth keeps the scan from stopping inside an entry's parentheses.
    for (; end < text.size() && !IsTagAt(text, end, depth); ++end) {
      if (text[end] == '(') ++depth;
      if (text[end] == ')') --depth;
    }
    const std::string_view body = text.substr(at + 2, end - at - 2);
    if (tag == 'O') {
      parsed.owner = ReadTrustee(body);
      if (!parsed.owner) return false;
    } else if (tag == 'G') {
      parsed.group = ReadTrustee(body);
      if (!parsed.group) return false;
    } else if (tag == 'D' && !parsed.daclPresent) {
      if (!ReadDacl(body, parsed)) return false;
    } else {
      return false;  // a SACL, or a part given twice
    }
    // The scan stopped at a tag or at the end of the text, so the tag test at the top of the loop
    // can only fail for the first part.
    at = end;
  }
  return true;
}

// The gate for the descriptor readers. The self-relative flag is required because the absolute
// form holds pointers where this one holds offsets.
const RelativeHeader* Header(PSECURITY_DESCRIPTOR descriptor) {
  if (descriptor == nullptr) return nullptr;
  const auto* header = static_cast<const RelativeHeader*>(descriptor);
  if (header->Revision != SECURITY_DESCRIPTOR_REVISION || (header->Control & SE_SELF_RELATIVE) == 0) return nullptr;
  return header;
}

}  // namespace

BOOL ConvertStringSecurityDescriptorToSecurityDescriptorA(LPCSTR text, DWORD revision,
                                                          PSECURITY_DESCRIPTOR* descriptor, PULONG size) {
  if (text == nullptr || descriptor == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (revision != SDDL_REVISION_1) {
    SetLastError(ERROR_UNKNOWN_REVISION);
    return FALSE;
  }
  // Blanks are dropped everywhere, even inside a name, so the parser needn't handle them: "G A"
  // reads as "GA".
  std::string compact;
  for (const char* p = text; *p; ++p) {
    if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') compact += *p;
  }
  Parsed parsed;
  if (!Parse(compact, parsed)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }

  // Room for the header comes first, so out.size() is each part's offset from the descriptor's
  // start as it is appended.
  std::vector<BYTE> out(sizeof(RelativeHeader), 0);
  RelativeHeader header = {SECURITY_DESCRIPTOR_REVISION, 0, SE_SELF_RELATIVE, 0, 0, 0, 0};
  if (parsed.daclPresent) {
    header.Control |= SE_DACL_PRESENT | parsed.daclControl;
    header.Dacl = static_cast<DWORD>(out.size());
    // AclSize counts the ACL header and its entries. "D:(A;;GA;;;SY)" has one ACE of 4 + 4 + 12 =
    // 20 bytes, so AclSize is 28 and the descriptor 20 + 28 = 48.
    const ACL acl = {ACL_REVISION, 0, static_cast<WORD>(sizeof(ACL) + parsed.aces.size()), parsed.aceCount, 0};
    Append(out, &acl, sizeof acl);
    Append(out, parsed.aces.data(), parsed.aces.size());
  }
  if (parsed.owner) {
    header.Owner = static_cast<DWORD>(out.size());
    Append(out, parsed.owner->bytes().data(), parsed.owner->bytes().size());
  }
  if (parsed.group) {
    header.Group = static_cast<DWORD>(out.size());
    Append(out, parsed.group->bytes().data(), parsed.group->bytes().size());
  }
  // Written last, because the offsets and control bits are known only once the parts are in place.
  std::memcpy(out.data(), &header, sizeof header);

  void* memory = LocalAlloc(LPTR, out.size());
  if (memory == nullptr) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  // The outputs are set only from here on, so a failed call leaves *descriptor and *size as they
  // were.
  std::memcpy(memory, out.data(), out.size());
  *descriptor = memory;
  if (size) *size = static_cast<ULONG>(out.size());
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

// Answers from the header alone: its revision and its self-relative flag.
BOOL IsValidSecurityDescriptor(PSECURITY_DESCRIPTOR descriptor) {
  return Header(descriptor) != nullptr ? TRUE : FALSE;
}

// The length isn't stored, so it is taken as the farthest end of the header, DACL, owner and
// group, in whatever order they lie. An owner at 48 with a 16-byte SID gives 64.
DWORD GetSecurityDescriptorLength(PSECURITY_DESCRIPTOR descriptor) {
  const RelativeHeader* header = Header(descriptor);
  if (header == nullptr) return 0;
  const BYTE* base = static_cast<const BYTE*>(descriptor);
  DWORD end = sizeof(RelativeHeader);
  if (header->Dacl) {
    ACL acl;
    // Copied out rather than read in place, as the offset need not be aligned for an ACL.
    std::memcpy(&acl, base + header->Dacl, sizeof acl);
    end = std::max<DWORD>(end, header->Dacl + acl.AclSize);
  }
  for (DWORD offset : {header->Owner, header->Group}) {
    if (offset) end = std::max<DWORD>(end, offset + GetLengthSid(const_cast<BYTE*>(base + offset)));
  }
  return end;
}

BOOL GetSecurityDescriptorDacl(PSECURITY_DESCRIPTOR descriptor, LPBOOL present, PACL* dacl, LPBOOL defaulted) {
  const RelativeHeader* header = Header(descriptor);
  // A bad descriptor is reported ahead of a null output pointer when both are wrong.
  if (header == nullptr || present == nullptr || dacl == nullptr || defaulted == nullptr) {
    SetLastError(header == nullptr ? ERROR_INVALID_SECURITY_DESCR : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *present = (header->Control & SE_DACL_PRESENT) ? TRUE : FALSE;
  *defaulted = (header->Control & SE_DACL_DEFAULTED) ? TRUE : FALSE;
  *dacl = header->Dacl ? reinterpret_cast<PACL>(static_cast<BYTE*>(descriptor) + header->Dacl) : nullptr;
  return TRUE;
}

// A descriptor without an owner is no failure: the call returns TRUE and sets *owner to null.
BOOL GetSecurityDescriptorOwner(PSECURITY_DESCRIPTOR descriptor, PSID* owner, LPBOOL defaulted) {
  const RelativeHeader* header = Header(descriptor);
  if (header == nullptr || owner == nullptr || defaulted == nullptr) {
    SetLastError(header == nullptr ? ERROR_INVALID_SECURITY_DESCR : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *owner = header->Owner ? static_cast<BYTE*>(descriptor) + header->Owner : nullptr;
  *defaulted = (header->Control & SE_OWNER_DEFAULTED) ? TRUE : FALSE;
  return TRUE;
}

BOOL GetAce(PACL acl, DWORD index, LPVOID* ace) {
  if (acl == nullptr || ace == nullptr || index >= acl->AceCount) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  BYTE* at = reinterpret_cast<BYTE*>(acl) + sizeof(ACL);
  // Entries differ in length with their SIDs, so the one at index is reached by stepping over each
  // earlier one by its AceSize.
  for (DWORD i = 0; i < index; ++i) {
    ACE_HEADER header;
    std::memcpy(&header, at, sizeof header);
    at += header.AceSize;
  }
  *ace = at;
  return TRUE;
}
