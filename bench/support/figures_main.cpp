// SPDX-License-Identifier: GPL-2.0-or-later
// The main of every Google Benchmark program in bench/: runs the benchmarks
// and prints each result as one `name: value unit` line, the benchmark's
// name being the figure's name. User counters print as figures of their own.
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

class FigureReporter : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context&) override { return true; }

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const std::string name = run.benchmark_name();
      std::printf("%s: %.3g %s\n", name.c_str(), run.GetAdjustedRealTime(),
                  benchmark::GetTimeUnitString(run.time_unit));
      for (const auto& [counter, value] : run.counters) {
        std::printf("%s: %.3g\n", counter.c_str(), double(value));
      }
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  FigureReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
