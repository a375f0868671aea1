// The worker threads the tests hand to the passes that take them: one pool for the whole test
// program, started when first needed, as a conversion starts one for all of its passes.
#pragma once

#include "csv/line_ranges.h"

namespace csv2kvn::testing {

inline LineWorkers& SharedWorkers() {
  static LineWorkers workers;
  return workers;
}

}  // namespace csv2kvn::testing
