/*
 * Answers three queries on a loaded drawing by passing its own group and layer tables, the whole
 * drawing, or its nZumen to shared helpers.
 */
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

}  // namespace jwwkit
