/*
 * Implements the event and mutex calls on top of shared kernel objects, which callers reach
 * through handles. A named call makes the name canonical, lets findOrCreate return the live object
 * or run a factory, and checks the object's type before giving out a handle. Mutex factories also
 * acquire a MachineNameLock, through which a name held by another process is noticed. Results go
 * out through the last error as well as the return value, so its final SetLastError comes after
 * the other calls.
 */
#include "platform/kernel/Sync.h"

#include <cerrno>
#include <string>

#include "platform/kernel/EventObject.h"
#include "platform/kernel/MachineNameLock.h"
#include "platform/kernel/MutexObject.h"
#include "platform/kernel/NamedObjects.h"
#include "platform/kernel/Thread.h"

namespace {

using plat::KernelObject;
using plat::NamedObjects;

// Unlisted values become ERROR_GEN_FAILURE. ENOENT means a missing path here, since
// makeMachineMutex handles a missing name itself.
DWORD errorFromErrno(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
      return ERROR_ACCESS_DENIED;
    case ENOENT:
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    case EMFILE:
    case ENFILE:
      return ERROR_TOO_MANY_OPEN_FILES;
    default:
      return ERROR_GEN_FAILURE;
  }
}

// A named object of type T: the live one of that name (ERROR_ALREADY_EXISTS), a new one, or
// NULL with ERROR_INVALID_HANDLE when the name belongs to an object of another type.
template <class T>
HANDLE createNamed(LPCSTR rawName, const std::function<std::shared_ptr<KernelObject>()>& make,
                   bool& existed) {
  std::string name;
  if (!NamedObjects::canonical(rawName, name)) return nullptr;
  DWORD makeError = ERROR_SUCCESS;
  auto object = NamedObjects::get().findOrCreate(name, existed, [&]() {
    auto made = make();
    // Kept in a local so that nothing findOrCreate does after the factory can replace the
    // factory's error.
    if (!made) makeError = GetLastError();
    return made;
  });
  if (!object) {
    SetLastError(makeError);
    return nullptr;
  }
  // Events and mutexes share one set of names, so the object found may be of the other type.
  if (!std::dynamic_pointer_cast<T>(object)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  HANDLE h = plat::NewHandle(object);
  SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return h;
}

std::shared_ptr<plat::MutexObject> makeMachineMutex(const std::string& name,
                                                    plat::MachineNameLock::Open mode,
                                                    bool& existedElsewhere) {
  auto result = plat::MachineNameLock::acquire(name, mode);
  if (!result.lock) {
    // Only when opening an existing name does ENOENT mean that the name isn't there; when
    // creating, it points to a problem with the path.
    SetLastError(result.error == ENOENT && mode == plat::MachineNameLock::Open::OpenExisting
                     ? ERROR_FILE_NOT_FOUND
                     : errorFromErrno(result.error));
    return nullptr;
  }
  existedElsewhere = result.existed;
  return std::make_shared<plat::MutexObject>(std::move(result.lock));
}

}  // namespace

HANDLE CreateEventA(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCSTR name) {
  auto make = [&]() -> std::shared_ptr<KernelObject> {
    return std::make_shared<plat::EventObject>(manualReset != FALSE, initialState != FALSE);
  };
  // A null or empty name makes an unnamed event, which never enters the shared names.
  if (!name || !*name) {
    HANDLE h = plat::NewHandle(make());
    SetLastError(ERROR_SUCCESS);
    return h;
  }
  bool existed = false;
  // manualReset and initialState are used only inside make, so they have no effect on an event
  // that already exists.
  return createNamed<plat::EventObject>(name, make, existed);
}

HANDLE OpenEventA(DWORD, BOOL, LPCSTR rawName) {
  std::string name;
  if (!rawName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (!NamedObjects::canonical(rawName, name)) return nullptr;
  bool existed = false;
  // A factory that makes nothing turns findOrCreate into a plain lookup.
  auto object = NamedObjects::get().findOrCreate(name, existed, [] { return nullptr; });
  if (!object) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  if (!std::dynamic_pointer_cast<plat::EventObject>(object)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return plat::NewHandle(object);
}

BOOL SetEvent(HANDLE event) {
  auto object = plat::LookupHandleAs<plat::EventObject>(event);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  object->set();
  return TRUE;
}

BOOL ResetEvent(HANDLE event) {
  auto object = plat::LookupHandleAs<plat::EventObject>(event);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  object->reset();
  return TRUE;
}

HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES, BOOL initialOwner, LPCSTR rawName) {
  DWORD tid = GetCurrentThreadId();
  if (!rawName || !*rawName) {
    auto mutex = std::make_shared<plat::MutexObject>();
    // Taken before the handle exists, so no other thread can get the mutex first.
    if (initialOwner) mutex->takeInitialOwnership(tid);
    HANDLE h = plat::NewHandle(mutex);
    SetLastError(ERROR_SUCCESS);
    return h;
  }
  bool elsewhere = false;
  std::string name;
  // The factory needs the canonical name for the machine-wide lock; createNamed works it out again
  // from rawName.
  if (!NamedObjects::canonical(rawName, name)) return nullptr;
  bool existed = false;
  HANDLE h = createNamed<plat::MutexObject>(
      rawName,
      [&]() -> std::shared_ptr<KernelObject> {
        return makeMachineMutex(name, plat::MachineNameLock::Open::CreateOrOpen, elsewhere);
      },
      existed);
  if (!h) return nullptr;
  // An existing mutex is opened as it is; bInitialOwner only applies to a new one.
  if (!existed && !elsewhere && initialOwner) {
    plat::LookupHandleAs<plat::MutexObject>(h)->takeInitialOwnership(tid);
  }
  // Set again because createNamed knows only this process's objects: a mutex new here but held
  // elsewhere must still report ERROR_ALREADY_EXISTS.
  SetLastError(existed || elsewhere ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return h;
}

HANDLE OpenMutexA(DWORD, BOOL, LPCSTR rawName) {
  std::string name;
  if (!rawName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (!NamedObjects::canonical(rawName, name)) return nullptr;
  bool existed = false;
  DWORD makeError = ERROR_SUCCESS;
  // A name unknown in this process may still exist on the machine, so the factory tries to open
  // its lock and wraps it in a MutexObject of this process.
  auto object = NamedObjects::get().findOrCreate(name, existed, [&]() {
    bool elsewhere = false;
    std::shared_ptr<KernelObject> made =
        makeMachineMutex(name, plat::MachineNameLock::Open::OpenExisting, elsewhere);
    if (!made) makeError = GetLastError();
    return made;
  });
  if (!object) {
    SetLastError(makeError);
    return nullptr;
  }
  if (!std::dynamic_pointer_cast<plat::MutexObject>(object)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return plat::NewHandle(object);
}

BOOL ReleaseMutex(HANDLE mutex) {
  auto object = plat::LookupHandleAs<plat::MutexObject>(mutex);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // Ownership belongs to a thread, so the id must match the one that took the mutex, such as the
  // tid CreateMutexA passes for an initial owner.
  if (!object->release(GetCurrentThreadId())) {
    SetLastError(ERROR_NOT_OWNER);
    return FALSE;
  }
  return TRUE;
}
