// velmora-cli check: checks scripts against the Daedalus grammar table.
#include "cli/command.h"
#include "cli/grammartable.h"

#include "grammar/scriptcheck.h"

#include <QDir>
#include <QFileInfo>

namespace {

int runCheck(const QStringList& argsIn)
{
    QStringList args = argsIn;
    QString table;
    // `--table` and its value are removed before the arguments are counted, so it may come before
    // or after the path.
    const qsizetype t = args.indexOf(QStringLiteral("--table"));
    if (t >= 0) {
        if (t + 1 >= args.size()) {
            cliErr(QStringLiteral("check: --table braucht einen Pfad\n"));
            return 1;
        }
        table = args.at(t + 1);
        args.remove(t, 2);
    }
    if (args.size() != 1) {
        cliErr(QStringLiteral("Aufruf: velmora-cli check [--table DATEI.cgt] PFAD\n"));
        return 1;
    }
    const QString path = args.first();
    const QFileInfo fi(path);
    if (!fi.isFile()) {
        cliErr(QStringLiteral("%1: Datei nicht gefunden.\n").arg(path));
        return 1;
    }
    Gold::ScriptChecker checker;
    const QString tp = cliGrammarTable(table);
    // An empty result from cliGrammarTable means no table was found; the same message is printed
    // whether nothing was found or the table failed to load.
    if (tp.isEmpty() || !checker.loadTable(tp)) {
        cliErr(cliGrammarTableMissing(tp, checker.loadError()));
        return 1;
    }
    // Checked on every core, a source list while it is still being read; reported in
    // the order of the list.
    QStringList files;
    std::vector<Gold::CheckResult> results;
    bool leftOut = false;
    // A `.src` name is treated as a source list; every other file is checked as a single script.
    if (path.endsWith(QLatin1String(".src"), Qt::CaseInsensitive)) {
        Gold::CheckedFiles checked = Gold::checkSourceList(path, checker.table());
        if (checked.listResult == SourceList::ExpandResult::Unreadable
            || checked.listResult == SourceList::ExpandResult::NotAList) {
            cliErr(SourceList::readProblem(checked.listResult == SourceList::ExpandResult::NotAList
                                               ? SourceList::ReadStatus::Utf16
                                               : SourceList::ReadStatus::Unreadable,
                                           path)
                   + u'\n');
            return 1;
        }
        // Entries of the list that could not be checked are printed but do not stop the run; they
        // only change the exit code to 2.
        for (const QString& p : checked.problems)
            cliErr(p + u'\n');
        leftOut = !checked.problems.isEmpty();
        files = std::move(checked.files);
        results = std::move(checked.results);
    } else {
        files << path;
        results = Gold::checkFiles(files, checker.table());
    }
    int bad = 0;
    QString out;
    // `results` has one entry per file, in the same order. Example output: "a.d:12:5: text", or
    // "a.d:12: text" when the column is 0.
    for (qsizetype i = 0; i < files.size(); ++i) {
        const Gold::CheckResult& r = results[size_t(i)];
        if (r.accepted())
            continue;
        ++bad;
        // file:line:column: where the parse stopped, so that editors can jump there.
        const QString where = r.column > 0 ? QStringLiteral("%1:%2").arg(r.line).arg(r.column) : QString::number(r.line);
        out += QStringLiteral("%1:%2: %3\n").arg(QDir::toNativeSeparators(files.at(i)), where, r.text);
    }
    cliOut(out);
    cliErr(QStringLiteral("%1 Dateien geprüft, %2 mit Fehlern\n").arg(files.size()).arg(bad));
    // Exit code 0 means everything was accepted, 2 means some script has errors or a list entry
    // was left out, and 1 means a usage or input problem.
    return bad || leftOut ? 2 : 0;
}

CliRegistrar reg({ "check", "check [--table DATEI.cgt] PFAD",
    "Prüft ein Skript (.d) oder jedes Skript einer Liste (.src) mit der Daedalus-Grammatik", &runCheck });

} // namespace
