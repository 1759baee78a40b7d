// velmora-cli expand LIST [--twice] [--ext EXT]: writes LIST + EXT with every wildcard
// entry of LIST replaced by the names of the files it matches (as "Gothic.src erstellen").
#include "cli/command.h"

#include "knowledge/sourcelist.h"
#include "tools/scripttree.h"

#include <QDir>

namespace {

int runExpand(const QStringList& args)
{
    QString list;
    QString ext = QStringLiteral(".bak");
    bool twice = false;
    bool haveList = false;
    // Options may come in any order. A second path or an unknown option ends the run with the
    // usage message.
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == QLatin1String("--twice")) {
            twice = true;
        } else if (a == QLatin1String("--ext")) {
            if (i + 1 >= args.size()) {
                cliErr(QStringLiteral("--ext braucht eine Endung (\"\" für keine).\n"));
                return 1;
            }
            // The value may be the empty string, which writes the list under its own name;
            // `--ext=EXT` is the same in one argument.
            ext = args.at(++i);
        } else if (a.startsWith(QLatin1String("--ext="))) {
            ext = a.mid(6);
        } else if (a.startsWith(QLatin1String("--")) || haveList) {
            cliErr(QStringLiteral("Aufruf: velmora-cli expand LIST [--twice] [--ext EXT]\n"));
            return 1;
        } else {
            list = a;
            haveList = true;
        }
    }
    if (!haveList || list.isEmpty()) {
        cliErr(QStringLiteral("Aufruf: velmora-cli expand LIST [--twice] [--ext EXT]\n"));
        return 1;
    }
    ScriptTree::ExpandReport report;
    const ScriptTree::ExpandStatus status = ScriptTree::expandSourceList(list, ext, twice, {}, &report);
    // Exit code 0 means everything was written cleanly, 2 means it was written with problems or
    // the list was refused or not a list, and 1 means it was missing, unreadable or not written.
    switch (status) {
    case ScriptTree::ExpandStatus::Ok:
        for (const QString& p : report.problems)
            cliErr(p + u'\n');
        return report.problems.isEmpty() ? 0 : 2;
    case ScriptTree::ExpandStatus::Missing:
        cliErr(SourceList::readProblem(SourceList::ReadStatus::Missing, list) + u'\n');
        return 1;
    case ScriptTree::ExpandStatus::Unreadable:
        cliErr(SourceList::readProblem(SourceList::ReadStatus::Unreadable, list) + u'\n');
        return 1;
    case ScriptTree::ExpandStatus::NotAList:
        cliErr(SourceList::readProblem(SourceList::ReadStatus::Utf16, list) + u'\n');
        return 2;
    case ScriptTree::ExpandStatus::Refused:
        cliErr(ScriptTree::refusedMessage(list, report) + u'\n');
        return 2;
    case ScriptTree::ExpandStatus::WriteFailed:
        cliErr(QStringLiteral("Fehler beim Speichern in %1\n").arg(QDir::toNativeSeparators(list + ext)));
        return 1;
    }
    // Reached only for a status value outside the cases above.
    return 1;
}

CliRegistrar reg({ "expand", "expand LIST [--twice] [--ext EXT]",
    "Schreibt LIST+EXT (Vorgabe .bak) mit allen *-Einträgen ausgeschrieben (Gothic.src erstellen).", &runExpand });

} // namespace
