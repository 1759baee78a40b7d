// Connects the main window to the knowledge subsystem.
#include "app/vek2.h"
#include "knowledge/gothicparser.h"

#include <QAction>

void VEK2::wireKnowledge()
{
    // "Syntax bestimmen durch Src": the scan window again; a later scan appends to the
    // store.
    if (QAction* a = action(QStringLiteral("mnuToolParser"))) {
        a->setEnabled(true);
        connect(a, &QAction::triggered, this, [] { GothicParser::showWindow(); });
    }
}
