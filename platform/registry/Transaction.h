// Kernel transactions, as far as the registry takes part in them: a transaction is a HANDLE;
// keys opened or created with it (RegOpenKeyTransactedA, RegCreateKeyTransactedA) make their
// changes inside it. The transaction sees its own changes, nobody else does, and at
// CommitTransaction all of them land at once; RollbackTransaction, a timeout, or closing the
// transaction's handle before the commit drops all of them.
//
// Behaviour reproduced:
// - CreateTransaction gives INVALID_HANDLE_VALUE with ERROR_INVALID_PARAMETER for a unit of
//   work or isolation arguments other than zero; Timeout is in milliseconds, 0 for none.
// - A commit or rollback of a transaction that is no longer active fails with
//   ERROR_TRANSACTION_ALREADY_COMMITTED or ERROR_TRANSACTION_ALREADY_ABORTED; a key of such a
//   transaction answers ERROR_TRANSACTION_NOT_ACTIVE to every call but RegCloseKey.
// - A commit that cannot be written rolls the transaction back and fails (ERROR_CANTWRITE).
// Not done: files in transactions, promotion, the transaction's description and other
// attributes, enlistments, deleting keys inside a transaction (ERROR_CALL_NOT_IMPLEMENTED).
//
// The transacted registry calls are declared here beside the transaction calls, so that only
// the code that uses transactions sees them.
#pragma once

#include "platform/base/WinError.h"
#include "platform/base/WinTypes.h"
#include "platform/registry/Registry.h"

#define ERROR_INVALID_TRANSACTION 6700L
#define ERROR_TRANSACTION_NOT_ACTIVE 6701L
#define ERROR_TRANSACTION_ALREADY_ABORTED 6704L
#define ERROR_TRANSACTION_ALREADY_COMMITTED 6705L

#define TRANSACTION_DO_NOT_PROMOTE 0x1u

HANDLE CreateTransaction(LPSECURITY_ATTRIBUTES transactionAttributes, LPGUID unitOfWork,
                         DWORD createOptions, DWORD isolationLevel, DWORD isolationFlags,
                         DWORD timeout, LPWSTR description);
BOOL CommitTransaction(HANDLE transaction);
BOOL RollbackTransaction(HANDLE transaction);

// RegCreateKeyExA and RegOpenKeyExA inside a transaction: the key's reads see the
// transaction's own changes, its writes land at the commit. Keys opened or created under a
// transacted key belong to the same transaction. extendedParameter must be NULL.
LSTATUS RegCreateKeyTransactedA(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR keyClass,
                                DWORD options, REGSAM desired,
                                const SECURITY_ATTRIBUTES* security, PHKEY result,
                                LPDWORD disposition, HANDLE transaction, PVOID extendedParameter);
LSTATUS RegOpenKeyTransactedA(HKEY key, LPCSTR subKey, DWORD options, REGSAM desired,
                              PHKEY result, HANDLE transaction, PVOID extendedParameter);
inline LSTATUS RegCreateKeyTransacted(HKEY k, LPCSTR s, DWORD r0, LPSTR c, DWORD o, REGSAM d,
                                      const SECURITY_ATTRIBUTES* sa, PHKEY r, LPDWORD disp,
                                      HANDLE t, PVOID x) {
  return RegCreateKeyTransactedA(k, s, r0, c, o, d, sa, r, disp, t, x);
}
inline LSTATUS RegOpenKeyTransacted(HKEY k, LPCSTR s, DWORD o, REGSAM d, PHKEY r, HANDLE t, PVOID x) {
  return RegOpenKeyTransactedA(k, s, o, d, r, t, x);
}
