// A static drawn as a scrolling bar chart of the recent samples (2-pixel bars, newest first)
// beside a black column of up to ten labels.
#pragma once

#include <vector>

#include "platform/Platform.h"

class CDunelStaticHistogram : public CStatic {
  DECLARE_DYNAMIC(CDunelStaticHistogram)

 public:
  static constexpr int kMaxLabels = 10;

  CDunelStaticHistogram();
  ~CDunelStaticHistogram() override;

  int AddValue(double value);
  void Clear();
  int SetFullScale(double fullScale);
  int SetLabelWidth(int width);
  int SetLabelCount(int count);
  int SetLabelsOnLeft(BOOL onLeft);
  int SetDirection(BOOL newestAtLeft);

  int GetWriteIndex() const { return m_nWriteIndex; }
  int GetRingLength() const { return m_nRingLength; }
  double GetSample(int index) const;

  // Paints into dc over the client rectangle (what WM_PAINT does).
  void PaintHistogram(HDC dc);

  COLORREF m_crBar = RGB(0, 255, 0);
  CString m_strLabels[kMaxLabels];

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void RedrawNow();

  BOOL m_bReady = FALSE;
  int m_nLabelCount = 0;
  int m_nLabelWidth = 0;
  int m_nWriteIndex = 0;
  double m_dFullScale = 1.0;
  std::vector<double> m_ring;
  int m_nRingLength = 0;
  BOOL m_bLabelsLeft = TRUE;
  BOOL m_bErase = FALSE;
  BOOL m_bNewestLeft = TRUE;
};
