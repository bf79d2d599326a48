// The framework's value classes: strings, collections and geometry.
#pragma once

#include "platform/afxcore/CArray.h"
#include "platform/afxcore/CByteArray.h"
#include "platform/afxcore/CDWordArray.h"
#include "platform/afxcore/CMap.h"
#include "platform/afxcore/CPoint.h"
#include "platform/afxcore/CPtrArray.h"
#include "platform/afxcore/CRect.h"
#include "platform/afxcore/CSize.h"
#include "platform/afxcore/CString.h"
#include "platform/afxcore/CStringArray.h"
#include "platform/afxcore/CUIntArray.h"
#include "platform/afxcore/CWordArray.h"
#include "platform/afxcore/Position.h"
