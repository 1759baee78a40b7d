// Connects the main window to the check as the text is typed: the "Probleme" window,
// shown and hidden from "Tools", and the marks in the editor.
#include "app/vek2.h"
#include "base/settings.h"
#include "grammar/liveproblems.h"
#include "knowledge/symbolservice.h"

#include <QAction>
#include <QDockWidget>
#include <QFileInfo>
#include <QMenu>

void VEK2::wireProblems()
{
    LiveProblems::Hooks hooks;
    hooks.editor = [this] { return ausgabe(); };
    hooks.open = [this](const QString& path) {
        const int i = DateiOeffnen(path, QFileInfo(path).fileName());
        if (i >= 0)
            show();
        return i;
    };
    auto* live = new LiveProblems(this, documents(), hooks, &SymbolService::instance(), this);
    QDockWidget* dock = live->dock();

    // "Probleme" stands after "Ausgabe parsen", the grammar check of the whole text.
    QMenu* tools = menuNamed(QStringLiteral("mnuParser"));
    auto* item = new QAction(tr("Probleme"), this);
    item->setObjectName(QStringLiteral("mnuParserProbleme"));
    item->setCheckable(true);
    item->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    const QList<QAction*> actions = tools->actions();
    const qsizetype at = actions.indexOf(action(QStringLiteral("mnuParserParsen")));
    tools->insertAction(at >= 0 && at + 1 < actions.size() ? actions.at(at + 1) : nullptr, item);
    connect(item, &QAction::triggered, dock, [dock](bool on) { dock->setVisible(on); });
    connect(dock, &QDockWidget::visibilityChanged, this, [this, dock, item](bool) {
        // A dock hidden behind a tab of another still counts as shown.
        const bool on = !dock->isHidden();
        item->setChecked(on);
        if (isVisible())
            Settings::ProblemsVisible.set(on);
    });
    if (Settings::ProblemsVisible.value())
        dock->show();
}
