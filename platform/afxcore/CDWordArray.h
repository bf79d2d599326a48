// The framework's array of DWORD values.
#pragma once

#include "platform/afxcore/CArray.h"

class CDWordArray : public CArray<DWORD, DWORD> {};
