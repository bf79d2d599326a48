/*
 * Holds certificate descriptions as plain structures whose hash blocks must be freed by hand.
 * AppendStore hands each block to the array, while Select makes a separate copy, so list and
 * selection can be released independently.
 */
#include "profiles/certs/CertDescList.h"

#include <cstring>

// The hash pointer must be null before the first Select or the destructor frees it.
CertDescList::CertDescList() { std::memset(&m_SelectedDesc, 0, sizeof m_SelectedDesc); }

CertDescList::~CertDescList() {
  FreeCertList(-1);
  FreeCertDesc(&m_SelectedDesc);
}

void CertDescList::FreeCertList(int keepIndex) {
  for (INT_PTR i = 0; i < m_arrCertDesc.GetSize(); ++i) {
    // The block at keepIndex stays allocated although its row goes too, so its pointer must be
    // held elsewhere.
    if (i != keepIndex) FreeCertDesc(&m_arrCertDesc.ElementAt(i));
  }
  m_arrCertDesc.RemoveAll();
}

void CertDescList::AppendStore(HCERTSTORE store, int storeFlag) {
  if (store == NULL) return;
  PCCERT_CONTEXT context = NULL;
  // Each call frees the context passed in, so skipping a certificate needs no release of its own.
  while ((context = CertEnumCertificatesInStore(store, context)) != NULL) {
    CertDesc desc;
    FillCertDesc(&desc, context, storeFlag);
    if (desc.IssuedTo[0] == '\0') {
      FreeCertDesc(&desc);
      continue;
    }
    // The array takes a bitwise copy with the same hash pointer, so desc must not be freed here.
    m_arrCertDesc.Add(desc);
  }
  CertCloseStore(store, 0);
}

void CertDescList::Select(const CertDesc* from) {
  // The old selection goes first, so from must not point to it.
  FreeCertDesc(&m_SelectedDesc);
  std::memset(&m_SelectedDesc, 0, sizeof m_SelectedDesc);
  if (from != NULL) CopyCertDesc(&m_SelectedDesc, *from);
}

BOOL CertDescList::SelectByHash(const BYTE* hash, DWORD length) {
  for (INT_PTR i = 0; i < m_arrCertDesc.GetSize(); ++i) {
    const CertDesc& desc = m_arrCertDesc.ElementAt(i);
    if (length > 0 && desc.Hash != NULL && desc.HashLength == length && std::memcmp(desc.Hash, hash, length) == 0) {
      Select(&desc);
      return TRUE;
    }
  }
  Select(NULL);
  return FALSE;
}
