// Dialog data exchange (DDX: members <-> controls) and validation (DDV), called from
// DoDataExchange. Bad input shows the framework's prompt and fails the exchange.
#pragma once

#include "platform/afxcore/CString.h"
#include "platform/mfc/CDataExchange.h"

class CWnd;

// The framework's prompts (string-table ids; built-in English texts when the program's table
// has none).
#define AFX_IDP_PARSE_INT 0xF110
#define AFX_IDP_PARSE_REAL 0xF113
#define AFX_IDP_PARSE_INT_RANGE 0xF114
#define AFX_IDP_PARSE_REAL_RANGE 0xF115
#define AFX_IDP_PARSE_STRING_SIZE 0xF116
#define AFX_IDP_PARSE_RADIO_BUTTON 0xF117
#define AFX_IDP_PARSE_BYTE 0xF118
#define AFX_IDP_PARSE_UINT 0xF119

// Subclasses the control with rControl (first call only).
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
void DDX_Text(CDataExchange* pDX, int nIDC, long& value);
void DDX_Text(CDataExchange* pDX, int nIDC, unsigned long& value);
void DDX_Text(CDataExchange* pDX, int nIDC, short& value);
void DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value);
void DDX_Text(CDataExchange* pDX, int nIDC, double& value);
void DDX_Text(CDataExchange* pDX, int nIDC, float& value);

void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// value: index of the checked button in the group that starts at nIDC (WS_GROUP), -1 none.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value);
void DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value);
void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index);
void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value);
void DDX_Slider(CDataExchange* pDX, int nIDC, int& value);

// Loading: limits the last edit or combo box to nChars. Saving: fails when longer.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal);
void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal);
void DDV_MinMaxDWord(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal);
void DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minVal, BYTE maxVal);
void DDV_MinMaxDouble(CDataExchange* pDX, const double& value, double minVal, double maxVal);

// Sets the window's text only when it differs (no flicker, no EN_CHANGE for nothing).
void AfxSetWindowText(HWND hWndCtrl, LPCTSTR lpszNew);
// The framework prompt for one of the AFX_IDP_* ids.
CString AfxPromptText(UINT nIDPrompt);
