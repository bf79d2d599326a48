// Security identifiers, the process's access token and the user's name. The token's groups
// follow the scenario's token kind: an administrator's full token (Administrators enabled),
// a standard user's (no Administrators), or an administrator's filtered token under UAC
// (Administrators present for deny only).
#pragma once

#include <cstddef>

#include "platform/base/WinError.h"
#include "platform/base/WinTypes.h"
#include "platform/kernel/KernelObject.h"  // GetLastError, SetLastError, CloseHandle

using PSID = void*;

struct SID_IDENTIFIER_AUTHORITY {
  BYTE Value[6];
};
using PSID_IDENTIFIER_AUTHORITY = SID_IDENTIFIER_AUTHORITY*;

// The binary layout of a SID: 8 bytes of header, then the sub-authorities.
struct SID {
  BYTE Revision;
  BYTE SubAuthorityCount;
  SID_IDENTIFIER_AUTHORITY IdentifierAuthority;
  DWORD SubAuthority[1];
};

#define SID_REVISION 1
#define SID_MAX_SUB_AUTHORITIES 15
#define ANYSIZE_ARRAY 1

#define SECURITY_NULL_SID_AUTHORITY {{0, 0, 0, 0, 0, 0}}
#define SECURITY_WORLD_SID_AUTHORITY {{0, 0, 0, 0, 0, 1}}
#define SECURITY_LOCAL_SID_AUTHORITY {{0, 0, 0, 0, 0, 2}}
#define SECURITY_CREATOR_SID_AUTHORITY {{0, 0, 0, 0, 0, 3}}
#define SECURITY_NT_AUTHORITY {{0, 0, 0, 0, 0, 5}}
#define SECURITY_MANDATORY_LABEL_AUTHORITY {{0, 0, 0, 0, 0, 16}}

#define SECURITY_WORLD_RID 0x00000000u
#define SECURITY_LOCAL_RID 0x00000000u
#define SECURITY_DIALUP_RID 0x00000001u
#define SECURITY_NETWORK_RID 0x00000002u
#define SECURITY_BATCH_RID 0x00000003u
#define SECURITY_INTERACTIVE_RID 0x00000004u
#define SECURITY_LOGON_IDS_RID 0x00000005u
#define SECURITY_SERVICE_RID 0x00000006u
#define SECURITY_AUTHENTICATED_USER_RID 0x0000000Bu
#define SECURITY_THIS_ORGANIZATION_RID 0x0000000Fu
#define SECURITY_LOCAL_SYSTEM_RID 0x00000012u
#define SECURITY_NT_NON_UNIQUE 0x00000015u
#define SECURITY_BUILTIN_DOMAIN_RID 0x00000020u
#define DOMAIN_USER_RID_ADMIN 0x000001F4u
#define DOMAIN_GROUP_RID_USERS 0x00000201u
#define DOMAIN_ALIAS_RID_ADMINS 0x00000220u
#define DOMAIN_ALIAS_RID_USERS 0x00000221u
#define DOMAIN_ALIAS_RID_GUESTS 0x00000222u
#define DOMAIN_ALIAS_RID_POWER_USERS 0x00000223u
#define SECURITY_MANDATORY_LOW_RID 0x00001000u
#define SECURITY_MANDATORY_MEDIUM_RID 0x00002000u
#define SECURITY_MANDATORY_HIGH_RID 0x00003000u

#define SE_GROUP_MANDATORY 0x00000001u
#define SE_GROUP_ENABLED_BY_DEFAULT 0x00000002u
#define SE_GROUP_ENABLED 0x00000004u
#define SE_GROUP_OWNER 0x00000008u
#define SE_GROUP_USE_FOR_DENY_ONLY 0x00000010u
#define SE_GROUP_INTEGRITY 0x00000020u
#define SE_GROUP_INTEGRITY_ENABLED 0x00000040u
#define SE_GROUP_RESOURCE 0x20000000u
#define SE_GROUP_LOGON_ID 0xC0000000u

#define TOKEN_ASSIGN_PRIMARY 0x0001u
#define TOKEN_DUPLICATE 0x0002u
#define TOKEN_IMPERSONATE 0x0004u
#define TOKEN_QUERY 0x0008u
#define TOKEN_QUERY_SOURCE 0x0010u
#define TOKEN_ADJUST_PRIVILEGES 0x0020u
#define TOKEN_ADJUST_GROUPS 0x0040u
#define TOKEN_ADJUST_DEFAULT 0x0080u
#define TOKEN_ALL_ACCESS 0x000F01FFu
#define TOKEN_READ 0x00020008u

struct SID_AND_ATTRIBUTES {
  PSID Sid;
  DWORD Attributes;
};
using PSID_AND_ATTRIBUTES = SID_AND_ATTRIBUTES*;

struct TOKEN_GROUPS {
  DWORD GroupCount;
  SID_AND_ATTRIBUTES Groups[ANYSIZE_ARRAY];
};
using PTOKEN_GROUPS = TOKEN_GROUPS*;

struct TOKEN_USER {
  SID_AND_ATTRIBUTES User;
};
using PTOKEN_USER = TOKEN_USER*;

struct TOKEN_ELEVATION {
  DWORD TokenIsElevated;
};

enum TOKEN_ELEVATION_TYPE {
  TokenElevationTypeDefault = 1,
  TokenElevationTypeFull,
  TokenElevationTypeLimited,
};

enum TOKEN_TYPE { TokenPrimary = 1, TokenImpersonation };

enum SECURITY_IMPERSONATION_LEVEL {
  SecurityAnonymous,
  SecurityIdentification,
  SecurityImpersonation,
  SecurityDelegation,
};

enum TOKEN_INFORMATION_CLASS {
  TokenUser = 1,
  TokenGroups,
  TokenPrivileges,
  TokenOwner,
  TokenPrimaryGroup,
  TokenDefaultDacl,
  TokenSource,
  TokenType,
  TokenImpersonationLevel,
  TokenStatistics,
  TokenRestrictedSids,
  TokenSessionId,
  TokenGroupsAndPrivileges,
  TokenSessionReference,
  TokenSandBoxInert,
  TokenAuditPolicy,
  TokenOrigin,
  TokenElevationType,
  TokenLinkedToken,
  TokenElevation,
};

BOOL AllocateAndInitializeSid(PSID_IDENTIFIER_AUTHORITY authority, BYTE subAuthorityCount,
                              DWORD sub0, DWORD sub1, DWORD sub2, DWORD sub3, DWORD sub4,
                              DWORD sub5, DWORD sub6, DWORD sub7, PSID* sid);
// NULL on success; the SID itself when it did not come from AllocateAndInitializeSid.
PVOID FreeSid(PSID sid);
BOOL EqualSid(PSID first, PSID second);
BOOL IsValidSid(PSID sid);
DWORD GetLengthSid(PSID sid);

// Only for the current process (GetCurrentProcess()). The token is a primary token.
BOOL OpenProcessToken(HANDLE process, DWORD desiredAccess, PHANDLE token);
// No thread impersonates here: ERROR_NO_TOKEN.
BOOL OpenThreadToken(HANDLE thread, DWORD desiredAccess, BOOL openAsSelf, PHANDLE token);
// An impersonation token of the same user and groups.
BOOL DuplicateToken(HANDLE existing, SECURITY_IMPERSONATION_LEVEL level, PHANDLE duplicate);
// TokenUser, TokenGroups, TokenType, TokenElevationType and TokenElevation. A buffer that is
// too small (or none) gives FALSE, ERROR_INSUFFICIENT_BUFFER and the size needed.
BOOL GetTokenInformation(HANDLE token, TOKEN_INFORMATION_CLASS infoClass, LPVOID info,
                         DWORD infoLength, PDWORD returnLength);
// token NULL: the calling thread's (the process's) token. Otherwise an impersonation token
// (DuplicateToken); a primary token gives ERROR_NO_IMPERSONATION_TOKEN. A deny-only group
// does not make its holder a member.
BOOL CheckTokenMembership(HANDLE token, PSID sid, PBOOL isMember);

// size in characters, with the null: on success what was copied, when too small (FALSE,
// ERROR_INSUFFICIENT_BUFFER) what is needed.
BOOL GetUserNameA(LPSTR buffer, LPDWORD size);
#define GetUserName GetUserNameA
// size: on success the length without the null; too small: ERROR_BUFFER_OVERFLOW and the
// size needed with the null.
BOOL GetComputerNameA(LPSTR buffer, LPDWORD size);
#define GetComputerName GetComputerNameA
#define MAX_COMPUTERNAME_LENGTH 15
#define UNLEN 256
