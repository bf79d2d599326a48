// The kernel object behind a token handle: a snapshot of the user and groups the scenario
// gives the process when the token is opened.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/kernel/KernelObject.h"
#include "platform/kernel/Security.h"
#include "platform/kernel/SidBytes.h"
#include "sim/os/OsFacts.h"

namespace plat {

class TokenObject : public KernelObject {
 public:
  struct Group {
    SidBytes sid;
    DWORD attributes;
  };

  TokenObject(const sim::OsFacts& os, TOKEN_TYPE type, DWORD access);

  TOKEN_TYPE type() const { return type_; }
  DWORD access() const { return access_; }
  sim::TokenKind kind() const { return kind_; }
  const SidBytes& user() const { return user_; }
  const std::vector<Group>& groups() const { return groups_; }
  std::shared_ptr<TokenObject> duplicate(TOKEN_TYPE type, DWORD access) const {
    auto copy = std::make_shared<TokenObject>(*this);
    copy->type_ = type;
    copy->access_ = access;
    return copy;
  }
  // Enabled and not for deny only.
  bool isMember(const SidBytes& sid) const;

  // The groups of a token of this kind on a system of this major version (a data table).
  static std::vector<Group> groupsFor(sim::TokenKind kind, DWORD major);
  // The SID of the signed-in user (the same on every run).
  static SidBytes userSid();

 private:
  TOKEN_TYPE type_;
  DWORD access_;
  sim::TokenKind kind_;
  SidBytes user_;
  std::vector<Group> groups_;
};

}  // namespace plat
