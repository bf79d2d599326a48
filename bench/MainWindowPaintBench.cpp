// A full repaint of the main window on the Network page with the survey filled from a scan
// of the default neighbourhood: the window, its frame and every child invalidated and
// painted by the program's own thread, as when the window is uncovered. The round trip to
// the program's thread alone is measured beside it, to be set aside.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/gdi/Gdi.h"

#include "app/CSkylet2007.h"
#include "controller/CHideDlg.h"
#include "mainwnd/CPageSiteSurveyDlg.h"
#include "mainwnd/CSkylet2007Dlg.h"
#include "tests/support/ProgramHarness.h"
#include "tests/support/Scenarios.h"

namespace {

CWinApp* volatile g_application = &theApp;

// One program per process; the benchmarks share it.
std::unique_ptr<testsupport::ProgramHarness> harness;

testsupport::ProgramHarness& Program() {
  if (!harness) {
    harness = std::make_unique<testsupport::ProgramHarness>(testsupport::DefaultScenario());
    harness->Start();
    harness->Advance(6000);  // the first scan is in and the survey shows it
  }
  return *harness;
}

HWND MainWindow() {
  return g_pHideDlg != nullptr && g_pHideDlg->m_pMainDlg != nullptr ? g_pHideDlg->m_pMainDlg->GetSafeHwnd()
                                                                      : nullptr;
}

void BM_MainWindowFullRepaint(benchmark::State& state) {
  testsupport::ProgramHarness& h = Program();
  const HWND main = MainWindow();
  CPageSiteSurveyDlg* survey = g_pHideDlg != nullptr ? g_pHideDlg->m_pMainDlg->GetSiteSurveyPage() : nullptr;
  if (main == nullptr || survey == nullptr || !IsWindowVisible(survey->GetSafeHwnd())) {
    state.SkipWithError("the main window does not show the survey");
    return;
  }
  for (auto _ : state) {
    RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    h.Idle();
  }
  state.counters["rows"] = static_cast<double>(survey->Rows().size());
}
BENCHMARK(BM_MainWindowFullRepaint)->Unit(benchmark::kMicrosecond);

// The display's work after a paint: the whole window composed from its surfaces, frame and
// visible children, and turned into the RGBA pixels the display puts.
void BM_MainWindowCompose(benchmark::State& state) {
  Program();
  const HWND main = MainWindow();
  if (main == nullptr) {
    state.SkipWithError("no main window");
    return;
  }
  plat::RgbaImage image;
  for (auto _ : state) {
    if (!plat::ComposeWindow(main, image)) {
      state.SkipWithError("the main window was not composed");
      return;
    }
  }
  state.counters["pixels"] = static_cast<double>(image.width) * image.height;
}
BENCHMARK(BM_MainWindowCompose)->Unit(benchmark::kMicrosecond);

// Nothing to paint: what handing over to the program's thread and waiting for it costs.
void BM_ProgramRoundTrip(benchmark::State& state) {
  testsupport::ProgramHarness& h = Program();
  const HWND main = MainWindow();
  for (auto _ : state) {
    PostMessageA(main, WM_NULL, 0, 0);
    h.Idle();
  }
}
BENCHMARK(BM_ProgramRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (harness) harness->Stop();
  harness.reset();
  return 0;
}
