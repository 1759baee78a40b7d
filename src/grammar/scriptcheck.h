#pragma once
// Checking scripts with a compiled grammar table: the status texts shown for each
// message of the parse engine, the check of one text or file, and the scripts that a
// source list names.
#include "grammar/parseengine.h"

#include <QString>
#include <QStringList>
#include <memory>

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
    int line = 0;
    QString text; // one line for a terminal: "Syntax Fehler: Etwas fehlt! Erwartet: ; )"
    bool accepted() const { return message == ParseEngine::Accept; }
};

class ScriptChecker {
public:
    bool loadTable(const QString& path);
    bool isLoaded() const { return m_engine.isLoaded(); }
    QString loadError() const { return m_engine.loadError(); }
    CheckResult checkText(const QString& text);
    // Reads the file as Windows-1252 text. A file that cannot be read is a failed check.
    CheckResult checkFile(const QString& path);

private:
    ParseEngine m_engine;
};

// The scripts a source list names, nested lists included, in the order the scan
// reads them (the scan's own expansion); each script once.
QStringList scriptsOfSourceList(const QString& srcPath);

} // namespace Gold
