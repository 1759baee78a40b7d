// Connects the main window to the symbol index: go to definition, references, the
// symbol box, renaming, the way back and the outline, as items of "Bearbeiten".
#include "base/settings.h"
#include "app/vek2.h"
#include "editor/scripteditor.h"
#include "knowledge/symbolnavigator.h"
#include "knowledge/symbolservice.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QTimer>
#include <QToolTip>

void VEK2::wireSymbols()
{
    SymbolService& service = SymbolService::instance();
    SymbolNavigator::Hooks hooks;
    hooks.editor = [this] { return ausgabe(); };
    hooks.open = [this](const QString& path, const QString& name) {
        const int i = DateiOeffnen(path, name);
        if (i >= 0)
            show();
        return i;
    };
    auto* nav = new SymbolNavigator(this, documents(), hooks, &service, this);

    // The items stand after "Suchen in Dateien", before the clipboard group.
    QMenu* edit = menuNamed(QStringLiteral("mnuEdit"));
    QAction* search = action(QStringLiteral("mnuEditSearch"));
    QAction* before = nullptr;
    const QList<QAction*> actions = edit->actions();
    const qsizetype at = actions.indexOf(search);
    if (at >= 0 && at + 1 < actions.size())
        before = actions.at(at + 1);
    auto add = [&](const char* name, const QString& caption, const QKeySequence& key, auto slot) {
        auto* a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        if (!key.isEmpty())
            a->setShortcut(key);
        edit->insertAction(before, a);
        connect(a, &QAction::triggered, nav, slot);
        return a;
    };
    edit->insertSeparator(before);
    QAction* definition = add("mnuEditGotoDefinition", tr("Gehe zu Definition"), QKeySequence(Qt::Key_F12),
                              &SymbolNavigator::gotoDefinition);
    QAction* references = add("mnuEditReferences", tr("Alle Verweise suchen"), QKeySequence(Qt::SHIFT | Qt::Key_F12),
                              &SymbolNavigator::findReferences);
    add("mnuEditGotoSymbol", tr("Gehe zu Symbol…"), QKeySequence(Qt::CTRL | Qt::Key_T), &SymbolNavigator::gotoSymbol);
    QAction* rename = add("mnuEditRename", tr("Umbenennen…"), QKeySequence(Qt::Key_F2), &SymbolNavigator::rename);
    add("mnuEditBack", tr("Zurück"), QKeySequence(Qt::ALT | Qt::Key_Left), &SymbolNavigator::back);
    add("mnuEditForward", tr("Vorwärts"), QKeySequence(Qt::ALT | Qt::Key_Right), &SymbolNavigator::forward);
    auto* outline = new QAction(tr("Gliederung"), this);
    outline->setObjectName(QStringLiteral("mnuEditOutline"));
    outline->setCheckable(true);
    outline->setChecked(nav->outlineVisible());
    edit->insertAction(before, outline);
    connect(outline, &QAction::triggered, nav, [nav](bool on) { nav->setOutlineVisible(on); });
    connect(nav, &SymbolNavigator::outlineVisibilityChanged, outline, &QAction::setChecked);

    // The same three at the top of the editor's context menu (a right click puts the
    // caret on the name clicked).
    connect(ausgabe(), &ScriptEditor::contextMenuShowing, this, [definition, references, rename](QMenu* menu) {
        QToolTip::hideText();
        QAction* first = menu->actions().value(0);
        menu->insertActions(first, {definition, references, rename});
        menu->insertSeparator(first);
    });

    // Without a scan in this run (the keywords file was loaded instead), the tree last
    // chosen in the scan window is read in the background all the same.
    QTimer::singleShot(0, this, [] {
        SymbolService& s = SymbolService::instance();
        if (s.isBuilding() || s.index() || !s.trees().isEmpty())
            return;
        const QString src = Settings::ScanSourceList.value();
        if (src.endsWith(QLatin1String(".src"), Qt::CaseInsensitive) && QFileInfo(src).isFile())
            s.indexTree(src);
    });
}
