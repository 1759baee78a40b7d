// Connects the main window to the tools subsystem: search in files (F11), file
// comparison, the Gothic.src and Gothic.d tools and the new INI document.
#include "app/vek2.h"

#include "base/settings.h"
#include "documents/documentmanager.h"
#include "editor/scripteditor.h"
#include "tools/dateivergleich.h"
#include "tools/modini.h"
#include "tools/riesenscript.h"
#include "tools/srcerstellen.h"
#include "tools/sucheindateien.h"

#include <QAction>
#include <QFileInfo>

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
            // The search starts in the folder of the scanned source list, else in the
            // active document's.
            const QString src = Settings::ScanSourceList.value();
            const QString doc = Get_Dateien(documents()->activeIndex(), 0);
            if (!src.isEmpty() && QFileInfo(src).isFile())
                w->setFolder(QFileInfo(src).absolutePath());
            else if (!doc.isEmpty() && QFileInfo(doc).isFile())
                w->setFolder(QFileInfo(doc).absolutePath());
            connect(w, &SuchenInDateien::openHit, this,
                [this](const QString& path, const QString& name, int line, int column, int length) {
                    if (DateiOeffnen(path, name) < 0)
                        return;
                    show();
                    raise();
                    activateWindow();
                    // By line and column in the text as it stands in the editor: an open,
                    // changed document need not match the file any more.
                    ScriptEditor* e = ausgabe();
                    e->selectLine(line, true);
                    const int start = e->lineStartOffset(line);
                    const int end = start + int(e->lineText(line).size());
                    const int from = std::min(start + column, end);
                    e->setSelection(from, std::min(from + length, end));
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
