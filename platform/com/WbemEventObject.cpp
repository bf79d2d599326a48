/*
 * Wraps one event in a reference-counted COM object and answers property reads from it. Get splits
 * on the name: a leading double underscore goes to systemProperty, which derives the value from
 * the event and the namespace, while any other name needs both a definition in the class and a
 * value in the event. Either way the result is built in a local VARIANT and handed over only once
 * its string allocation is known to have worked, so a failed call leaves the caller's outputs
 * untouched.
 */
#include "platform/com/WbemEventObject.h"

#include <type_traits>

#include "platform/com/WideText.h"
#include "sim/wmi/WmiClass.h"

namespace plat {

namespace {

// An instance, in WMI's genus numbering (1 is a class).
constexpr LONG kGenusInstance = 2;

CIMTYPE CimTypeOf(sim::WmiKind kind) {
  switch (kind) {
    case sim::WmiKind::String: return CIM_STRING;
    case sim::WmiKind::Boolean: return CIM_BOOLEAN;
    case sim::WmiKind::SInt32: return CIM_SINT32;
    case sim::WmiKind::UInt32: return CIM_UINT32;
  }
  return CIM_EMPTY;
}

// The explicit length means the view needs no terminator. SysAllocStringLen gives null when memory
// runs out, but a valid zero-length BSTR for empty text, so callers can take VT_BSTR with a null
// bstrVal as failure.
void SetBstr(VARIANT* v, std::wstring_view text) {
  v->vt = VT_BSTR;
  v->bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

void SetI4(VARIANT* v, LONG value) {
  v->vt = VT_I4;
  v->lVal = value;
}

// WMI carries a uint32 in a VT_I4, as its type mapping documents.
void SetValue(VARIANT* v, const sim::WmiValue& value) {
  std::visit(
      [v](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          v->vt = VT_NULL;
        } else if constexpr (std::is_same_v<T, bool>) {
          v->vt = VT_BOOL;
          // VARIANT_TRUE is -1, not 1, so the bool cannot be stored as it is.
          v->boolVal = x ? VARIANT_TRUE : VARIANT_FALSE;
        } else if constexpr (std::is_same_v<T, std::string>) {
          SetBstr(v, WideFromUtf8(x));
        } else {
          // A uint32 above 2147483647 keeps its bits and reads as negative: 4294967295 becomes -1.
          // The CIM type that Get reports tells the caller to read it as unsigned.
          SetI4(v, static_cast<LONG>(x));
        }
      },
      value);
}

}  // namespace

// The count starts at one, so the creator already holds a reference and must Release it once the
// object has been handed on.
WbemEventObject::WbemEventObject(sim::WmiEvent event, std::wstring nameSpace,
                                 std::vector<std::string> selected)
    : event_(std::move(event)), namespace_(std::move(nameSpace)), selected_(std::move(selected)) {}

HRESULT WbemEventObject::QueryInterface(REFIID riid, void** ppvObject) {
  if (!ppvObject) return E_POINTER;
  if (riid == IID_IUnknown || riid == IID_IWbemClassObject) {
    *ppvObject = static_cast<IWbemClassObject*>(this);
    AddRef();
    return S_OK;
  }
  *ppvObject = nullptr;
  return E_NOINTERFACE;
}

ULONG WbemEventObject::AddRef() { return ++refs_; }

ULONG WbemEventObject::Release() {
  // The result is kept in a local because refs_ no longer exists after the delete.
  ULONG left = --refs_;
  if (left == 0) delete this;
  return left;
}

bool WbemEventObject::selected(const std::string& property) const {
  if (selected_.empty()) return true;
  for (const std::string& s : selected_) {
    if (sim::WmiNamesEqual(s, property)) return true;
  }
  return false;
}

HRESULT WbemEventObject::systemProperty(std::wstring_view name, VARIANT* pVal,
                                        CIMTYPE* pType) const {
  VARIANT v;
  VariantInit(&v);
  CIMTYPE type;
  if (WideNamesEqual(name, L"__CLASS")) {
    SetBstr(&v, WideFromUtf8(event_.className));
    type = CIM_STRING;
  } else if (WideNamesEqual(name, L"__NAMESPACE")) {
    SetBstr(&v, namespace_);
    type = CIM_STRING;
  } else if (WideNamesEqual(name, L"__GENUS")) {
    SetI4(&v, kGenusInstance);
    type = CIM_SINT32;
  } else if (WideNamesEqual(name, L"__PROPERTY_COUNT")) {
    // Counts the values the event carries, whatever the query selected.
    SetI4(&v, static_cast<LONG>(event_.properties.size()));
    type = CIM_SINT32;
  } else {
    return WBEM_E_NOT_FOUND;
  }
  if (v.vt == VT_BSTR && !v.bstrVal) return E_OUTOFMEMORY;
  if (pType) *pType = type;
  if (pVal) {
    *pVal = v;
  } else {
    VariantClear(&v);
  }
  return WBEM_S_NO_ERROR;
}

HRESULT WbemEventObject::Get(LPCWSTR wszName, long lFlags, VARIANT* pVal, CIMTYPE* pType,
                             long* plFlavor) {
  if (!wszName || lFlags != 0) return WBEM_E_INVALID_PARAMETER;
  std::wstring_view name(wszName);
  if (name.starts_with(L"__")) {
    HRESULT hr = systemProperty(name, pVal, pType);
    if (SUCCEEDED(hr) && plFlavor) *plFlavor = WBEM_FLAVOR_ORIGIN_SYSTEM;
    return hr;
  }
  const sim::WmiClass* cls = sim::WmiClass::find(event_.className);
  const std::string narrow = Utf8FromWide(name);
  const sim::WmiPropertyDef* def = cls ? cls->property(narrow) : nullptr;
  const sim::WmiValue* value = event_.find(narrow);
  if (!def || !value) return WBEM_E_NOT_FOUND;
  VARIANT v;
  VariantInit(&v);
  // A property left out of the query still succeeds and reports its type and flavor, so the caller
  // can tell it from a name the class lacks, which ended in WBEM_E_NOT_FOUND above.
  SetValue(&v, selected(def->name) ? *value : sim::WmiValue{});
  if (v.vt == VT_BSTR && !v.bstrVal) return E_OUTOFMEMORY;
  if (pType) *pType = CimTypeOf(def->kind);
  if (plFlavor) *plFlavor = WBEM_FLAVOR_ORIGIN_PROPAGATED;
  // The struct copy passes ownership of any string to the caller. It overwrites *pVal without
  // clearing it, so that VARIANT must not hold a value that still needs freeing. With no pVal, the
  // string is freed here.
  if (pVal) {
    *pVal = v;
  } else {
    VariantClear(&v);
  }
  return WBEM_S_NO_ERROR;
}

}  // namespace plat
