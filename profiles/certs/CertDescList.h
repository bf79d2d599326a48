// The descriptions of one certificate store as a certificate page holds them, in store
// order, and the page's selected description. The selection is a copy with a hash block of
// its own: a reload of the list frees every hash of the list, never the one the selection
// still holds.
#pragma once

#include "platform/afxcore/CArray.h"
#include "profiles/certs/CertDesc.h"

class CertDescList {
 public:
  CertDescList();
  virtual ~CertDescList();
  CertDescList(const CertDescList&) = delete;
  CertDescList& operator=(const CertDescList&) = delete;

  // Frees the hash of every description but the one at keepIndex (-1 keeps none), then
  // empties the list; the selection is left as it is.
  void FreeCertList(int keepIndex);

  INT_PTR GetCount() const { return m_arrCertDesc.GetSize(); }
  const CertDesc& GetAt(INT_PTR index) const { return m_arrCertDesc.ElementAt(index); }
  // The selected description: all zero (no hash) when nothing is selected.
  const CertDesc& GetSelected() const { return m_SelectedDesc; }
  // A stored profile names its certificate by hash: the selection becomes the description
  // with exactly these hash bytes, or none (all zero) when no description of the list has them.
  BOOL SelectByHash(const BYTE* hash, DWORD length);
  // Appends one description per certificate of an open store, leaving out those without an
  // IssuedTo, and closes the store. A NULL store appends nothing.
  void AppendStore(HCERTSTORE store, int storeFlag);

 protected:
  // The selection becomes a copy of from, or all zero for NULL.
  void Select(const CertDesc* from);
  // The index of the first description with that hash; -1 when none has it (or no hash).
  INT_PTR IndexOfHash(const BYTE* hash, DWORD length) const;

  CArray<CertDesc, const CertDesc&> m_arrCertDesc;
  CertDesc m_SelectedDesc;
};
