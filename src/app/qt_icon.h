// The desktop program's icon on Linux: the drawing of MAINICON at the menu's sizes, built into
// the program as a Qt resource.
#pragma once

namespace csv2kvn {

/// Gives every window of the program (the open dialog, the failure box) the program's icon.
/// Works before and after the QApplication is created.
void SetProgramIcon();

}  // namespace csv2kvn
