// Connects the main window to the teacher subsystem.
#include "app/vek2.h"

void VEK2::wireTeacher()
{
}
