// Connects the main window to the tools subsystem.
#include "app/vek2.h"

void VEK2::wireTools()
{
}
