// Connects the main window to the teacher subsystem: the snippet bar's button "Lehrer
// Dialog erstellen" opens the form "Lehrer Dialog" beside the main window.
#include "app/vek2.h"
#include "editor/scripteditor.h"
#include "generators/lehrer.h"
#include "generators/snippetbar.h"

#include <QPointer>
#include <QPushButton>

void VEK2::wireTeacher()
{
    auto* button = findChild<QPushButton*>(QStringLiteral("Command12"));
    if (!button)
        return;
    const QPointer<SnippetBar> bar = m_snippetBar;
    button->setEnabled(true);
    // The form unloads when it closes; an opening while it is open shows it again.
    auto form = std::make_shared<QPointer<Lehrer>>();
    connect(button, &QPushButton::clicked, this, [this, bar, form] {
        if (!*form) {
            Lehrer::Context ctx;
            ctx.editor = [this] { return ausgabe(); };
            ctx.npcName = [bar] { return bar ? bar->NpcName() : QString(); };
            ctx.npcInstance = [bar] { return bar ? bar->NpcInstance() : QString(); };
            *form = new Lehrer(std::move(ctx), this);
        }
        (*form)->show();
        (*form)->raise();
        (*form)->activateWindow();
    });
}
