// Connects the main window to the knowledge subsystem.
#include "app/vek2.h"

void VEK2::wireKnowledge()
{
}
