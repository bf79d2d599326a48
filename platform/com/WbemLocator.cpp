/*
 * Turns a namespace path into a services object through a reference-counted locator. ConnectServer
 * first normalises the path, which also tells this machine from another one, then checks service
 * state, credentials and namespace in turn; the first test that fails decides the error.
 * CreateWbemLocator makes the locator and hands it out through QueryInterface.
 */
#include "platform/com/WbemLocator.h"

#include <cwchar>
#include <string>

#include "platform/com/WbemServices.h"
#include "platform/com/WideText.h"
#include "sim/wmi/WmiProvider.h"

namespace plat {

namespace {

enum class Target { Local, Remote };

// The namespace path without the local machine's prefix; Remote for another machine.
std::wstring LocalPath(std::wstring path, Target& target) {
  // Slashes are unified first so that "//./root/wmi" passes the prefix test below.
  for (wchar_t& c : path) {
    if (c == L'/') c = L'\\';
  }
  target = Target::Local;
  if (path.size() < 2 || path[0] != L'\\' || path[1] != L'\\') return path;
  // The search starts past the two leading separators. In "\\.\ROOT\WMI" it finds index 3, so the
  // host is "." and the rest "ROOT\WMI". A bare "\\." gives an empty path, which ConnectServer
  // refuses as an invalid namespace.
  std::size_t end = path.find(L'\\', 2);
  std::wstring host = path.substr(2, end == std::wstring::npos ? std::wstring::npos : end - 2);
  if (host != L"." && !WideNamesEqual(host, L"localhost")) target = Target::Remote;
  return end == std::wstring::npos ? std::wstring() : path.substr(end + 1);
}

// ERROR_SERVICE_DISABLED: the machine's WMI service does not run.
constexpr HRESULT kServiceDisabled = HRESULT_FROM_WIN32(1058L);
// RPC_S_SERVER_UNAVAILABLE: there is no other machine to reach.
constexpr HRESULT kServerUnavailable = HRESULT_FROM_WIN32(1722L);

}  // namespace

HRESULT WbemLocator::QueryInterface(REFIID riid, void** ppvObject) {
  if (!ppvObject) return E_POINTER;
  if (riid == IID_IUnknown || riid == IID_IWbemLocator) {
    *ppvObject = static_cast<IWbemLocator*>(this);
    AddRef();
    return S_OK;
  }
  *ppvObject = nullptr;
  return E_NOINTERFACE;
}

ULONG WbemLocator::AddRef() { return ++refs_; }

ULONG WbemLocator::Release() {
  ULONG left = --refs_;
  if (left == 0) delete this;
  return left;
}

HRESULT WbemLocator::ConnectServer(LPCOLESTR strNetworkResource, LPCOLESTR strUser,
                                   LPCOLESTR strPassword, LPCOLESTR, long, LPCOLESTR,
                                   IWbemContext*, IWbemServices** ppNamespace) {
  if (!ppNamespace || !strNetworkResource) return WBEM_E_INVALID_PARAMETER;
  *ppNamespace = nullptr;
  Target target;
  std::wstring path = LocalPath(strNetworkResource, target);
  if (target == Target::Remote) return kServerUnavailable;
  if (!sim::WmiProvider::get().serviceEnabled()) return kServiceDisabled;
  // WMI refuses credentials on a local connection: the caller already is who it is.
  if ((strUser && *strUser) || (strPassword && *strPassword)) return WBEM_E_LOCAL_CREDENTIALS;
  // The match ignores ASCII case, but the services always get this one spelling, which events then
  // report as __NAMESPACE. The new object's first reference belongs to the caller.
  if (!WideNamesEqual(path, L"ROOT\\WMI")) return WBEM_E_INVALID_NAMESPACE;
  *ppNamespace = new WbemServices(L"ROOT\\WMI");
  return WBEM_S_NO_ERROR;
}

HRESULT CreateWbemLocator(REFIID riid, void** ppv) {
  auto* locator = new WbemLocator();
  HRESULT hr = locator->QueryInterface(riid, ppv);
  // On success QueryInterface took a reference of its own, so this drops only the creator's. If
  // the interface was refused, the count reaches zero and the locator deletes itself.
  locator->Release();
  return hr;
}

}  // namespace plat
