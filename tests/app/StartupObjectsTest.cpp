// The objects the application keeps beside the controller: the event created before the
// application object, and the security attributes it offers for shared objects.
#include <gtest/gtest.h>

#include <vector>

#include "platform/kernel/SecurityDescriptor.h"

#include "app/CSkylet2007.h"

namespace {

TEST(StartupObjects, TheEventIsAnUnsignalledAutoResetEvent) {
  ASSERT_NE(static_cast<HANDLE>(g_StartupEvent), nullptr);
  // A zero timeout only polls the state, so the test cannot hang here.
  EXPECT_EQ(WaitForSingleObject(g_StartupEvent, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "created unsignalled";
  ASSERT_TRUE(g_StartupEvent.SetEvent());
  // This wait consumes the signal. With a manual-reset event the next wait would succeed as well.
  EXPECT_EQ(WaitForSingleObject(g_StartupEvent, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(g_StartupEvent, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "a wait resets it";
}

TEST(StartupObjects, SecurityAttributesGrantFullAccessToUsersAndAdministrators) {
  SECURITY_ATTRIBUTES attributes = {};
  // Set to TRUE beforehand so that the FALSE expected below proves the function writes the field.
  attributes.bInheritHandle = TRUE;
  ASSERT_TRUE(CSkylet2007::FillSecurityAttributes(&attributes));
  EXPECT_EQ(attributes.nLength, sizeof(SECURITY_ATTRIBUTES));
  EXPECT_FALSE(attributes.bInheritHandle);
  ASSERT_TRUE(IsValidSecurityDescriptor(attributes.lpSecurityDescriptor));

  BOOL present = FALSE, defaulted = FALSE;
  PACL dacl = nullptr;
  ASSERT_TRUE(GetSecurityDescriptorDacl(attributes.lpSecurityDescriptor, &present, &dacl, &defaulted));
  ASSERT_TRUE(present);
  ASSERT_NE(dacl, nullptr);
  ASSERT_EQ(dacl->AceCount, 2);
  SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
  PSID users = nullptr, admins = nullptr;
  // The number after the authority counts the subauthorities that follow: one for authenticated
  // users (S-1-5-11), two for the administrators group (S-1-5-32-544).
  ASSERT_TRUE(AllocateAndInitializeSid(&nt, 1, SECURITY_AUTHENTICATED_USER_RID, 0, 0, 0, 0, 0, 0, 0, &users));
  ASSERT_TRUE(AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0,
                                       0, &admins));
  const PSID expected[] = {users, admins};
  // The order counts too: the users' entry comes first, then the administrators'.
  for (DWORD i = 0; i < 2; ++i) {
    void* raw = nullptr;
    ASSERT_TRUE(GetAce(dacl, i, &raw));
    auto* ace = static_cast<ACCESS_ALLOWED_ACE*>(raw);
    EXPECT_EQ(ace->Header.AceType, ACCESS_ALLOWED_ACE_TYPE);
    EXPECT_EQ(ace->Mask, GENERIC_ALL);
    EXPECT_EQ(ace->Header.AceFlags, OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE);
    // SidStart is the first DWORD of a SID stored inside the entry itself, so its address serves
    // as the PSID.
    EXPECT_TRUE(EqualSid(&ace->SidStart, expected[i])) << i;
  }
  FreeSid(users);
  FreeSid(admins);
  // The caller owns the descriptor and releases it with LocalFree, which returns null on success;
  // the two SIDs above need FreeSid instead.
  EXPECT_EQ(LocalFree(attributes.lpSecurityDescriptor), nullptr);
  EXPECT_FALSE(CSkylet2007::FillSecurityAttributes(nullptr));
}

}  // namespace
