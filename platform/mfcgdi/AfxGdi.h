// The framework's GDI wrapper classes.
#pragma once

#include "platform/mfcgdi/CBitmap.h"
#include "platform/mfcgdi/CBrush.h"
#include "platform/mfcgdi/CClientDC.h"
#include "platform/mfcgdi/CDC.h"
#include "platform/mfcgdi/CFont.h"
#include "platform/mfcgdi/CGdiObject.h"
#include "platform/mfcgdi/CImageList.h"
#include "platform/mfcgdi/CPaintDC.h"
#include "platform/mfcgdi/CPalette.h"
#include "platform/mfcgdi/CPen.h"
#include "platform/mfcgdi/CRgn.h"
#include "platform/mfcgdi/CWindowDC.h"
