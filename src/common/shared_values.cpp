/*
 * Hands out the program's single SharedValues, built on first use.
 */
#include "common/shared_values.h"

namespace jwwkit {

SharedValues& Shared() {
  static SharedValues values;
  return values;
}

}  // namespace jwwkit
