// CPaintDC, CClientDC and CWindowDC.
#include "platform/mfc/CWnd.h"
#include "platform/mfcgdi/CClientDC.h"
#include "platform/mfcgdi/CPaintDC.h"
#include "platform/mfcgdi/CWindowDC.h"

// The window handle is kept because the destructor must name the same window to EndPaint.
CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) {
  Attach(::BeginPaint(m_hWnd, &m_ps));
}

// EndPaint needs the PAINTSTRUCT that BeginPaint filled, so m_ps must stay intact until here.
CPaintDC::~CPaintDC() {
  ::EndPaint(m_hWnd, &m_ps);
  Detach();
}

CClientDC::CClientDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) { Attach(::GetDC(m_hWnd)); }

// Detach both empties the wrapper and supplies the handle to release.
CClientDC::~CClientDC() { ::ReleaseDC(m_hWnd, Detach()); }

CWindowDC::CWindowDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) { Attach(::GetWindowDC(m_hWnd)); }

CWindowDC::~CWindowDC() { ::ReleaseDC(m_hWnd, Detach()); }
