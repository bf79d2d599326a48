// Security descriptors built from SDDL text: the DACL entries they carry, and the texts that
// are refused.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/kernel/SecurityDescriptor.h"

#include "platform/kernel/Kernel.h"

namespace {

// One DACL entry, expected or read back. The SID is flattened without its revision so that it
// compares as a vector: S-1-5-32-544 becomes {5, 32, 544}.
struct Entry {
  BYTE type;
  BYTE flags;
  DWORD mask;
  std::vector<DWORD> sid;  // authority, then sub-authorities
};

// The DACL's entries as the reader functions give them.
std::vector<Entry> DaclEntries(PSECURITY_DESCRIPTOR sd) {
  // Both flags start opposite to the expected answer, so an output that was never written fails
  // the checks.
  BOOL present = FALSE, defaulted = TRUE;
  PACL dacl = nullptr;
  EXPECT_TRUE(GetSecurityDescriptorDacl(sd, &present, &dacl, &defaulted));
  EXPECT_TRUE(present);
  EXPECT_FALSE(defaulted);
  std::vector<Entry> out;
  if (dacl == nullptr) return out;
  EXPECT_EQ(dacl->AclRevision, ACL_REVISION);
  for (DWORD i = 0; i < dacl->AceCount; ++i) {
    void* raw = nullptr;
    EXPECT_TRUE(GetAce(dacl, i, &raw));
    const auto* ace = static_cast<const ACCESS_ALLOWED_ACE*>(raw);
    // The SID is stored inline at the end of the entry, and SidStart is merely its first DWORD.
    // Denied entries have the same layout as allowed ones, so one cast serves both.
    PSID sid = const_cast<DWORD*>(&ace->SidStart);
    EXPECT_TRUE(IsValidSid(sid));
    const SID* s = static_cast<const SID*>(sid);
    // The 8 is the 4-byte header plus the 4-byte mask. For S-1-5-32-544 the SID takes 8 + 2 * 4 =
    // 16 bytes, so the entry is 24.
    EXPECT_EQ(ace->Header.AceSize, 8 + GetLengthSid(sid));
    // The authority is six bytes, highest first. Its last byte is enough for the values used here,
    // 1 and 5.
    Entry e{ace->Header.AceType, ace->Header.AceFlags, ace->Mask, {s->IdentifierAuthority.Value[5]}};
    for (BYTE k = 0; k < s->SubAuthorityCount; ++k) e.sid.push_back(s->SubAuthority[k]);
    out.push_back(e);
  }
  void* past = nullptr;
  // Valid indexes end at AceCount - 1, so the count itself must be refused.
  EXPECT_FALSE(GetAce(dacl, dacl->AceCount, &past));
  return out;
}

struct SddlCase {
  const char* name;
  const char* text;
  std::vector<Entry> entries;
};

class SddlDacl : public ::testing::TestWithParam<SddlCase> {};

TEST_P(SddlDacl, CarriesItsEntriesInOrder) {
  const SddlCase& c = GetParam();
  PSECURITY_DESCRIPTOR sd = nullptr;
  ULONG size = 0;
  // The call allocates the descriptor and the caller owns it, hence the LocalFree at the end. The
  // reported size must agree with the length computed from the descriptor.
  ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorA(c.text, SDDL_REVISION_1, &sd, &size));
  EXPECT_TRUE(IsValidSecurityDescriptor(sd));
  EXPECT_EQ(GetSecurityDescriptorLength(sd), size);
  const std::vector<Entry> got = DaclEntries(sd);
  // Stops the test on a mismatch, since the loop indexes both vectors by the same count.
  ASSERT_EQ(got.size(), c.entries.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].type, c.entries[i].type) << i;
    EXPECT_EQ(got[i].flags, c.entries[i].flags) << i;
    EXPECT_EQ(got[i].mask, c.entries[i].mask) << i;
    EXPECT_EQ(got[i].sid, c.entries[i].sid) << i;
  }
  EXPECT_EQ(LocalFree(sd), nullptr);
}

constexpr BYTE kOiCi = OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE;

// Trustee codes become SIDs: AU is {5, 11}, BA {5, 32, 544}, SY {5, 18} and WD {1, 0}. Rights
// written together are combined, so GRGX is GENERIC_READ | GENERIC_EXECUTE, and FA expands to
// 0x001F01FF. The P after "D:" concerns the whole DACL and leaves the entries' flags at 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, SddlDacl,
    ::testing::Values(
        SddlCase{"AuthenticatedUsersAndAdministrators",
                 "D:(A;OICI;GA;;;AU)(A;OICI;GA;;;BA)",
                 {{ACCESS_ALLOWED_ACE_TYPE, kOiCi, GENERIC_ALL, {5, 11}},
                  {ACCESS_ALLOWED_ACE_TYPE, kOiCi, GENERIC_ALL, {5, 32, 544}}}},
        SddlCase{"DenyHexRightsAndLiteralSid", "D:P(D;;0x00120089;;;S-1-5-21-7-8-9-1001)(A;;GRGX;;;WD)",
                 {{ACCESS_DENIED_ACE_TYPE, 0, 0x00120089, {5, 21, 7, 8, 9, 1001}},
                  {ACCESS_ALLOWED_ACE_TYPE, 0, GENERIC_READ | GENERIC_EXECUTE, {1, 0}}}},
        SddlCase{"OwnerAndGroupBesideTheDacl", "O:BAG:SYD:(A;ID;FA;;;SY)",
                 {{ACCESS_ALLOWED_ACE_TYPE, INHERITED_ACE, 0x001F01FF, {5, 18}}}},
        SddlCase{"AnEmptyDacl", "D:", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Sddl, TheOwnerIsReadBack) {
  PSECURITY_DESCRIPTOR sd = nullptr;
  // The size output is optional; null is accepted.
  ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorA("O:BAD:(A;;GA;;;BA)", SDDL_REVISION_1, &sd,
                                                                   nullptr));
  PSID owner = nullptr;
  BOOL defaulted = TRUE;
  // The owner pointer refers into the descriptor, so it is not freed by itself and must be used
  // before LocalFree(sd).
  ASSERT_TRUE(GetSecurityDescriptorOwner(sd, &owner, &defaulted));
  SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
  PSID admins = nullptr;
  // The count of 2 means only 32 and 544 are used; the remaining arguments are padding.
  ASSERT_TRUE(AllocateAndInitializeSid(&nt, 2, 32, 544, 0, 0, 0, 0, 0, 0, &admins));
  EXPECT_TRUE(EqualSid(owner, admins));
  FreeSid(admins);
  LocalFree(sd);
}

struct RefusedCase {
  const char* name;
  const char* text;
  DWORD revision;
  DWORD error;
};

class SddlRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(SddlRefused, GivesNoDescriptor) {
  const RefusedCase& c = GetParam();
  // A marker that is never dereferenced; it shows whether a failed conversion wrote to the output.
  PSECURITY_DESCRIPTOR sd = reinterpret_cast<PSECURITY_DESCRIPTOR>(0x1);
  EXPECT_FALSE(ConvertStringSecurityDescriptorToSecurityDescriptorA(c.text, c.revision, &sd, nullptr));
  EXPECT_EQ(GetLastError(), c.error);
  EXPECT_EQ(sd, reinterpret_cast<PSECURITY_DESCRIPTOR>(0x1)) << "the output is left alone";
}

// UnknownRevision has well-formed text, so only the revision can cause its error. FiveFields lacks
// one of the six fields an entry needs. ObjectEntry and Sacl use forms that SDDL defines but this
// conversion refuses, and TwoDacls repeats a section that may appear once.
INSTANTIATE_TEST_SUITE_P(
    Cases, SddlRefused,
    ::testing::Values(RefusedCase{"UnknownRevision", "D:(A;;GA;;;BA)", 2, ERROR_UNKNOWN_REVISION},
                      RefusedCase{"UnknownTrustee", "D:(A;;GA;;;XX)", 1, ERROR_INVALID_PARAMETER},
                      RefusedCase{"UnknownRight", "D:(A;;ZZ;;;BA)", 1, ERROR_INVALID_PARAMETER},
                      RefusedCase{"FiveFields", "D:(A;;GA;;BA)", 1, ERROR_INVALID_PARAMETER},
                      RefusedCase{"UnclosedEntry", "D:(A;;GA;;;BA", 1, ERROR_INVALID_PARAMETER},
                      RefusedCase{"ObjectEntry", "D:(OA;;GA;;;BA)", 1, ERROR_INVALID_PARAMETER},
                      RefusedCase{"Sacl", "S:(AU;SA;GA;;;WD)", 1, ERROR_INVALID_PARAMETER},
                      RefusedCase{"TwoDacls", "D:(A;;GA;;;BA)D:(A;;GA;;;AU)", 1, ERROR_INVALID_PARAMETER},
                      RefusedCase{"SidAuthorityTooLarge", "D:(A;;GA;;;S-1-99999999999-5)", 1,
                                  ERROR_INVALID_PARAMETER},
                      RefusedCase{"NoTag", "(A;;GA;;;BA)", 1, ERROR_INVALID_PARAMETER}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
