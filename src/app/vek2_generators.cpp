// Connects the main window to the generators subsystem: the snippet bar lives in the
// panel SD_TB at the right edge, which the layout shows and hides.
#include "app/vek2.h"
#include "editor/scripteditor.h"
#include "generators/snippetbar.h"

#include <QAction>
#include <QDockWidget>
#include <QLayout>
#include <QMenu>
#include <QToolBar>
#include <QVBoxLayout>

void VEK2::wireGenerators()
{
    QWidget* host = findChild<QWidget*>(QStringLiteral("SD_TB"));
    if (!host)
        return;
    // The level menu of the pickpocket button is the main window's own menu, if any.
    QMenu* levels = findChild<QMenu*>(QStringLiteral("mnuPickPocket"));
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
    bar->setEditor(ausgabe());

    // The dialog editor does not exist yet.
    if (auto* paste = findChild<QAction*>(QStringLiteral("PasteDialog")))
        paste->setEnabled(false);
}
