// Connects the main window to the clean-up helper: "Highlight-hilfe zum Scripte
// bereinigen" closes every document and every other tool window, disables the main
// window and shows ClearScripts; the main window comes back when the helper closes.
#include "app/vek2.h"

#include "documents/documentmanager.h"
#include "knowledge/clearscripts.h"

#include <QAction>
#include <QApplication>

void VEK2::wireCleanup()
{
    QAction* a = action(QStringLiteral("mnuToolsClearScripts"));
    a->setEnabled(true); // the shell makes the item disabled until it is wired
    connect(a, &QAction::triggered, this, &VEK2::mnuToolsClearScripts_Click);
}

void VEK2::mnuToolsClearScripts_Click()
{
    // The documents close with the questions for changed ones; one that stays open (the
    // user cancelled) keeps the helper closed.
    m_docs->alleSchliessen();
    if (m_docs->dateicount() >= 0)
        return;
    static const char* const kTools[] = { "AI_Output", "DateiVergleich", "Dialogmanager", "GothicParser", "Itemmanager",
        "Lehrer", "NpcManager", "RiesenScript", "srcErstellen", "SuchenInDateien", "SVM_Aufnahme", "TestForm" };
    for (const char* name : kTools) {
        const QString n = QString::fromLatin1(name);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != this && w->objectName() == n && w->isVisible())
                w->close();
    }
    ClearScripts::Context ctx;
    ctx.buildDefinitions = [this] {
        if (buildDefinitions)
            buildDefinitions();
    };
    auto* helper = new ClearScripts(std::move(ctx), this);
    connect(helper, &ClearScripts::closed, this, [this] { setEnabled(true); });
    setEnabled(false);
    // A window of its own: disabling the main window must not disable it.
    helper->setEnabled(true);
    helper->adjustSize(); // its size is known only once its layout has run
    helper->move(frameGeometry().center() - helper->rect().center());
    helper->show();
    helper->raise();
    helper->activateWindow();
}
