// The object behind an HCERTSTORE: one open snapshot of a store folder.
#pragma once

#include <memory>

#include "platform/certstore/StoreContents.h"
#include "platform/kernel/KernelObject.h"

class CertStoreObject : public plat::KernelObject {
 public:
  CertStoreObject(std::shared_ptr<StoreContents> contents, bool readOnly)
      : contents_(std::move(contents)), readOnly_(readOnly) {}
  const std::shared_ptr<StoreContents>& contents() const { return contents_; }
  bool readOnly() const { return readOnly_; }

 private:
  std::shared_ptr<StoreContents> contents_;
  bool readOnly_;
};
