// Connects the main window to the generators subsystem: the snippet bar lives in the
// panel SD_TB at the right edge, which the layout shows and hides.
#include "app/vek2.h"
#include "editor/scripteditor.h"
#include "generators/snippetbar.h"
#include "knowledge/completioncontroller.h"
#include "knowledge/keywordstore.h"

#include <QAction>
#include <QDockWidget>
#include <QLayout>
#include <QMenu>
#include <QToolBar>
#include <QVBoxLayout>

void VEK2::wireGenerators()
{
    QWidget* host = m_sdTb;
    if (!host)
        return;
    // The level menu of the pickpocket button is the main window's own menu, if any.
    QMenu* levels = menuNamed(QStringLiteral("mnuPickPocket"));
    auto* bar = new SnippetBar(host);
    bar->usePickPocketMenu(levels);
    if (auto* tb = qobject_cast<QToolBar*>(host)) {
        tb->addWidget(bar);
    } else if (auto* dock = qobject_cast<QDockWidget*>(host)) {
        dock->setWidget(bar);
    } else {
        QLayout* l = host->layout();
        if (!l) {
            l = new QVBoxLayout(host);
            l->setContentsMargins(0, 0, 0, 0);
        }
        l->addWidget(bar);
    }
    m_snippetBar = bar;
    if (m_completion)
        m_completion->setParameterLabel(bar->parameterLabel());
    bar->setEditor(ausgabe());
    bar->setInserter([this](const QString& text, bool stepPast) { insertAtCaret(text, stepPast); });
    // The Npc items carry their position in the store's NPC list, counted from 1.
    bar->setNpcLookup([](int n) -> std::optional<Snippets::NpcEntry> {
        const QList<NpcEntry>& list = KeywordStore::instance().NpcList;
        if (n < 1 || n > list.size())
            return std::nullopt;
        return Snippets::NpcEntry {list[n - 1].displayName, list[n - 1].instanceName};
    });

    // "Einen Dialog erstellen" stays disabled until a dialog editor exists.
    if (auto* paste = action(QStringLiteral("PasteDialog"))) {
        paste->setEnabled(bool(dialogEditorFactory));
        connect(paste, &QAction::triggered, this, &VEK2::PasteDialog_Click);
    }
}

void VEK2::setDialog(const QString& text)
{
    insertAtCaret(text, false);
    setEnabled(true);
}

void VEK2::PasteDialog_Click()
{
    if (!dialogEditorFactory)
        return;
    QWidget* editor = dialogEditorFactory(this);
    if (!editor)
        return;
    editor->setAttribute(Qt::WA_DeleteOnClose);
    // The main window comes back when the editor goes, whether by setDialog or closing.
    connect(editor, &QObject::destroyed, this, [this] { setEnabled(true); });
    setEnabled(false);
    editor->show();
}
