// Where the framework hands device contexts to handlers: the GDI wrapper classes' temporary
// CDC objects once they exist in this build, else NULL (handlers must then not paint).
#include "platform/mfc/MessageCrackers.h"

#if SKYLET_MFC_HAS_MFCGDI
#include "platform/mfcgdi/CDC.h"
CDC* AfxDCFromHandle(HDC hDC) { return hDC != nullptr ? CDC::FromHandle(hDC) : nullptr; }
#else
CDC* AfxDCFromHandle(HDC) { return nullptr; }
#endif
