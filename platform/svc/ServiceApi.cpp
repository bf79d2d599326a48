/*
 * Answers the service control calls from sim::Services, using kernel handles for the manager and
 * for each opened service. Opening checks the requested rights against the token from
 * sim::OsFacts, then stores the service's name and access in a ServiceObject. Later calls look
 * that object up by handle and test the stored rights, not the token. Callers open the manager
 * first, since OpenServiceA refuses other handles.
 */
#include "platform/svc/WinSvc.h"

#include <memory>
#include <string>

#include "platform/kernel/KernelObject.h"
#include "sim/os/OsFacts.h"
#include "sim/services/Services.h"

namespace plat {
namespace {

constexpr DWORD kManagerReadAccess = SC_MANAGER_CONNECT | SC_MANAGER_ENUMERATE_SERVICE | SC_MANAGER_QUERY_LOCK_STATUS;
constexpr DWORD kServiceReadAccess =
    SERVICE_QUERY_CONFIG | SERVICE_QUERY_STATUS | SERVICE_ENUMERATE_DEPENDENTS | SERVICE_INTERROGATE;
// The generic read right asks for no more than looking.
constexpr DWORD kGenericRead = 0x80000000u;
constexpr DWORD kSynchronize = 0x00100000u;

// Carries no data: its type alone is what marks a handle as the manager's for LookupHandleAs.
class ServiceManagerObject : public KernelObject {};

class ServiceObject : public KernelObject {
 public:
  ServiceObject(std::string name, DWORD access) : name_(std::move(name)), access_(access) {}
  const std::string& name() const { return name_; }
  bool allows(DWORD right) const { return (access_ & right) == right; }

 private:
  std::string name_;
  DWORD access_;
};

BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

bool FullAdministrator() { return sim::OsFacts::current().token == sim::TokenKind::Administrator; }

// True when a bit remains after the read rights, generic read and synchronize are removed. For a
// service, SERVICE_QUERY_STATUS | SERVICE_STOP (0x24) leaves 0x20 and so needs the full
// administrator token; 0x04 alone leaves 0.
bool AsksToChange(DWORD access, DWORD readRights) {
  return (access & ~(readRights | kGenericRead | kSynchronize)) != 0;
}

}  // namespace
}  // namespace plat

using namespace plat;

SC_HANDLE OpenSCManagerA(LPCSTR machine, LPCSTR, DWORD desiredAccess) {
  if (machine != NULL && machine[0] != 0) {
    SetLastError(ERROR_ACCESS_DENIED);  // no remote machines here
    return NULL;
  }
  if (AsksToChange(desiredAccess, kManagerReadAccess) && !FullAdministrator()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return NULL;
  }
  SetLastError(ERROR_SUCCESS);
  return NewHandle(std::make_shared<ServiceManagerObject>());
}

SC_HANDLE OpenServiceA(SC_HANDLE manager, LPCSTR serviceName, DWORD desiredAccess) {
  if (!LookupHandleAs<ServiceManagerObject>(manager)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return NULL;
  }
  if (serviceName == NULL) {
    SetLastError(ERROR_INVALID_ADDRESS);
    return NULL;
  }
  // Existence is checked before rights, so a standard user asking to stop an unknown service gets
  // ERROR_SERVICE_DOES_NOT_EXIST, not ERROR_ACCESS_DENIED.
  const auto facts = sim::Services::get().find(serviceName);
  if (!facts) {
    SetLastError(ERROR_SERVICE_DOES_NOT_EXIST);
    return NULL;
  }
  if (AsksToChange(desiredAccess, kServiceReadAccess) && !FullAdministrator()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return NULL;
  }
  // SERVICE_ALL_ACCESS is stored as all ones, so allows() then says yes to any right; other
  // requests are kept bit for bit.
  const DWORD access = desiredAccess == SERVICE_ALL_ACCESS ? 0xFFFFFFFFu : desiredAccess;
  SetLastError(ERROR_SUCCESS);
  return NewHandle(std::make_shared<ServiceObject>(facts->name, access));
}

BOOL CloseServiceHandle(SC_HANDLE handle) {
  // Only the two kinds of handle made here are passed on to CloseHandle; another kernel object's
  // handle is refused.
  if (!LookupHandleAs<ServiceManagerObject>(handle) && !LookupHandleAs<ServiceObject>(handle)) {
    return Fail(ERROR_INVALID_HANDLE);
  }
  return CloseHandle(handle);
}

namespace {

BOOL FillStatus(const std::string& name, LPSERVICE_STATUS status) {
  // Looked up by name on each call, so a handle opened earlier reports the present state. The
  // caller's structure is left alone when the service is not found.
  const auto facts = sim::Services::get().find(name);
  if (!facts) return Fail(ERROR_SERVICE_DOES_NOT_EXIST);
  *status = {};
  status->dwServiceType = SERVICE_WIN32_SHARE_PROCESS;
  status->dwCurrentState = facts->running ? SERVICE_RUNNING : SERVICE_STOPPED;
  status->dwControlsAccepted = facts->running ? SERVICE_ACCEPT_STOP : 0;
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

}  // namespace

BOOL QueryServiceStatus(SC_HANDLE service, LPSERVICE_STATUS status) {
  auto s = LookupHandleAs<ServiceObject>(service);
  if (!s) return Fail(ERROR_INVALID_HANDLE);
  if (!s->allows(SERVICE_QUERY_STATUS)) return Fail(ERROR_ACCESS_DENIED);
  if (status == NULL) return Fail(ERROR_INVALID_ADDRESS);
  return FillStatus(s->name(), status);
}

BOOL ControlService(SC_HANDLE service, DWORD control, LPSERVICE_STATUS status) {
  auto s = LookupHandleAs<ServiceObject>(service);
  if (!s) return Fail(ERROR_INVALID_HANDLE);
  if (status == NULL) return Fail(ERROR_INVALID_ADDRESS);
  if (control == SERVICE_CONTROL_INTERROGATE) {
    if (!s->allows(SERVICE_INTERROGATE)) return Fail(ERROR_ACCESS_DENIED);
    return FillStatus(s->name(), status);
  }
  if (control != SERVICE_CONTROL_STOP) return Fail(ERROR_INVALID_SERVICE_CONTROL);
  if (!s->allows(SERVICE_STOP)) return Fail(ERROR_ACCESS_DENIED);
  std::uint32_t error = 0;
  if (!sim::Services::get().stop(s->name(), &error)) {
    // A refused stop still hands back the current status. FillStatus sets the last error itself,
    // so Fail must come after it, or the reason for the refusal would be lost.
    FillStatus(s->name(), status);
    return Fail(error);
  }
  return FillStatus(s->name(), status);
}

BOOL StartServiceA(SC_HANDLE service, DWORD, LPCSTR*) {
  auto s = LookupHandleAs<ServiceObject>(service);
  if (!s) return Fail(ERROR_INVALID_HANDLE);
  if (!s->allows(SERVICE_START)) return Fail(ERROR_ACCESS_DENIED);
  std::uint32_t error = 0;
  if (!sim::Services::get().start(s->name(), &error)) return Fail(error);
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

BOOL ChangeServiceConfigA(SC_HANDLE service, DWORD serviceType, DWORD startType, DWORD errorControl,
                          LPCSTR binaryPath, LPCSTR loadOrderGroup, LPDWORD tagId, LPCSTR dependencies,
                          LPCSTR serviceStartName, LPCSTR password, LPCSTR displayName) {
  auto s = LookupHandleAs<ServiceObject>(service);
  if (!s) return Fail(ERROR_INVALID_HANDLE);
  if (!s->allows(SERVICE_CHANGE_CONFIG)) return Fail(ERROR_ACCESS_DENIED);
  // Each argument but startType must hold its no-change value; a non-null text, even an empty one,
  // fails the call before anything is set.
  const bool onlyStartType = serviceType == SERVICE_NO_CHANGE && errorControl == SERVICE_NO_CHANGE &&
                             binaryPath == NULL && loadOrderGroup == NULL && tagId == NULL &&
                             dependencies == NULL && serviceStartName == NULL && password == NULL &&
                             displayName == NULL;
  if (!onlyStartType) return Fail(ERROR_NOT_SUPPORTED);
  // With SERVICE_NO_CHANGE here too, the call succeeds and leaves the service alone. This test
  // must enclose the range check, since 0xFFFFFFFF is above SERVICE_DISABLED (4) and would be
  // rejected.
  if (startType != SERVICE_NO_CHANGE) {
    if (startType > SERVICE_DISABLED) return Fail(ERROR_INVALID_PARAMETER);
    sim::Services::get().setStartType(s->name(), startType);
  }
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}
