/*
 * Holds the process's one SharedValues in a function-local static. The single attribute table is
 * owned by a unique_ptr, and GraAtt mirrors its raw pointer.
 */
#include "driver/shared_values.h"

#include <memory>

namespace jwwkit {
namespace {

std::unique_ptr<TgraAttribute> g_gra_att;

}  // namespace

SharedValues& Shared() {
  static SharedValues values;
  return values;
}

void ResetJwcDefaults() {
  Shared().JwcDefaults = TJwcDefaults{};
}

TgraAttribute* GraAtt = nullptr;

TgraAttribute* CreateGraAtt() {
  g_gra_att = std::make_unique<TgraAttribute>();
  GraAtt = g_gra_att.get();
  return GraAtt;
}

void FreeGraAtt() {
  GraAtt = nullptr;
  g_gra_att.reset();
}

}  // namespace jwwkit
