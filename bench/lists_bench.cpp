// Times the two paths whose cost must stay linear in the number of entities:
// reading a JWK symbol of many texts, and building a drawing entity by entity.
//   lists_bench [Google Benchmark options]
#include <benchmark/benchmark.h>

#include <string>

#include "formats/jwk_data.h"
#include "jww/jww_data.h"

namespace {

using namespace jwwkit;

// A symbol of n short texts, in its file form.
std::string JwkOfTexts(int n) {
  TJwkData d;
  d.DataDefaultSet();
  d.AddEntPre();
  for (int i = 0; i < n; ++i) {
    const std::string label = "T" + std::to_string(i);
    d.AddEntMoji({.mn = 1,
                  .px1 = static_cast<double>(i),
                  .px2 = i + 1.0,
                  .ps = UString(label.begin(), label.end())});
  }
  d.AddEntPost();
  std::string bytes;
  d.WriteBytes(bytes);
  return bytes;
}

void JwkReadTexts(benchmark::State& state) {
  const auto n = static_cast<int>(state.range(0));
  const std::string bytes = JwkOfTexts(n);
  for (auto _ : state) {
    TJwkData r;
    if (!r.ReadBytes(bytes) || r.mojiN != n) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(r.EntMoji.data());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(JwkReadTexts)->Arg(80000)->Arg(100000)->Unit(benchmark::kMillisecond);

// AddEntPre, n lines, AddEntPost on a new drawing.
void JwwBuildLines(benchmark::State& state) {
  const auto n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    TJwwData d;
    d.DataDefaultSet();
    d.AddEntPre();
    for (int i = 0; i < n; ++i)
      d.AddEntLine({.co = 1,
                    .tp = 1,
                    .wd = 1,
                    .px1 = static_cast<double>(i),
                    .px2 = static_cast<double>(i),
                    .py2 = 1});
    if (!d.AddEntPost() || d.EntLineN != n) state.SkipWithError("build failed");
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(JwwBuildLines)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
