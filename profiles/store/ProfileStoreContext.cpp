/*
 * Keeps one program-wide copy of the bound context; before binding, its pointers are null.
 */
#include "profiles/store/ProfileStoreContext.h"

namespace {

ProfileStoreContext& Bound() {
  static ProfileStoreContext context;
  return context;
}

}  // namespace

void BindProfileStore(const ProfileStoreContext& context) { Bound() = context; }

const ProfileStoreContext& BoundProfileStore() { return Bound(); }
