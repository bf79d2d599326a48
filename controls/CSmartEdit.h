// An edit that accepts only the character classes its host allows (beeping on the others),
// owns a hint window for format errors, and can hold a number range kept in step with a
// linked slider. Pasted text is not filtered.
#pragma once

#include <memory>

#include "controls/CInfoWnd.h"
#include "platform/Platform.h"

class CLinkSlider;

class CSmartEdit : public CEdit {
  DECLARE_DYNAMIC(CSmartEdit)

 public:
  // Accept-mask bits.
  enum : WORD {
    SES_NUMBERS = 0x01,
    SES_LETTERS = 0x02,
    SES_FLOATINGPT = 0x04,
    SES_OTHERCHARS = 0x08,
    SES_SIGNED = 0x10,
    SES_UNDERSCORE = 0x20,
    SES_HEXADECIMAL = 0x40,
    SES_ALL = 0xFFFF,
  };
  static constexpr int kNoValue = static_cast<int>(0x80000000u);
  static constexpr COLORREF kHintColor = 0x8181FF;

  CSmartEdit();
  ~CSmartEdit() override;

  WORD SetAcceptMask(WORD mask);
  WORD GetAcceptMask() const { return m_wAccept; }
  BOOL SubclassWithMask(UINT id, CWnd* parent, WORD mask);
  // The mask bits that accept ch (control characters: every bit).
  static WORD ClassOf(char ch);
  BOOL Accepts(char ch) const { return (ClassOf(ch) & m_wAccept) != 0; }

  void LinkSlider(CWnd* parent, UINT sliderId);
  BOOL SetNumberRange(int minimum, int maximum, int lineSize, int pageSize);
  BOOL SetNumber(int value);
  BOOL SyncSlider(int lineSize, int pageSize);
  BOOL SetValueText(int value);
  CLinkSlider* GetLinkedSlider() const { return m_pSlider; }
  CInfoWnd* GetInfoWnd() const { return m_pInfo.get(); }
  int GetLastValue() const { return m_nLastValue; }

  virtual void OnInvalidChar();

 protected:
  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void OnLeave();

  WORD m_wAccept = SES_ALL;
  std::unique_ptr<CInfoWnd> m_pInfo;
  CLinkSlider* m_pSlider = nullptr;
  std::unique_ptr<CLinkSlider> m_pOwnedSlider;
  int m_nMin = 0;
  int m_nMax = 0;
  int m_nLastValue = kNoValue;
};
