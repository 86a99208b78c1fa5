// Google Benchmark's main, ending with the Qt application that the painting
// benchmarks made.
#include <benchmark/benchmark.h>

#include "gui_application.h"

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  ReleaseApplication();
  return 0;
}
