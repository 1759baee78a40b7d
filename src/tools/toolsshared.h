#pragma once
// Small helpers the tool windows share.
#include <QString>

namespace ToolsShared {
// The diagnostic mode: "+DEVMODE" anywhere on the command line, any letter case.
bool devMode();
// Shows the main window again (tool windows do so when they close).
void showMainWindow();
} // namespace ToolsShared
