// Connects the main window to the tools subsystem: search in files (F11), file
// comparison, the Gothic.src and Gothic.d tools and the new INI document.
#include "app/vek2.h"

#include "editor/scripteditor.h"
#include "tools/dateivergleich.h"
#include "tools/modini.h"
#include "tools/riesenscript.h"
#include "tools/srcerstellen.h"
#include "tools/sucheindateien.h"

#include <QAction>

namespace {

// Each tool window exists once, is made when first asked for and belongs to the main
// window, so that it goes when the main window goes.
template <typename W> W* toolWindow(VEK2* main)
{
    W* w = main->findChild<W*>(QString(), Qt::FindDirectChildrenOnly);
    return w ? w : new W(main);
}

void showTool(QWidget* w)
{
    w->show();
    w->raise();
    w->activateWindow();
}

} // namespace

void VEK2::wireTools()
{
    auto on = [this](const char* name, auto slot) {
        if (QAction* a = action(QString::fromUtf8(name))) {
            a->setEnabled(true); // the shell makes the item disabled until it is wired
            connect(a, &QAction::triggered, this, slot);
        }
    };
    on("mnuEditSearch", [this] {
        auto* w = findChild<SuchenInDateien*>(QString(), Qt::FindDirectChildrenOnly);
        if (!w) {
            w = new SuchenInDateien(this);
            connect(w, &SuchenInDateien::openHit, this,
                [this](const QString& path, const QString& name, int line, qint64 position, int length) {
                    if (DateiOeffnen(path, name) < 0)
                        return;
                    show();
                    ScriptEditor* e = ausgabe();
                    e->selectLine(line, true);
                    e->setSelStart(int(position));
                    e->setSelEnd(int(position) + length);
                    e->setFocus();
                });
        }
        showTool(w);
    });
    on("mnuToolDateiVergleich", [this] { showTool(toolWindow<DateiVergleich>(this)); });
    on("mnuSrcErstellen", [this] { showTool(toolWindow<srcErstellen>(this)); });
    on("mnuToolRiesenDScript", [this] { showTool(toolWindow<RiesenScript>(this)); });
    on("mnuToolsINIerstellen", [this] { newIniDocument(ModIniText()); });
}
