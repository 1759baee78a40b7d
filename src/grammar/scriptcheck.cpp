/*
 * Turns the parse engine's ending messages into status lines and one-line results, and checks
 * single texts and files with a ScriptChecker. For many files, runChecks gives every thread its
 * own ScriptChecker on one shared table. Thread 0 first feeds a CheckQueue, then all threads take
 * paths and put results back by index, so results follow list order whatever order the threads
 * finish in. checkFiles feeds a fixed list, while checkSourceList feeds the scripts that
 * forEachScript finds as it expands a source list, each reported once by absolute path.
 */
#include "grammar/scriptcheck.h"
#include "grammar/workers.h"

#include "base/textcodec.h"
#include "knowledge/sourcelist.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <functional>
#include <mutex>

namespace Gold {

QString StatusLine::text() const
{
    QString t = detail;
    if (!title.isEmpty())
        t += QStringLiteral(": ") + title;
    if (!description.isEmpty())
        t += QStringLiteral("; ") + description;
    if (ruleIndex >= 0)
        t += QStringLiteral(", Index: ") + QString::number(ruleIndex);
    t += QStringLiteral(", Zeile: ") + QString::number(line);
    return t;
}

bool statusFor(ParseEngine::Message m, const ParseEngine& engine, StatusLine& out)
{
    // Reset first, so nothing from a previous call survives; every error case keeps red 255, and
    // only Accept switches to green.
    out = StatusLine();
    out.red = 255;
    out.line = engine.currentLineNumber();
    switch (m) {
    case ParseEngine::Accept:
        out.red = 0;
        out.green = 128;
        out.title = QStringLiteral("Fertig!");
        out.description = engine.currentReductionRuleText();
        out.ruleIndex = engine.currentReductionRuleIndex();
        return true;
    case ParseEngine::NotLoadedError:
        out.title = QStringLiteral("Not Loaded Error");
        out.description = QStringLiteral("Compiled Gramar Table (cgt-file) nicht geladen!");
        out.line = 0;
        return true;
    case ParseEngine::LexicalError:
        out.title = QStringLiteral("Syntax ");
        out.description = QStringLiteral("wurde nicht erkannt");
        out.detail = engine.currentTokenText();
        return true;
    case ParseEngine::SyntaxError:
        out.title = QStringLiteral("Syntax Fehler");
        out.description = QStringLiteral("Etwas fehlt!");
        // For a syntax error the detail is the list of expected token names, separated by spaces.
        out.detail = engine.expectedTokenNames().join(u' ');
        return true;
    case ParseEngine::CommentError:
        out.title = QStringLiteral("Kommentar Error");
        out.description = QStringLiteral("Ende des Mehr-Zeilen-Kommentars nicht gefunden.");
        return true;
    case ParseEngine::InternalError:
        out.title = QStringLiteral("Interner Fehler");
        out.description = QStringLiteral("Etwas ist verdammt falsch gelaufen!!");
        return true;
    default:
        // Any other message does not end the parse, so out keeps its defaults and a caller looping
        // over parse steps goes on.
        return false;
    }
}

bool ScriptChecker::loadTable(const QString& path)
{
    return m_engine.loadCompiledGrammar(path);
}

CheckResult ScriptChecker::checkText(const QString& text)
{
    m_engine.openText(text);
    return finish();
}

CheckResult ScriptChecker::finish()
{
    CheckResult r;
    // Trimmed reductions are always on for these checks, unlike the parser window, which reads its
    // own option.
    m_engine.setTrimReductions(true);
    r.message = m_engine.parseAll();
    // Where the parse stopped; an accepted text has no such place.
    if (r.message != ParseEngine::Accept) {
        r.line = m_engine.currentLineNumber();
        // NotLoadedError keeps column 0, though its line is still taken from the engine.
        if (r.message != ParseEngine::NotLoadedError)
            r.column = m_engine.currentColumnNumber();
    }
    switch (r.message) {
    case ParseEngine::Accept:
        r.text = QStringLiteral("Fertig!");
        break;
    case ParseEngine::NotLoadedError:
        r.text = QStringLiteral("Compiled Gramar Table (cgt-file) nicht geladen!");
        break;
    case ParseEngine::LexicalError:
        r.text = QStringLiteral("Syntax wurde nicht erkannt: ") + m_engine.currentTokenText();
        break;
    case ParseEngine::SyntaxError: {
        const QString tok = m_engine.currentTokenText();
        // An empty current token is reported as the end of the file; otherwise the token is quoted
        // before the expected names.
        r.text = QStringLiteral("Syntax Fehler: Etwas fehlt! ")
            + (tok.isEmpty() ? QStringLiteral("Vor dem Dateiende") : QStringLiteral("Vor \"%1\"").arg(tok))
            + QStringLiteral(" erwartet: ") + m_engine.expectedTokenNames().join(u' ');
        break;
    }
    case ParseEngine::CommentError:
        r.text = QStringLiteral("Kommentar Error: Ende des Mehr-Zeilen-Kommentars nicht gefunden.");
        break;
    default:
        r.text = QStringLiteral("Interner Fehler: Etwas ist verdammt falsch gelaufen!!");
        break;
    }
    return r;
}

CheckResult ScriptChecker::checkFile(const QString& path)
{
    CheckResult r;
    // Preset so that an unreadable or oversized file comes back as not accepted, with line and
    // column left at 0.
    r.message = ParseEngine::InternalError;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        r.text = QStringLiteral("Datei nicht lesbar");
        return r;
    }
    // Ten times a whole game tree merged into one script; anything larger is no script,
    // and reading it whole could exhaust the memory.
    if (f.size() > kMaxScriptBytes) {
        // With the 128 MiB limit the text reads "mehr als 128 MB".
        r.text = QStringLiteral("Datei zu groß (mehr als %1 MB)").arg(kMaxScriptBytes / (1024 * 1024));
        return r;
    }
    // Parsed as bytes: a Windows-1252 byte is one character, so lines, columns and the
    // texts of tokens are those of the decoded file.
    static const ParseEngine::ByteCharacters windows1252 = [] {
        ParseEngine::ByteCharacters chars {};
        for (int b = 0; b < 256; ++b)
            chars[size_t(b)] = TextCodec::decodeByte(uchar(b)).unicode();
        return chars;
    }();
    m_engine.openBytes(f.readAll(), windows1252);
    return finish();
}

namespace {

// The scripts to check, handed to the threads in list order, and their results by
// index.
class CheckQueue : public ScriptQueue {
public:
    void put(qsizetype i, CheckResult r)
    {
        std::lock_guard<std::mutex> l(m_resultsMutex);
        // Results arrive in any order: if index 5 finishes first, the vector grows to six, and
        // slots 0 to 4 hold default results until their own puts fill them.
        if (m_results.size() <= size_t(i))
            m_results.resize(size_t(i) + 1);
        m_results[size_t(i)] = std::move(r);
    }
    // After every thread has ended.
    CheckedFiles result()
    {
        CheckedFiles c;
        c.files = paths();
        // Brings results to exactly one per queued path; a path whose result never arrived keeps a
        // default result with message Empty.
        m_results.resize(size_t(c.files.size()));
        c.results = std::move(m_results);
        return c;
    }

private:
    std::mutex m_resultsMutex;
    std::vector<CheckResult> m_results;
};

// Checks what the queue holds on `threads` threads: threads - 1 start at once, the
// calling thread joins them when `feed` has filled and closed the queue.
CheckedFiles runChecks(const std::shared_ptr<const PreparedTable>& table, int threads,
    const std::function<void(CheckQueue&)>& feed)
{
    CheckQueue queue;
    onThreads(threads, [&](int t) {
        // Thread 0 fills the queue before it starts checking, while the other threads already take
        // the paths added so far.
        if (t == 0)
            feed(queue);
        // One checker per thread, since a ScriptChecker holds its own engine and parse state; only
        // the table is shared.
        ScriptChecker checker;
        checker.setTable(table);
        QString path;
        // take hands back a path with its list index, and a negative index ends this thread's
        // loop.
        for (qsizetype i; (i = queue.take(path)) >= 0;)
            queue.put(i, checker.checkFile(path));
    });
    return queue.result();
}

} // namespace

std::vector<CheckResult> checkFiles(
    const QStringList& files, const std::shared_ptr<const PreparedTable>& table, int threads)
{
    // A thread for every few files at most: starting one costs more than a small file.
    threads = threadCount(threads, files.size(), 8);
    // Only the results are returned; their order matches files.
    return runChecks(table, threads, [&](CheckQueue& q) {
        for (const QString& f : files)
            q.add(f);
        q.close();
    }).results;
}

CheckedFiles checkSourceList(const QString& srcPath, const std::shared_ptr<const PreparedTable>& table, int threads)
{
    QStringList problems;
    SourceList::ExpandResult listResult = SourceList::ExpandResult::Done;
    // problems and listResult are written by the feeding thread and read only after runChecks has
    // returned.
    CheckedFiles checked = runChecks(table, threadCount(threads), [&](CheckQueue& q) {
        listResult = forEachScript(
            srcPath, [&](const QString& path) { q.add(path); }, [&](const QString& m) { problems << m; });
        q.close();
    });
    checked.problems = problems;
    checked.listResult = listResult;
    return checked;
}

// ---- source lists ----

SourceList::ExpandResult forEachScript(const QString& srcPath, const std::function<void(const QString&)>& script,
                                       const std::function<void(const QString&)>& problem)
{
    QSet<QString> seen;
    SourceList::ExpandHooks hooks;
    hooks.script = [&](const QString& path, const QString&, const QString&) {
        // Scripts are compared by absolute path, so a script reached twice through the same
        // absolute path is reported once, at its first place; seen is local, so this holds within
        // one expansion only.
        const QString full = QFileInfo(path).absoluteFilePath();
        if (!seen.contains(full)) {
            seen.insert(full);
            script(full);
        }
    };
    hooks.problem = problem;
    return SourceList::expand(srcPath, hooks);
}

QStringList scriptsOfSourceList(const QString& srcPath)
{
    QStringList scripts;
    // Problems go to the default empty callback and the expansion's result is dropped; only the
    // script paths are kept.
    forEachScript(srcPath, [&](const QString& path) { scripts << path; });
    return scripts;
}

} // namespace Gold
