// velmora-cli merge OUT LIST...: concatenates the .d scripts of the lists, in the order
// given, into OUT (as "Gothic.d erstellen"), each line ended by CR LF.
#include "cli/command.h"

#include "tools/scripttree.h"

namespace {

int runMerge(const QStringList& args)
{
    if (args.size() < 2 || args.first().startsWith(QLatin1String("--"))) {
        cliErr(QStringLiteral("Aufruf: velmora-cli merge OUT LIST...\n"));
        return 2;
    }
    const QString out = args.first();
    ScriptTree::MergeHooks hooks;
    hooks.missing = [](const QString& list) { cliErr(QStringLiteral("Datei nicht gefunden. %1\n").arg(list)); };
    ScriptTree::MergeResult r;
    if (!ScriptTree::mergeToFile(args.mid(1), out, hooks, &r)) {
        cliErr(QStringLiteral("Fehler beim Speichern in %1\n").arg(out));
        return 1;
    }
    return r.missing.isEmpty() ? 0 : 1;
}

CliRegistrar reg({ "merge", "merge OUT LIST...",
    "Hängt alle .d-Skripte der Listen in der gegebenen Reihenfolge zu OUT zusammen (Gothic.d erstellen).", &runMerge });

} // namespace
