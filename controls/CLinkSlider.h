// A slider that keeps a CSmartEdit's number and its thumb in step.
#pragma once

#include <climits>

#include "platform/Platform.h"

class CSmartEdit;

class CLinkSlider : public CSliderCtrl {
  DECLARE_DYNAMIC(CLinkSlider)

 public:
  CLinkSlider() = default;
  ~CLinkSlider() override = default;

  void LinkEdit(CSmartEdit* edit);
  void SetRangeValues(int minimum, int maximum);
  void SetPosFromValue(int value);
  CSmartEdit* GetLinkedEdit() const { return m_pEdit; }
  int GetLastPos() const { return m_nLastPos; }

  // The reflected scroll notification.
  void HScroll(UINT code, UINT pos);

 protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

 private:
  CSmartEdit* m_pEdit = nullptr;
  int m_nMin = 0;
  int m_nMax = 0;
  int m_nLastPos = INT_MAX;
  BYTE m_bReversed = 0;
};
