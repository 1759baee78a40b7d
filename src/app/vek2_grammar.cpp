// Connects the main window to the grammar subsystem.
#include "app/vek2.h"

void VEK2::wireGrammar()
{
}
