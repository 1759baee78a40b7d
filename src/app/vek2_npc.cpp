// Connects the main window to the NPC editor: "Einen Npc erstellen" opens the window
// NpcManager; the main window stays disabled until it closes, for whatever reason.
#include "app/vek2.h"
#include "editors/npcmanager.h"
#include "knowledge/highlighting.h"

#include <QAction>

void VEK2::wireNpc()
{
    QAction* item = action(QStringLiteral("mnuEditNpc"));
    item->setEnabled(true); // the shell makes the item disabled until it is wired
    connect(item, &QAction::triggered, this, [this] {
        NpcManager::Context ctx;
        ctx.insert = [this](const QString& text) { insertAtCaret(text, true); };
        ctx.completionWords = Highlighting::instance().completionWords();
        ctx.daedalus = [](QsciScintilla* editor) {
            Highlighting::instance().setLanguage(editor, Highlighting::Language::Daedalus);
        };
        auto* editor = new NpcManager(std::move(ctx), this);
        connect(editor, &NpcManager::closed, this, [this] { setEnabled(true); });
        setEnabled(false);
        // A window of its own: disabling the main window must not disable it.
        editor->setEnabled(true);
        editor->show();
        editor->raise();
        editor->activateWindow();
    });
}
