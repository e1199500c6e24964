#include "attributes/gra_attribute.h"
#include "jww/extents.h"
#include "jww/jww_data.h"

namespace jwwkit {

void TJwwData::SetGAttLayer(TgraAttribute& att) const {
  SetLayerAttributes(att, EntLgrp, EntLay);
}

ZahyoBox TJwwData::GetMinMaxZahyo(ZahyoBox start) const {
  MeasureExtents(*this, start);
  return start;
}

void TJwwData::GetPaperSize(double& px, double& py) const {
  PaperSizeOfZumen(Enthd.nZumen, px, py);
}

void TJwwData::GetFontNames() {
  FontNames = CollectFontNames(*this);
  FontNameN = static_cast<int32_t>(FontNames.size());
}

int32_t TJwwData::GetFontNamesIndex(const UString& s) const {
  return FontNameIndex(FontNames, FontNameN, s);
}

void TJwwData::MoveEntALL(double dx, double dy) {
  MoveEntities(*this, dx, dy);
}

void TJwwData::ScaleEntALL(double cx, double cy, double sc) {
  ScaleEntities(*this, cx, cy, sc);
}

}  // namespace jwwkit
