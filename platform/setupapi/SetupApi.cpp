/*
 * Implements the SetupDi calls over the simulated machine's devices and registry.
 * SetupDiGetClassDevsA copies the matching devices into a new list and returns its handle;
 * SetupDiEnumDeviceInfo then fills the caller's SP_DEVINFO_DATA, which the property and driver key
 * calls resolve back to a list element. The handle stays usable until SetupDiDestroyDeviceInfoList
 * frees the list. Results are reported through the last error, which is set to ERROR_SUCCESS when
 * a call succeeds.
 */
#include "platform/setupapi/SetupApi.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "platform/kernel/KernelObject.h"
#include "platform/registry/Registry.h"
#include "platform/setupapi/DeviceInfoList.h"
#include "platform/setupapi/GuidText.h"
#include "sim/devices/Devices.h"
#include "sim/registry/RegistryStore.h"

namespace {

constexpr const char* kClassRoot = "SYSTEM\\CurrentControlSet\\Control\\Class";

bool equalNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // toupper is undefined for negative values other than EOF, which a plain char above 127
           // can be, hence the casts.
           return std::toupper(static_cast<unsigned char>(x)) ==
                  std::toupper(static_cast<unsigned char>(y));
         });
}

// Trailing nulls are dropped because equalNoCase compares lengths first: the stored bytes "Net\0"
// must become the three characters "Net" to match.
std::string registryText(const sim::RegistryValue& v) {
  std::string s(v.data.begin(), v.data.end());
  while (!s.empty() && s.back() == '\0') s.pop_back();
  return s;
}

// The setup classes the registry lists under the class root whose "Class" is name.
std::vector<GUID> classGuidsNamed(std::string_view name) {
  std::vector<GUID> out;
  sim::RegistryStore& store = sim::RegistryStore::get();
  for (const std::string& sub : store.subkeys("HKLM", kClassRoot)) {
    auto guid = plat::ParseGuid(sub);
    // Subkeys whose names are not GUIDs are passed over and do not fail the search.
    if (!guid) continue;
    auto value = store.getValue("HKLM", std::string(kClassRoot) + "\\" + sub, "Class");
    if (value && value->type == REG_SZ && equalNoCase(registryText(*value), name)) {
      out.push_back(*guid);
    }
  }
  return out;
}

// The enumerator of a device instance: the first component of its hardware id ("USB").
std::string enumeratorOf(const sim::NetDevice& d) {
  if (d.hardwareIds.empty()) return "ROOT";
  const std::string& id = d.hardwareIds.front();
  // Without a backslash find returns npos, and substr then yields the whole id.
  return id.substr(0, id.find('\\'));
}

// Lets a BOOL function set the last error and return FALSE in one statement.
BOOL fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

struct PropertyValue {
  DWORD type;
  std::vector<BYTE> bytes;
};

PropertyValue textProperty(const std::string& text) {
  PropertyValue p{REG_SZ, {}};
  p.bytes.assign(text.begin(), text.end());
  // The terminating null is part of the value and counts towards the size reported to the caller.
  p.bytes.push_back(0);
  return p;
}

// The property's value, or an empty type (REG_NONE) when the device has none.
PropertyValue propertyOf(const plat::DeviceInfoList::Element& e, DWORD property) {
  const sim::NetDevice& d = e.device;
  switch (property) {
    case SPDRP_HARDWAREID: {
      if (d.hardwareIds.empty()) return {REG_NONE, {}};
      // Each id ends with a null and one more null closes the list: "A" and "BC" become A 0 B C 0
      // 0, six bytes.
      PropertyValue p{REG_MULTI_SZ, {}};
      for (const std::string& id : d.hardwareIds) {
        p.bytes.insert(p.bytes.end(), id.begin(), id.end());
        p.bytes.push_back(0);
      }
      p.bytes.push_back(0);
      return p;
    }
    case SPDRP_FRIENDLYNAME:
      if (!d.friendlyName) return {REG_NONE, {}};
      return textProperty(*d.friendlyName);
    case SPDRP_DEVICEDESC:
      return d.deviceDescription.empty() ? PropertyValue{REG_NONE, {}} : textProperty(d.deviceDescription);
    case SPDRP_LOCATION_INFORMATION:
      return d.location.empty() ? PropertyValue{REG_NONE, {}} : textProperty(d.location);
    case SPDRP_MFG:
      return d.manufacturer.empty() ? PropertyValue{REG_NONE, {}} : textProperty(d.manufacturer);
    case SPDRP_DRIVER:
      return textProperty(d.driverValue());
    case SPDRP_CLASS:
      return textProperty(sim::kNetClassName);
    case SPDRP_CLASSGUID:
      return textProperty(plat::FormatGuid(e.classGuid));
    default:
      return {REG_NONE, {}};
  }
}

}  // namespace

BOOL SetupDiClassGuidsFromNameA(PCSTR ClassName, LPGUID ClassGuidList, DWORD ClassGuidListSize,
                                PDWORD RequiredSize) {
  if (!ClassName || (!ClassGuidList && ClassGuidListSize != 0)) return fail(ERROR_INVALID_PARAMETER);
  std::vector<GUID> guids = classGuidsNamed(ClassName);
  // The count is stored before the capacity check, so a caller can pass a null list with size 0,
  // read the count from the failed call and call again with enough room. When no class matches,
  // that first call already succeeds with 0.
  if (RequiredSize) *RequiredSize = static_cast<DWORD>(guids.size());
  if (guids.size() > ClassGuidListSize) return fail(ERROR_INSUFFICIENT_BUFFER);
  std::copy(guids.begin(), guids.end(), ClassGuidList);
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

HDEVINFO SetupDiGetClassDevsA(const GUID* ClassGuid, PCSTR Enumerator, HWND hwndParent, DWORD Flags) {
  if ((Flags & DIGCF_DEVICEINTERFACE) != 0) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return INVALID_HANDLE_VALUE;
  }
  const bool allClasses = (Flags & DIGCF_ALLCLASSES) != 0;
  if (!allClasses && !ClassGuid) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  auto netGuid = plat::ParseGuid(sim::kNetClassGuid);
  auto list = std::make_unique<plat::DeviceInfoList>();
  // Every device of this machine is a network device.
  if (allClasses || *ClassGuid == *netGuid) {
    std::vector<sim::NetDevice> devices = sim::Devices::get().all();
    for (std::size_t i = 0; i < devices.size(); ++i) {
      const sim::NetDevice& d = devices[i];
      if ((Flags & DIGCF_PRESENT) != 0 && !d.present) continue;
      // A null or empty Enumerator means no filtering.
      if (Enumerator && *Enumerator && !equalNoCase(enumeratorOf(d), Enumerator)) continue;
      // The device number comes from the position in the full device list, not in the filtered
      // one. If the first device is skipped, the second becomes element 0 but still has number 2,
      // so different filters agree on a device's number.
      list->elements.push_back({d, *netGuid, static_cast<DWORD>(i + 1)});
    }
  }
  // Finding no device is still a success: the caller gets an empty list, which it must also
  // destroy.
  SetLastError(ERROR_SUCCESS);
  return plat::DeviceInfoList::add(std::move(list));
}

BOOL SetupDiEnumDeviceInfo(HDEVINFO DeviceInfoSet, DWORD MemberIndex, PSP_DEVINFO_DATA DeviceInfoData) {
  plat::DeviceInfoList* list = plat::DeviceInfoList::lookup(DeviceInfoSet);
  if (!list) return fail(ERROR_INVALID_HANDLE);
  if (!DeviceInfoData || DeviceInfoData->cbSize != sizeof(SP_DEVINFO_DATA)) {
    return fail(ERROR_INVALID_USER_BUFFER);
  }
  // Callers count MemberIndex up from 0 until this error tells them the list is exhausted.
  if (MemberIndex >= list->elements.size()) return fail(ERROR_NO_MORE_ITEMS);
  const plat::DeviceInfoList::Element& e = list->elements[MemberIndex];
  DeviceInfoData->ClassGuid = e.classGuid;
  DeviceInfoData->DevInst = e.devInst;
  // Position plus one, so that 0 can mean data that was never filled in; elementOf relies on this
  // and on DevInst to find the element again.
  DeviceInfoData->Reserved = MemberIndex + 1;
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

BOOL SetupDiGetDeviceRegistryPropertyA(HDEVINFO DeviceInfoSet, PSP_DEVINFO_DATA DeviceInfoData,
                                       DWORD Property, PDWORD PropertyRegDataType,
                                       PBYTE PropertyBuffer, DWORD PropertyBufferSize,
                                       PDWORD RequiredSize) {
  plat::DeviceInfoList* list = plat::DeviceInfoList::lookup(DeviceInfoSet);
  if (!list) return fail(ERROR_INVALID_HANDLE);
  if (!DeviceInfoData || DeviceInfoData->cbSize != sizeof(SP_DEVINFO_DATA)) {
    return fail(ERROR_INVALID_USER_BUFFER);
  }
  const plat::DeviceInfoList::Element* e = list->elementOf(DeviceInfoData);
  if (!e) return fail(ERROR_INVALID_PARAMETER);
  if (Property >= SPDRP_MAXIMUM_PROPERTY) return fail(ERROR_INVALID_REG_PROPERTY);
  if (!PropertyBuffer && PropertyBufferSize != 0) return fail(ERROR_INVALID_USER_BUFFER);

  PropertyValue p = propertyOf(*e, Property);
  // Covers both a property this device lacks and one that propertyOf does not handle; numbers
  // beyond the defined range were refused above with a different error.
  if (p.type == REG_NONE) return fail(ERROR_INVALID_DATA);
  if (PropertyRegDataType) *PropertyRegDataType = p.type;
  // Type and size are stored before the capacity check, so a call with a null buffer and size 0
  // fails with ERROR_INSUFFICIENT_BUFFER but tells the caller how many bytes to allocate.
  if (RequiredSize) *RequiredSize = static_cast<DWORD>(p.bytes.size());
  if (p.bytes.size() > PropertyBufferSize) return fail(ERROR_INSUFFICIENT_BUFFER);
  std::memcpy(PropertyBuffer, p.bytes.data(), p.bytes.size());
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

HKEY SetupDiOpenDevRegKey(HDEVINFO DeviceInfoSet, PSP_DEVINFO_DATA DeviceInfoData, DWORD Scope,
                          DWORD HwProfile, DWORD KeyType, REGSAM samDesired) {
  // Failure is reported as INVALID_HANDLE_VALUE and not as null, so callers must compare against
  // that value.
  HKEY invalid = reinterpret_cast<HKEY>(INVALID_HANDLE_VALUE);
  plat::DeviceInfoList* list = plat::DeviceInfoList::lookup(DeviceInfoSet);
  if (!list) {
    SetLastError(ERROR_INVALID_HANDLE);
    return invalid;
  }
  // elementOf itself rejects null data and a wrong cbSize, so here these give
  // ERROR_INVALID_PARAMETER, where the property call answers ERROR_INVALID_USER_BUFFER.
  const plat::DeviceInfoList::Element* e = list->elementOf(DeviceInfoData);
  if (!e || (Scope != DICS_FLAG_GLOBAL && Scope != DICS_FLAG_CONFIGSPECIFIC)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return invalid;
  }
  if (KeyType != DIREG_DRV) {
    // The device's hardware key is not kept by this machine.
    SetLastError(KeyType == DIREG_DEV ? ERROR_FILE_NOT_FOUND : ERROR_INVALID_FLAGS);
    return invalid;
  }
  HKEY key = nullptr;
  // The registry call returns its status, which is copied to the last error on failure. On success
  // the opened key belongs to the caller, who closes it with RegCloseKey.
  LSTATUS status = RegOpenKeyExA(HKEY_LOCAL_MACHINE, e->device.driverKeyPath().c_str(), 0, samDesired, &key);
  if (status != ERROR_SUCCESS) {
    SetLastError(static_cast<DWORD>(status));
    return invalid;
  }
  SetLastError(ERROR_SUCCESS);
  return key;
}

BOOL SetupDiDestroyDeviceInfoList(HDEVINFO DeviceInfoSet) {
  // A second destroy of the same handle finds no entry and fails here, unless a newer list has
  // been given the same address.
  if (!plat::DeviceInfoList::destroy(DeviceInfoSet)) return fail(ERROR_INVALID_HANDLE);
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}
