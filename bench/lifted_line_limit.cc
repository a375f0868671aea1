// The benchmark's line limit: files far longer than the model allows, to see how the cost
// grows. Linked only into kvn_bench_batch_lifted.
#include "csv/model_limits.h"

namespace csv2kvn {

extern const int kMaxLines = 1 << 20;

}  // namespace csv2kvn
