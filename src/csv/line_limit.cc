#include "csv/model_limits.h"

namespace csv2kvn {

// The LineTable's 32000 slots.
extern const int kMaxLines = 32000;

}  // namespace csv2kvn
