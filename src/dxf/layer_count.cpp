/*
 * Counts, for each of 256 layers, how often each colour counter and line-type counter is used,
 * then reduces the counts with CaluMax. Init must size the counters first, and the constructor
 * uses the JWW sizes. Both the JWW and the JWC counting paths go through Count, which drops
 * counter indices that fall outside the arrays but always adds to the group tally. A JWW layer
 * index is group*16 + layer, while a JWC index is the layer itself.
 */
#include "dxf/layer_count.h"

#include <cstddef>

#include "dxf/dxf_colors.h"

namespace jwwkit {
namespace {

// The first index of the largest count above 0, or -1; max gets that count.
int32_t FirstMax(const std::vector<int32_t>& counts, int32_t& max) {
  int32_t index = -1;
  max = 0;
  for (size_t i = 0; i < counts.size(); ++i) {
    // The strict > keeps the first index on ties, and a count of 0 never wins, so an unused layer
    // keeps index -1 and max 0.
    if (counts[i] > max) {
      max = counts[i];
      index = static_cast<int32_t>(i);
    }
  }
  return index;
}

}  // namespace

void TJwLayerCount::Init(int32_t colours, int32_t ltypes) {
  for (TJwLayerCount_Work& w : cn) {
    w.coln = colours;
    w.col.assign(static_cast<size_t>(colours), 0);
    w.colmax = 0;
    w.colman = -1;
    w.ltpn = ltypes;
    w.ltp.assign(static_cast<size_t>(ltypes), 0);
    w.ltpmax = 0;
    w.ltpman = -1;
  }
  gn.fill(0);
  // With gnmaxr at -1, no group is excluded until a caller sets one.
  gnmax = -1;
  gnmaxr = -1;
}

void TJwLayerCount::JWW_Init() {
  Init(265, 49);
}

void TJwLayerCount::JWC_Init() {
  Init(6, 17);
}

// A counter index outside the counters is left out: JwwLtypeToDxf gives rows up
// to 49 while a layer has 49 line-type counters (0..48).
void TJwLayerCount::Count(int32_t layer, int32_t colour_counter, int32_t ltype_counter) {
  TJwLayerCount_Work& w = cn[static_cast<size_t>(layer)];
  if (colour_counter >= 0 && colour_counter < static_cast<int32_t>(w.col.size()))
    ++w.col[static_cast<size_t>(colour_counter)];
  if (ltype_counter >= 0 && ltype_counter < static_cast<int32_t>(w.ltp.size()))
    ++w.ltp[static_cast<size_t>(ltype_counter)];
  // For example, JWW group 3, layer 5 is index 53, which counts in gn[3].
  ++gn[static_cast<size_t>(layer / kGroups)];
}

void TJwLayerCount::JWW_CountUp(int32_t lg, int32_t ly, uint32_t co, int32_t lt) {
  JWW_CountUpIndex(lg, ly, NearestAci(co), lt);
}

void TJwLayerCount::JWW_CountUpIndex(int32_t lg, int32_t ly, int32_t aci, int32_t lt) {
  if (lg < 0 || lg >= kGroups || ly < 0 || ly >= kGroups) return;
  Count(lg * kGroups + ly, aci, lt >= 0 ? JwwLtypeToDxf(lt) : -1);
}

void TJwLayerCount::JWC_CountUp(int32_t ly, int32_t co, int32_t lt) {
  if (ly < 0 || ly >= kLayers) return;
  // JWC colours 1..6 land on counters 0..5, while colour 0 gives -1 and Count leaves it out.
  Count(ly, co - 1, lt >= 0 ? JwcLtypeToDxf(lt) - 1 : -1);
}

void TJwLayerCount::CaluMax() {
  for (TJwLayerCount_Work& w : cn) {
    w.colman = FirstMax(w.col, w.colmax);
    w.ltpman = FirstMax(w.ltp, w.ltpmax);
  }
  gnmax = -1;
  int32_t most = 0;
  for (int32_t g = 0; g < kGroups; ++g) {
    // Ties keep the lower group number.
    if (g != gnmaxr && gn[static_cast<size_t>(g)] > most) {
      most = gn[static_cast<size_t>(g)];
      gnmax = g;
    }
  }
}

}  // namespace jwwkit
