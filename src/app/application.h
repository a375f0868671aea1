// The desktop program from start to end, over one toolkit backend.
#pragma once

#include <string>

#include "app/toolkit.h"
#include "platform/file_system.h"
#include "platform/path_syntax.h"

namespace csv2kvn {

/// Runs the program whose file is at `program_file`: sets the application title, loads Form1
/// (which arms Timer1), runs FormCreate and reports a failure that leaves it in one failure box,
/// makes Form1 the main window and runs the event loop until Timer1 ends it. Returns the exit
/// code: 0, or 1 when the program cannot start: its path is empty (not read whole) or too deep
/// for the working paths (one failure box, before any path is used), or the window or its timer
/// cannot be created (the toolkit's last-resort report).
int RunApplication(Toolkit& toolkit, FileSystem& file_system, const PathSyntax& syntax,
                   const std::string& program_file);

}  // namespace csv2kvn
