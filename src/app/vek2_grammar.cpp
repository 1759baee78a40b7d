// Connects the main window to the grammar subsystem: "Ausgabe parsen" opens the parser
// window, which checks the text of the editor.
#include "app/vek2.h"

#include "grammar/testform.h"

#include <QAction>

void VEK2::wireGrammar()
{
    QAction* parsen = action(QStringLiteral("mnuParserParsen"));
    parsen->setEnabled(true);
    connect(parsen, &QAction::triggered, this, [this] {
        // One window, created when first shown and unloaded when closed.
        auto* form = findChild<TestForm*>(QStringLiteral("TestForm"));
        if (!form) {
            form = new TestForm(ausgabe(), this);
            form->setAttribute(Qt::WA_DeleteOnClose);
            connect(form, &TestForm::parsed, this, &VEK2::grammarChecked);
        }
        form->show();
        form->raise();
        form->activateWindow();
    });
}
