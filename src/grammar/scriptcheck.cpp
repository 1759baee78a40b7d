#include "grammar/scriptcheck.h"

#include "base/textcodec.h"
#include "knowledge/sourcelist.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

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
        return false;
    }
}

bool ScriptChecker::loadTable(const QString& path)
{
    return m_engine.loadCompiledGrammar(path);
}

CheckResult ScriptChecker::checkText(const QString& text)
{
    CheckResult r;
    m_engine.openText(text);
    m_engine.setTrimReductions(true);
    r.message = m_engine.parseAll();
    r.line = m_engine.currentLineNumber();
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
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        CheckResult r;
        r.message = ParseEngine::InternalError;
        r.text = QStringLiteral("Datei nicht lesbar");
        return r;
    }
    return checkText(TextCodec::decode(f.readAll()));
}

// ---- source lists ----

QStringList scriptsOfSourceList(const QString& srcPath)
{
    QStringList scripts;
    QSet<QString> seen;
    for (const SourceList::ScriptRef& r : SourceList::expandToList(srcPath)) {
        const QString full = QFileInfo(r.path).absoluteFilePath();
        if (!seen.contains(full)) {
            seen.insert(full);
            scripts << full;
        }
    }
    return scripts;
}

} // namespace Gold
