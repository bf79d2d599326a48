// What the certificate pages show of one certificate, and the SHA-1 hash that identifies it
// once a profile is saved.
#pragma once

#include "platform/base/WinTypes.h"
#include "platform/certstore/CertStore.h"

inline constexpr int kCertDescTextSize = 256;

struct CertDesc {
  char IssuedTo[kCertDescTextSize];        // the subject's friendly display name
  char IssuedBy[kCertDescTextSize];        // the issuer's friendly display name
  char ExpirationDate[kCertDescTextSize];  // NotAfter as the user's short date
  char FriendlyName[kCertDescTextSize];    // the friendly-name property; empty when none
  DWORD HashLength;                        // bytes in Hash (20 for SHA-1)
  BYTE* Hash;                              // the SHA-1 hash property; owned by the description
};

// Fills a description from a certificate. A certificate whose hash or friendly name cannot be
// read comes back with IssuedTo empty, which the callers take as "leave it out". The store
// flag (1 for a store other than "MY") is accepted and not kept.
void FillCertDesc(CertDesc* desc, PCCERT_CONTEXT context, int storeFlag);
// Frees the hash when there is one.
void FreeCertDesc(CertDesc* desc);
// Makes to a copy of from with a hash block of its own (to's old hash is freed first), so the
// copy outlives the list it was taken from. A hash that cannot be copied leaves none.
void CopyCertDesc(CertDesc* to, const CertDesc& from);
