// Counts, per layer, which colours and line types its entities use, so that an
// export can give each DXF layer the colour and line type most of its entities
// have (they are then stored "by layer").
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace jwwkit {

struct TJwLayerCount_Work {
  int32_t coln = 0;          // number of colour counters
  std::vector<int32_t> col;  // use count per colour counter
  int32_t colmax = 0;        // the highest colour count (CaluMax)
  int32_t colman = -1;       // its counter index, -1 when nothing was counted
  int32_t ltpn = 0;
  std::vector<int32_t> ltp;
  int32_t ltpmax = 0;
  int32_t ltpman = -1;
};

class TJwLayerCount {
 public:
  static constexpr int32_t kLayers = 256;  // 16 groups of 16 layers
  static constexpr int32_t kGroups = 16;

  TJwLayerCount() { JWW_Init(); }

  // JWW and JWS drawings: counters by DXF colour index (NearestAci) and by
  // exported line-type row (JwwLtypeToDxf).
  void JWW_Init();
  // JWC drawings: counters by the source's colour number (1..6 at counters
  // 0..5) and line-type row minus one (JwcLtypeToDxf(lt) - 1).
  void JWC_Init();

  // An entity on layer ly of group lg with colour co (0xAARRGGBB) and line type
  // lt (JWW number; below 0 for entities without a line type). Layers or groups
  // outside 0..15 are not counted.
  void JWW_CountUp(int32_t lg, int32_t ly, uint32_t co, int32_t lt);
  // The same with the colour's DXF index already known (aci = NearestAci(co)).
  void JWW_CountUpIndex(int32_t lg, int32_t ly, int32_t aci, int32_t lt);
  // An entity on layer ly (0..255) with the JWC colour co and line type lt (lt
  // below 0: none).
  void JWC_CountUp(int32_t ly, int32_t co, int32_t lt);

  // Fills colmax/colman and ltpmax/ltpman of every layer and gnmax, the most
  // used group other than gnmaxr (-1 when none is used). First maximum wins.
  void CaluMax();

  std::array<TJwLayerCount_Work, kLayers> cn;
  std::array<int32_t, kGroups> gn{};  // entities counted per group
  int32_t gnmax = -1;
  int32_t gnmaxr = -1;  // group left out of the gnmax search

 private:
  void Init(int32_t colours, int32_t ltypes);
  void Count(int32_t layer, int32_t colour_counter, int32_t ltype_counter);
};

}  // namespace jwwkit
