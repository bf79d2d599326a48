// Painting the gallery window full of owner-drawn controls, as a dialog repaint after it is
// uncovered runs it: the whole window invalidated and painted at once, then every button
// drawn again in its own look. Compare one run against another on the same machine.
#include <benchmark/benchmark.h>

#include "platform/gdi/Screenshot.h"
#include "sim/core/Clock.h"
#include "tests/screenshots/gallery/ControlGallery.h"

namespace {

void DrainMessages() {
  MSG msg{};
  while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);
}

void PaintGallery(benchmark::State& state) {
  // Virtual time: the hint window's timers must not fire between iterations.
  sim::Clock::get().setVirtual();
  {
    shots::ControlGallery gallery;
    if (!gallery.Create()) {
      state.SkipWithError("the gallery window cannot be created");
      return;
    }
    gallery.PaintAll();  // the first paint loads the artwork and builds the shade bitmaps
    for (auto _ : state) {
      gallery.PaintAll();
      DrainMessages();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(gallery.Cells().size()));
  }
  DrainMessages();
  AfxDeleteTempObjects();
  AfxDeleteTempGdiObjects();
  sim::Clock::get().setReal();
}
BENCHMARK(PaintGallery)->Unit(benchmark::kMicrosecond);

// The same paint with the composed capture of the window, which a screenshot adds.
void PaintAndCaptureGallery(benchmark::State& state) {
  sim::Clock::get().setVirtual();
  {
    shots::ControlGallery gallery;
    if (!gallery.Create()) {
      state.SkipWithError("the gallery window cannot be created");
      return;
    }
    gallery.PaintAll();
    for (auto _ : state) {
      gallery.PaintAll();
      benchmark::DoNotOptimize(plat::CaptureWindow(gallery.hwnd()));
      DrainMessages();
    }
  }
  DrainMessages();
  AfxDeleteTempObjects();
  AfxDeleteTempGdiObjects();
  sim::Clock::get().setReal();
}
BENCHMARK(PaintAndCaptureGallery)->Unit(benchmark::kMicrosecond);

}  // namespace
