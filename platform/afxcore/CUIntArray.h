// The framework's array of UINT values.
#pragma once

#include "platform/afxcore/CArray.h"

class CUIntArray : public CArray<UINT, UINT> {};
