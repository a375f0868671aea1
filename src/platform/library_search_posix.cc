/*
 * An empty body lets callers do without a platform check.
 */
#include "platform/library_search.h"

namespace csv2kvn {

void RestrictLibrarySearch() {}

}  // namespace csv2kvn
