// Connects the main window to the item editor: "Ein Item erstellen" disables the main
// window and shows Itemmanager; the main window comes back whenever that window closes.
#include "app/vek2.h"

#include "editor/scripteditor.h"
#include "editors/itemmanager.h"
#include "knowledge/highlighting.h"

#include <QAction>

void VEK2::wireItem()
{
    QAction* a = action(QStringLiteral("mnuEditItem"));
    a->setEnabled(true); // the shell makes the item disabled until it is wired
    connect(a, &QAction::triggered, this, [this] {
        Itemmanager::Context ctx;
        ctx.insert = [this](const QString& text) { insertAtCaret(text); };
        ctx.highlight = [](ScriptEditor* e) { Highlighting::instance().setLanguage(e, Highlighting::Language::Daedalus); };
        auto* w = new Itemmanager(std::move(ctx), this);
        // Re-enabled at once when it closes, not when it is deleted later, so that a
        // window that closes it and then disables the main window keeps it disabled.
        connect(w, &Itemmanager::closed, this, [this] { setEnabled(true); });
        setEnabled(false);
        // A disabled main window disables its child windows too; this one stays usable.
        w->setEnabled(true);
        w->show();
        w->raise();
        w->activateWindow();
    });
}
