/*
 * Builds the user and group list of a process token from the scenario's token kind and system
 * version, and answers membership questions from it. The constructor filters a fixed table once
 * through groupsFor; after that isMember only reads the stored list. The table's columns and the
 * column function have to agree on the order of the kinds.
 */
#include "platform/kernel/TokenObject.h"

namespace plat {

namespace {

constexpr BYTE kWorld[6] = {0, 0, 0, 0, 0, 1};
constexpr BYTE kLocal[6] = {0, 0, 0, 0, 0, 2};
constexpr BYTE kNt[6] = {0, 0, 0, 0, 0, 5};
constexpr BYTE kLabel[6] = {0, 0, 0, 0, 0, 16};

constexpr DWORD kOn = SE_GROUP_MANDATORY | SE_GROUP_ENABLED_BY_DEFAULT | SE_GROUP_ENABLED;
constexpr DWORD kLabelOn = SE_GROUP_INTEGRITY | SE_GROUP_INTEGRITY_ENABLED;
constexpr DWORD kAbsent = 0xFFFFFFFFu;

// Attributes by token kind (administrator, standard, deny-only); kAbsent leaves the group out.
struct GroupRow {
  const BYTE (*authority)[6];
  DWORD sub[5];
  BYTE count;
  DWORD attributes[3];
  DWORD sinceMajor;  // integrity labels came with version 6
};

// Groups appear in a token in the order of these rows. The two label rows exclude each other, so a
// token has at most one label.
const GroupRow kGroupRows[] = {
    {&kWorld, {SECURITY_WORLD_RID}, 1, {kOn, kOn, kOn}, 0},
    {&kNt,
     {SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS},
     2,
     {kOn | SE_GROUP_OWNER, kAbsent, SE_GROUP_USE_FOR_DENY_ONLY},
     0},
    {&kNt, {SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_USERS}, 2, {kOn, kOn, kOn}, 0},
    {&kNt, {SECURITY_INTERACTIVE_RID}, 1, {kOn, kOn, kOn}, 0},
    {&kNt, {SECURITY_AUTHENTICATED_USER_RID}, 1, {kOn, kOn, kOn}, 0},
    {&kNt, {SECURITY_THIS_ORGANIZATION_RID}, 1, {kOn, kOn, kOn}, 0},
    {&kNt,
     {SECURITY_LOGON_IDS_RID, 0, 0x0004B2C1},
     3,
     {kOn | SE_GROUP_LOGON_ID, kOn | SE_GROUP_LOGON_ID, kOn | SE_GROUP_LOGON_ID},
     0},
    {&kLocal, {SECURITY_LOCAL_RID}, 1, {kOn, kOn, kOn}, 0},
    {&kLabel, {SECURITY_MANDATORY_HIGH_RID}, 1, {kLabelOn, kAbsent, kAbsent}, 6},
    {&kLabel, {SECURITY_MANDATORY_MEDIUM_RID}, 1, {kAbsent, kLabelOn, kLabelOn}, 6},
};

// The results index GroupRow::attributes. A value outside the enumerators is treated as a standard
// token.
int column(sim::TokenKind kind) {
  switch (kind) {
    case sim::TokenKind::Administrator:
      return 0;
    case sim::TokenKind::Standard:
      return 1;
    case sim::TokenKind::DenyOnly:
      return 2;
  }
  return 1;
}

}  // namespace

std::vector<TokenObject::Group> TokenObject::groupsFor(sim::TokenKind kind, DWORD major) {
  std::vector<Group> groups;
  for (const GroupRow& row : kGroupRows) {
    DWORD attributes = row.attributes[column(kind)];
    // An administrator token on version 6 keeps 9 of the 10 rows, losing only the medium label. A
    // standard one on version 5 keeps 7: the administrators group and the high label are absent
    // for its kind, and the medium label needs version 6.
    if (attributes == kAbsent || major < row.sinceMajor) continue;
    groups.push_back(Group{SidBytes(*row.authority, row.sub, row.count), attributes});
  }
  return groups;
}

SidBytes TokenObject::userSid() {
  return SidBytes(kNt, {SECURITY_NT_NON_UNIQUE, 1004336348u, 1177238915u, 682003330u, 1000u});
}

TokenObject::TokenObject(const sim::OsFacts& os, TOKEN_TYPE type, DWORD access)
    : type_(type),
      access_(access),
      kind_(os.token),
      user_(userSid()),
      groups_(groupsFor(os.token, os.major)) {}

// The user's own SID counts as a member without any attribute test. For groups the first match
// decides, so the administrators group of a deny-only token is in the list yet answers false.
// Integrity labels answer false too, as they carry SE_GROUP_INTEGRITY_ENABLED and not
// SE_GROUP_ENABLED.
bool TokenObject::isMember(const SidBytes& sid) const {
  if (sid == user_) return true;
  for (const Group& g : groups_) {
    if (g.sid == sid) {
      return (g.attributes & SE_GROUP_ENABLED) && !(g.attributes & SE_GROUP_USE_FOR_DENY_ONLY);
    }
  }
  return false;
}

}  // namespace plat
