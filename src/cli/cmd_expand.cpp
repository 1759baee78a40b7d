// velmora-cli expand LIST [--twice] [--ext EXT]: writes LIST + EXT with every wildcard
// entry of LIST replaced by the names of the files it matches (as "Gothic.src erstellen").
#include "cli/command.h"

#include "tools/scripttree.h"

namespace {

int runExpand(const QStringList& args)
{
    QString list;
    QString ext = QStringLiteral(".bak");
    bool twice = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == QLatin1String("--twice")) {
            twice = true;
        } else if (a == QLatin1String("--ext")) {
            if (i + 1 >= args.size()) {
                cliErr(QStringLiteral("--ext braucht eine Endung (\"\" für keine).\n"));
                return 2;
            }
            ext = args.at(++i);
        } else if (a.startsWith(QLatin1String("--ext="))) {
            ext = a.mid(6);
        } else if (a.startsWith(QLatin1String("--")) || !list.isEmpty()) {
            cliErr(QStringLiteral("Aufruf: velmora-cli expand LIST [--twice] [--ext EXT]\n"));
            return 2;
        } else {
            list = a;
        }
    }
    if (list.isEmpty()) {
        cliErr(QStringLiteral("Aufruf: velmora-cli expand LIST [--twice] [--ext EXT]\n"));
        return 2;
    }
    switch (ScriptTree::expandSourceList(list, ext, twice)) {
    case ScriptTree::ExpandStatus::Ok:
        return 0;
    case ScriptTree::ExpandStatus::Missing:
        cliErr(QStringLiteral("Datei nicht gefunden. %1\n").arg(list));
        return 1;
    case ScriptTree::ExpandStatus::WriteFailed:
        cliErr(QStringLiteral("Fehler beim Speichern in %1\n").arg(list + ext));
        return 1;
    }
    return 1;
}

CliRegistrar reg({ "expand", "expand LIST [--twice] [--ext EXT]",
    "Schreibt LIST+EXT (Vorgabe .bak) mit allen *-Einträgen ausgeschrieben (Gothic.src erstellen).", &runExpand });

} // namespace
