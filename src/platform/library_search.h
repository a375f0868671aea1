// Where the system looks for the libraries that a program loads by name while it runs.
#pragma once

namespace csv2kvn {

/// The first call of every program, before anything loads a library: on Windows, a library
/// loaded by name later (by the open dialog, a shell extension, a console helper) is searched
/// for in the system folder alone, never in the program's folder or the current one, where a
/// Downloads folder may hold planted DLLs beside an unpacked program. Nothing on POSIX, where
/// the search is the loader's and the environment's. (library_search_posix.cc,
/// library_search_win32.cc)
void RestrictLibrarySearch();

}  // namespace csv2kvn
