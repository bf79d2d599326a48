// Where the framework hands device contexts to handlers: the GDI wrapper classes' temporary
// CDC objects once they exist in this build, else NULL (handlers must then not paint).
#include "platform/mfc/MessageCrackers.h"

#if SKYLET_MFC_HAS_MFCGDI
#include "platform/mfcgdi/CDC.h"
CDC* AfxDCFromHandle(HDC hDC) { return hDC != nullptr ? CDC::FromHandle(hDC) : nullptr; }
// Each WM_CTLCOLOR* brings a device context of its own; its temporary wrapper goes at idle
// time with the window temporaries, or every paint would leave one behind.
void AfxDeleteTempDCs() { AfxDeleteTempGdiObjects(); }
#else
CDC* AfxDCFromHandle(HDC) { return nullptr; }
void AfxDeleteTempDCs() {}
#endif
