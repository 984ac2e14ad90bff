// The summary every benchmark program prints after its table: one line per figure, named
// for what it measures, in one unit of bytes (MB, 10^6 bytes).
//
// The reporter keeps the time and counters of every repetition of every run, so a figure
// is the median over --benchmark_repetitions=N runs (one run without the flag), and a run
// that failed its own checks gives no figure at all rather than a fast one.
#ifndef QUELLSTROM_BENCH_SUMMARY_H_
#define QUELLSTROM_BENCH_SUMMARY_H_

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quellstrom::bench {

class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  SummaryReporter() : ConsoleReporter(OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration) continue;  // the aggregates are recomputed here
      // The name without the options that the table appends (min_time, iterations, ...).
      std::string name = run.run_name.function_name;
      if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
      if (run.error_occurred || run.iterations == 0) {
        failed_.insert(name);
        continue;
      }
      Samples& samples = runs_[name];
      samples.seconds.push_back(run.real_accumulated_time / static_cast<double>(run.iterations));
      for (const auto& [counter, value] : run.counters) {
        samples.counters[counter].push_back(value.value);
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // The median seconds per iteration of the run `name` (the function's name and its
  // arguments, as "BM_Load" or "BM_LongText/long_number/n:131072"), or nothing when it failed in
  // any repetition or did not run.
  std::optional<double> seconds(const std::string& name) const {
    const Samples* samples = find(name);
    if (samples == nullptr) return std::nullopt;
    return median(samples->seconds);
  }
  // The median of the counter `counter` of the run `name`, as `seconds` does.
  std::optional<double> counter(const std::string& name, const std::string& counter) const {
    const Samples* samples = find(name);
    if (samples == nullptr) return std::nullopt;
    const auto found = samples->counters.find(counter);
    if (found == samples->counters.end()) return std::nullopt;
    return median(found->second);
  }

 private:
  struct Samples {
    std::vector<double> seconds;
    std::map<std::string, std::vector<double>> counters;
  };

  const Samples* find(const std::string& name) const {
    if (failed_.count(name) != 0) return nullptr;
    const auto found = runs_.find(name);
    return found == runs_.end() || found->second.seconds.empty() ? nullptr : &found->second;
  }
  static double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  }

  std::map<std::string, Samples> runs_;
  std::set<std::string> failed_;
};  // class SummaryReporter

// A time in the unit that gives it one to three digits before the point, three figures.
inline std::string duration(double seconds) {
  const char* unit = "s";
  double value = seconds;
  if (seconds < 1e-6) {
    value = seconds * 1e9;
    unit = "ns";
  } else if (seconds < 1e-3) {
    value = seconds * 1e6;
    unit = "us";
  } else if (seconds < 1) {
    value = seconds * 1e3;
    unit = "ms";
  }
  char out[32];
  std::snprintf(out, sizeof out,
                value < 10    ? "%.2f %s"
                : value < 100 ? "%.1f %s"
                              : "%.0f %s",
                value, unit);
  return out;
}

// A number to three significant figures, as "%.3g" but never in exponent form.
inline std::string figure(double value) {
  char out[32];
  std::snprintf(out, sizeof out, value < 10 ? "%.2f" : value < 100 ? "%.1f" : "%.0f", value);
  return out;
}

// Prints "what: text", or, when a figure is missing, says that the run gave none.
inline void summaryline(const std::string& what, const std::optional<std::string>& text) {
  std::printf("%s: %s\n", what.c_str(),
              text ? text->c_str() : "no figure (a run failed its check or did not run)");
}

// The heading of the summary, with the unit said once.
inline void summaryheading() {
  std::printf("\nSummary (medians over the repetitions; MB = 10^6 bytes)\n");
}

}  // namespace quellstrom::bench

#endif  // QUELLSTROM_BENCH_SUMMARY_H_
