// CreateTransaction, CommitTransaction, RollbackTransaction.
#include "platform/registry/Transaction.h"

#include "platform/kernel/Time.h"
#include "platform/registry/RegistryTransactionObject.h"

namespace plat::registry {

// The caller must hold mutex_. No timer runs here: a transaction past its deadline stays Active
// until this is next called, and then its changes are discarded before the state is reported. A
// deadline_ of 0 means no time limit.
RegistryTransactionObject::State RegistryTransactionObject::stateLocked() {
  if (state_ == State::Active && deadline_ != 0 && GetTickCount64() >= deadline_) {
    changes_.discard();
    state_ = State::RolledBack;
  }
  return state_;
}

// Not a plain read: asking for the state can itself roll back an expired transaction.
RegistryTransactionObject::State RegistryTransactionObject::state() {
  std::lock_guard lock(mutex_);
  return stateLocked();
}

DWORD RegistryTransactionObject::commit() {
  std::lock_guard lock(mutex_);
  // Asking stateLocked() rather than reading state_ makes a commit that comes after the deadline
  // fail as already aborted.
  switch (stateLocked()) {
    case State::Committed: return ERROR_TRANSACTION_ALREADY_COMMITTED;
    case State::RolledBack: return ERROR_TRANSACTION_ALREADY_ABORTED;
    case State::Active: break;
  }
  if (!changes_.commit()) {
    // A failed write ends the transaction, so a second commit() reports
    // ERROR_TRANSACTION_ALREADY_ABORTED and does not try again.
    state_ = State::RolledBack;
    return ERROR_CANTWRITE;
  }
  state_ = State::Committed;
  return ERROR_SUCCESS;
}

DWORD RegistryTransactionObject::rollback() {
  std::lock_guard lock(mutex_);
  switch (stateLocked()) {
    case State::Committed: return ERROR_TRANSACTION_ALREADY_COMMITTED;
    case State::RolledBack: return ERROR_TRANSACTION_ALREADY_ABORTED;
    case State::Active: break;
  }
  changes_.discard();
  state_ = State::RolledBack;
  return ERROR_SUCCESS;
}

namespace {
// Turns the error code returned by step into the BOOL and last-error convention of the public
// calls.
BOOL finish(HANDLE transaction, DWORD (RegistryTransactionObject::*step)()) {
  auto object = LookupHandleAs<RegistryTransactionObject>(transaction);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  const DWORD error = ((*object).*step)();
  if (error != ERROR_SUCCESS) {
    SetLastError(error);
    return FALSE;
  }
  return TRUE;
}
}  // namespace

}  // namespace plat::registry

HANDLE CreateTransaction(LPSECURITY_ATTRIBUTES, LPGUID unitOfWork, DWORD createOptions,
                         DWORD isolationLevel, DWORD isolationFlags, DWORD timeout, LPWSTR) {
  if (unitOfWork || isolationLevel || isolationFlags || (createOptions & ~TRANSACTION_DO_NOT_PROMOTE)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  // With a tick count of 10000 and a timeout of 5000 the deadline is 15000, and a call at tick
  // 15000 already finds it expired.
  const ULONGLONG deadline = timeout ? GetTickCount64() + timeout : 0;
  return plat::NewHandle(std::make_shared<plat::registry::RegistryTransactionObject>(deadline));
}

BOOL CommitTransaction(HANDLE transaction) {
  return plat::registry::finish(transaction, &plat::registry::RegistryTransactionObject::commit);
}

BOOL RollbackTransaction(HANDLE transaction) {
  return plat::registry::finish(transaction, &plat::registry::RegistryTransactionObject::rollback);
}
