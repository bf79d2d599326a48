// The framework's array of pointers.
#pragma once

#include "platform/afxcore/CArray.h"

class CPtrArray : public CArray<void*, void*> {};
