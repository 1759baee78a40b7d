#pragma once
// Checking scripts with a compiled grammar table: the status texts shown for each
// message of the parse engine, the check of one text or file, and the scripts that a
// source list names.
#include "grammar/parseengine.h"
#include "knowledge/sourcelist.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace Gold {

// What is shown for a message that ends a parse: colour (red, green, blue), title,
// description and detail, as the parser window writes its status line.
struct StatusLine {
    int red = 0, green = 0, blue = 0;
    QString detail;
    QString title;
    QString description;
    int ruleIndex = -1; // only for Accept
    int line = 0;
    // "detail: title; description, Index: n, Zeile: m", each part only when present.
    QString text() const;
};

// The status line for a message that ends a parse, from the engine's current state.
// Answers false for a message that needs no action.
bool statusFor(ParseEngine::Message m, const ParseEngine& engine, StatusLine& out);

struct CheckResult {
    ParseEngine::Message message = ParseEngine::Empty;
    // Where the parse stopped: line and column (characters) of the token, counted from 1;
    // 0 for an accepted text and where there is no place (a file that cannot be read).
    int line = 0;
    int column = 0;
    QString text; // one line for a terminal: "Syntax Fehler: Etwas fehlt! Erwartet: ; )"
    bool accepted() const { return message == ParseEngine::Accept; }
};

class ScriptChecker {
public:
    static constexpr qint64 kMaxScriptBytes = 128 * 1024 * 1024;
    bool loadTable(const QString& path);
    // Shares a table that is already loaded (one per thread of a parallel check).
    void setTable(std::shared_ptr<const PreparedTable> table) { m_engine.setTable(std::move(table)); }
    std::shared_ptr<const PreparedTable> table() const { return m_engine.table(); }
    bool isLoaded() const { return m_engine.isLoaded(); }
    QString loadError() const { return m_engine.loadError(); }
    CheckResult checkText(const QString& text);
    // Reads the file as Windows-1252 text. A file that cannot be read is a failed check.
    CheckResult checkFile(const QString& path);

private:
    CheckResult finish();
    ParseEngine m_engine;
};

// Checks the files with one shared table on up to `threads` threads (0: one per core
// of the machine). The results stand in the order of the list, whatever the order in
// which the threads finish.
std::vector<CheckResult> checkFiles(
    const QStringList& files, const std::shared_ptr<const PreparedTable>& table, int threads = 0);

// The scripts of a source list (scriptsOfSourceList) and their results, in list order.
// The first scripts are checked on other threads while the list is still being read.
struct CheckedFiles {
    QStringList files;
    std::vector<CheckResult> results;
    // German messages for what the list left out: nested lists and folders that exist
    // but cannot be read.
    QStringList problems;
    // Whether the list itself was read (Done), or could not be (Unreadable, NotAList).
    SourceList::ExpandResult listResult = SourceList::ExpandResult::Done;
};
CheckedFiles checkSourceList(
    const QString& srcPath, const std::shared_ptr<const PreparedTable>& table, int threads = 0);

// The scripts a source list names, nested lists included, in the order the scan
// reads them (the scan's own expansion); each script once, as an absolute path.
QStringList scriptsOfSourceList(const QString& srcPath);
// The same, one by one as the expansion reaches them; `problem` hears what was left out.
SourceList::ExpandResult forEachScript(const QString& srcPath, const std::function<void(const QString&)>& script,
                                       const std::function<void(const QString& message)>& problem = {});

} // namespace Gold
