// velmora-cli merge OUT LIST...: concatenates the .d scripts of the lists, in the order
// given, into OUT (as "Gothic.d erstellen"), each line ended by CR LF.
#include "cli/command.h"

#include "knowledge/sourcelist.h"
#include "tools/scripttree.h"

#include <QDir>

namespace {

int usage()
{
    cliErr(QStringLiteral("Aufruf: velmora-cli merge OUT LIST...\n"));
    return 1;
}

int runMerge(const QStringList& args)
{
    if (args.size() < 2)
        return usage();
    for (const QString& a : args)
        if (a.isEmpty() || a.startsWith(QLatin1String("--")))
            return usage();
    const QString out = args.first();
    const QStringList lists = args.mid(1);
    // Every list is looked at before the target is touched: a merge that cannot run
    // leaves it as it was.
    for (const QString& list : lists) {
        QStringList entries;
        const SourceList::ReadStatus s = SourceList::readSourceList(list, &entries);
        if (s != SourceList::ReadStatus::Ok) {
            cliErr(SourceList::readProblem(s, list) + u'\n');
            return 1;
        }
    }
    ScriptTree::MergeHooks hooks;
    hooks.missing = [](const QString& list) { cliErr(SourceList::readProblem(SourceList::ReadStatus::Missing, list) + u'\n'); };
    hooks.problem = [](const QString& message) { cliErr(message + u'\n'); };
    ScriptTree::MergeResult r;
    if (!ScriptTree::mergeToFile(lists, out, hooks, &r)) {
        cliErr(QStringLiteral("Fehler beim Speichern in %1\n").arg(QDir::toNativeSeparators(out)));
        return 1;
    }
    return r.missing.isEmpty() && r.problems.isEmpty() ? 0 : 2;
}

CliRegistrar reg({ "merge", "merge OUT LIST...",
    "Hängt alle .d-Skripte der Listen in der gegebenen Reihenfolge zu OUT zusammen (Gothic.d erstellen).", &runMerge });

} // namespace
