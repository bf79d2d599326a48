// The framework's array of WORD values.
#pragma once

#include "platform/afxcore/CArray.h"

class CWordArray : public CArray<WORD, WORD> {};
