// Connects the main window to the generators subsystem.
#include "app/vek2.h"

void VEK2::wireGenerators()
{
}
