/*
 * Sets up, clears and copies variants, with VARIANT.vt deciding who owns what: a BSTR is freed or
 * duplicated, an interface is released or AddRef'd, and other carried types are plain bits.
 */
#include "platform/com/Com.h"

namespace {
// The types this platform's variants carry: plain values, a BSTR, an interface.
bool Carried(VARTYPE vt) {
  // Array and reference flags make a value no case matches: VT_ARRAY | VT_BSTR is 0x2008.
  switch (vt) {
    case VT_EMPTY: case VT_NULL: case VT_I2: case VT_I4: case VT_R4: case VT_R8:
    case VT_BSTR: case VT_BOOL: case VT_UNKNOWN: case VT_I1: case VT_UI1: case VT_UI2:
    case VT_UI4: case VT_I8: case VT_UI8: case VT_INT: case VT_UINT:
      return true;
    default:
      return false;
  }
}
}  // namespace

void VariantInit(VARIANT* pvarg) {
  if (!pvarg) return;
  pvarg->vt = VT_EMPTY;
  pvarg->wReserved1 = pvarg->wReserved2 = pvarg->wReserved3 = 0;
  pvarg->ullVal = 0;
}

HRESULT VariantClear(VARIANT* pvarg) {
  if (!pvarg) return E_INVALIDARG;
  if (!Carried(pvarg->vt)) return DISP_E_BADVARTYPE;
  if (pvarg->vt == VT_BSTR) SysFreeString(pvarg->bstrVal);
  if (pvarg->vt == VT_UNKNOWN && pvarg->punkVal) pvarg->punkVal->Release();
  VariantInit(pvarg);
  return S_OK;
}

HRESULT VariantCopy(VARIANT* pvargDest, const VARIANT* pvargSrc) {
  if (!pvargDest || !pvargSrc) return E_INVALIDARG;
  if (!Carried(pvargSrc->vt)) return DISP_E_BADVARTYPE;
  // Clearing the destination would destroy the source if both were the same variant.
  if (pvargDest == pvargSrc) return S_OK;
  HRESULT hr = VariantClear(pvargDest);
  if (FAILED(hr)) return hr;
  VARIANT copy = *pvargSrc;
  if (copy.vt == VT_BSTR && copy.bstrVal) {
    copy.bstrVal = SysAllocStringLen(pvargSrc->bstrVal, SysStringLen(pvargSrc->bstrVal));
    // The destination was already cleared, so it stays VT_EMPTY here.
    if (!copy.bstrVal) return E_OUTOFMEMORY;
  }
  if (copy.vt == VT_UNKNOWN && copy.punkVal) copy.punkVal->AddRef();
  *pvargDest = copy;
  return S_OK;
}
