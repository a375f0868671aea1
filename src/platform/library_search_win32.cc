#include <windows.h>

#include "platform/library_search.h"

namespace csv2kvn {

// Present from Windows 8 (and Windows 7 with KB2533623). The libraries that the program file
// imports are loaded before this runs, from the system folder or beside the program, as the
// loader finds them.
void RestrictLibrarySearch() { SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32); }

}  // namespace csv2kvn
