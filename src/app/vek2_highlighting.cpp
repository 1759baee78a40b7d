// Connects the main window to the highlighting subsystem.
#include "app/vek2.h"

void VEK2::wireHighlighting()
{
}
