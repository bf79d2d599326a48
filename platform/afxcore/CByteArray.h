// The framework's array of bytes.
#pragma once

#include "platform/afxcore/CArray.h"

class CByteArray : public CArray<BYTE, BYTE> {};
