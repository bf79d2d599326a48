/*
 * Checks the process token for each kind of user the scenario can name, and the SID and name
 * functions around it. The parameterized test sets the user, reads the token's groups, and
 * compares a plain search for Administrators with what CheckTokenMembership says. The other tests
 * cover buffer sizes, access rights on token handles and ownership of SIDs. Buffers are sized by
 * the Win32 habit of a failing call that reports the size needed.
 */
#include <ostream>
#include <vector>

#include "KernelFixture.h"
#include "platform/kernel/Kernel.h"

namespace {

struct TokenCase {
  const char* kind;
  bool adminPresent;
  DWORD adminAttributes;
  bool adminByAnyGroup;   // the program's test: any group equals Administrators
  bool effectiveMember;   // CheckTokenMembership: enabled groups only
  DWORD elevationType;
};
void PrintTo(const TokenCase& c, std::ostream* os) { *os << c.kind; }

class TokenGroupsByKind : public KernelFixture, public ::testing::WithParamInterface<TokenCase> {};

// Builds S-1-5-32-544, the Administrators group. The caller owns the result and must pass it to
// FreeSid.
PSID administrators() {
  SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
  PSID sid = nullptr;
  EXPECT_TRUE(AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID,
                                       DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0, 0, &sid));
  return sid;
}

TEST_P(TokenGroupsByKind, GroupsMembershipAndElevation) {
  const TokenCase& c = GetParam();
  // The update in setOs() replaces the whole "user" object, so the name has to be given again with
  // the token kind.
  setOs({{"user", {{"name", "tester"}, {"token", c.kind}}}});
  PSID admins = administrators();
  HANDLE token = nullptr;
  ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));

  // As the program reads it: a 1024-byte buffer, grown to what the system asks for.
  std::vector<BYTE> buffer(1024);
  DWORD needed = 0;
  if (!GetTokenInformation(token, TokenGroups, buffer.data(), 1024, &needed)) {
    ASSERT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    buffer.resize(needed);
    ASSERT_TRUE(GetTokenInformation(token, TokenGroups, buffer.data(), needed, &needed));
  }
  // Taken only after the possible resize, which may move the storage.
  auto* groups = reinterpret_cast<TOKEN_GROUPS*>(buffer.data());
  ASSERT_GE(groups->GroupCount, 5u);
  bool present = false, byAnyGroup = false;
  DWORD attributes = 0;
  for (DWORD i = 0; i < groups->GroupCount; ++i) {
    ASSERT_TRUE(IsValidSid(groups->Groups[i].Sid));
    auto* sid = static_cast<BYTE*>(groups->Groups[i].Sid);
    // Every SID lies inside the buffer the caller gave.
    ASSERT_GE(sid, buffer.data());
    // The limit is the size the call reported, which can be tighter than the 1024-byte buffer.
    ASSERT_LE(sid + GetLengthSid(sid), buffer.data() + needed);
    if (EqualSid(groups->Groups[i].Sid, admins)) {
      present = byAnyGroup = true;
      attributes = groups->Groups[i].Attributes;
    }
  }
  EXPECT_EQ(present, c.adminPresent);
  EXPECT_EQ(byAnyGroup, c.adminByAnyGroup);
  if (present) {
    // Other attribute bits may be set as well; only enabled and deny-only are compared.
    EXPECT_EQ(attributes & (SE_GROUP_ENABLED | SE_GROUP_USE_FOR_DENY_ONLY), c.adminAttributes);
  }

  // Starts at -1, which counts as true, so a result left unwritten fails the rows that expect no
  // membership.
  BOOL member = -1;
  // A null token means the caller's own effective token.
  ASSERT_TRUE(CheckTokenMembership(nullptr, admins, &member));
  EXPECT_EQ(member != FALSE, c.effectiveMember);
  // A primary token is refused; its impersonation copy answers the same.
  EXPECT_FALSE(CheckTokenMembership(token, admins, &member));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_IMPERSONATION_TOKEN));
  HANDLE full = nullptr, dup = nullptr;
  // Duplicating needs TOKEN_DUPLICATE, which the first handle was not opened with. DuplicateToken
  // then yields the impersonation token that the membership check accepts.
  ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY | TOKEN_DUPLICATE, &full));
  ASSERT_TRUE(DuplicateToken(full, SecurityIdentification, &dup));
  ASSERT_TRUE(CheckTokenMembership(dup, admins, &member));
  EXPECT_EQ(member != FALSE, c.effectiveMember);

  DWORD elevation = 0;
  ASSERT_TRUE(GetTokenInformation(token, TokenElevationType, &elevation, sizeof elevation, &needed));
  EXPECT_EQ(elevation, c.elevationType);
  EXPECT_EQ(FreeSid(admins), nullptr);
  for (HANDLE h : {token, full, dup}) EXPECT_TRUE(CloseHandle(h));
}

// The denyonly row is where the two tests part: the group is listed, so a search by SID finds it,
// but it is not enabled, so CheckTokenMembership says no. Its elevation type is limited, as for an
// administrator running without elevation.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TokenGroupsByKind,
    ::testing::Values(
        TokenCase{"administrator", true, SE_GROUP_ENABLED, true, true, TokenElevationTypeFull},
        TokenCase{"standard", false, 0, false, false, TokenElevationTypeDefault},
        TokenCase{"denyonly", true, SE_GROUP_USE_FOR_DENY_ONLY, true, false,
                  TokenElevationTypeLimited}),
    [](const auto& info) { return std::string(info.param.kind); });

class Token : public KernelFixture {};

TEST_F(Token, SizeQueriesAndAccessChecks) {
  HANDLE token = nullptr;
  ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
  DWORD needed = 0;
  // A null buffer of size 0 fails by design and still reports the size needed.
  EXPECT_FALSE(GetTokenInformation(token, TokenGroups, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  // TOKEN_GROUPS has room for one group only, and the SIDs themselves need space beyond the array.
  ASSERT_GT(needed, sizeof(TOKEN_GROUPS));
  std::vector<BYTE> buffer(needed);
  DWORD again = 0;
  // One byte short is refused outright, and the same size is reported again.
  EXPECT_FALSE(GetTokenInformation(token, TokenGroups, buffer.data(), needed - 1, &again));
  EXPECT_EQ(again, needed);
  EXPECT_TRUE(GetTokenInformation(token, TokenGroups, buffer.data(), needed, &again));
  ASSERT_TRUE(GetTokenInformation(token, TokenUser, nullptr, 0, &needed) == FALSE);
  // User information has its own size, so the buffer is fitted again before the second call.
  buffer.assign(needed, 0);
  ASSERT_TRUE(GetTokenInformation(token, TokenUser, buffer.data(), needed, &needed));
  EXPECT_TRUE(IsValidSid(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid));
  CloseHandle(token);

  // Rights belong to the handle: without TOKEN_QUERY even a size query is denied.
  HANDLE noQuery = nullptr;
  ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_DUPLICATE, &noQuery));
  EXPECT_FALSE(GetTokenInformation(noQuery, TokenGroups, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  CloseHandle(noQuery);
  // This handle was closed above, so the error is about the handle and not about access.
  EXPECT_FALSE(GetTokenInformation(token, TokenGroups, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(Token, SidsCompareByValueAndOnlyOwnSidsAreFreed) {
  SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
  SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
  PSID a = nullptr, b = nullptr, c = nullptr;
  ASSERT_TRUE(AllocateAndInitializeSid(&nt, 2, 32, 544, 0, 0, 0, 0, 0, 0, &a));
  ASSERT_TRUE(AllocateAndInitializeSid(&nt, 2, 32, 544, 0, 0, 0, 0, 0, 0, &b));
  ASSERT_TRUE(AllocateAndInitializeSid(&world, 1, 0, 0, 0, 0, 0, 0, 0, 0, &c));
  EXPECT_TRUE(EqualSid(a, b));
  EXPECT_FALSE(EqualSid(a, c));
  // A SID has 8 fixed bytes and 4 for each sub-authority: 8 + 2 * 4 = 16.
  EXPECT_EQ(GetLengthSid(a), 16u);
  // A SID built this way holds at most eight sub-authorities, so nine is refused.
  EXPECT_FALSE(AllocateAndInitializeSid(&nt, 9, 0, 0, 0, 0, 0, 0, 0, 0, &c));
  DWORD notASid[4] = {0x0505, 0, 0, 0};
  // FreeSid returns null on success and the pointer itself when it refuses; this array was never
  // allocated as a SID.
  EXPECT_EQ(FreeSid(notASid), notASid);
  for (PSID s : {a, b}) EXPECT_EQ(FreeSid(s), nullptr);
  EXPECT_EQ(FreeSid(c), nullptr);
  EXPECT_EQ(FreeSid(a), a);  // twice
}

TEST_F(Token, UserAndComputerNameSizes) {
  setOs({{"user", {{"name", "alice"}, {"token", "standard"}}}, {"computerName", "BOX"}});
  char name[16];
  // "alice" needs 6 bytes with its null. The failed call stores 6 in size, which the next call
  // uses unchanged.
  DWORD size = 3;
  EXPECT_FALSE(GetUserNameA(name, &size));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(size, 6u);
  ASSERT_TRUE(GetUserNameA(name, &size));
  EXPECT_STREQ(name, "alice");
  EXPECT_EQ(size, 6u);  // with the null
  // Three bytes hold "BOX" but not its null. The computer name function reports this with a
  // different error code from the user name function.
  size = 3;
  EXPECT_FALSE(GetComputerNameA(name, &size));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BUFFER_OVERFLOW));
  size = sizeof name;
  ASSERT_TRUE(GetComputerNameA(name, &size));
  EXPECT_STREQ(name, "BOX");
  EXPECT_EQ(size, 3u);  // without the null
}

}  // namespace
