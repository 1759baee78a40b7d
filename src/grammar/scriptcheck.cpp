#include "grammar/scriptcheck.h"

#include "documents/textcodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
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

namespace {

QString asciiUpper(const QString& s)
{
    QString u = s;
    for (QChar& c : u)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    return u;
}

// Entries of a folder in listing order: by the name upper-cased in ASCII, ties by name.
QStringList listing(const QString& dir, QDir::Filters filters)
{
    QStringList names = QDir(dir).entryList(filters | QDir::NoDotAndDotDot);
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const QString ua = asciiUpper(a), ub = asciiUpper(b);
        return ua != ub ? ua < ub : a < b;
    });
    names.erase(std::remove_if(names.begin(), names.end(), [](const QString& n) { return n.startsWith(u'.'); }),
                names.end());
    return names;
}

QString resolveName(const QString& dir, const QString& name, QDir::Filters filters)
{
    const QFileInfo exact(dir + u'/' + name);
    if (exact.exists() && ((filters & QDir::Dirs) ? exact.isDir() : exact.isFile()))
        return name;
    for (const QString& n : listing(dir, filters))
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return n;
    return QString();
}

QStringList fieldsOf(const QString& line)
{
    QStringList out;
    qsizetype i = 0;
    const qsizetype n = line.size();
    auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (i <= n) {
        while (i < n && blank(line.at(i)))
            ++i;
        QString field;
        if (i < n && line.at(i) == u'"') {
            const qsizetype e = line.indexOf(u'"', i + 1);
            field = e < 0 ? line.mid(i + 1) : line.mid(i + 1, e - i - 1);
            const qsizetype comma = e < 0 ? -1 : line.indexOf(u',', e + 1);
            out << field;
            if (comma < 0)
                break;
            i = comma + 1;
            continue;
        }
        const qsizetype comma = line.indexOf(u',', i);
        field = comma < 0 ? line.mid(i) : line.mid(i, comma - i);
        out << field;
        if (comma < 0)
            break;
        i = comma + 1;
    }
    return out;
}

QString trimBlanks(const QString& s)
{
    qsizetype a = 0, b = s.size();
    while (a < b && (s.at(a) == u' ' || s.at(a) == u'\t'))
        ++a;
    while (b > a && (s.at(b - 1) == u' ' || s.at(b - 1) == u'\t'))
        --b;
    return s.mid(a, b - a);
}

} // namespace

QStringList scriptsOfSourceList(const QString& srcPath)
{
    QStringList scripts;
    QSet<QString> seenScripts;
    QSet<QString> readLists;
    QStringList pending{QFileInfo(srcPath).absoluteFilePath()};
    readLists.insert(pending.first().toUpper());
    while (!pending.isEmpty()) {
        const QString list = pending.takeLast();
        QFile f(list);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString base = QFileInfo(list).absolutePath();
        QSet<QString> scannedNames;
        const QStringList lines = TextCodec::splitLines(TextCodec::decode(f.readAll()));
        for (const QString& line : lines) {
            if (trimBlanks(line).startsWith(QLatin1String("//")))
                continue;
            for (QString entry : fieldsOf(line)) {
                const qsizetype nul = entry.indexOf(QChar(0));
                if (nul >= 0)
                    entry.truncate(nul);
                entry = trimBlanks(entry);
                if (entry.isEmpty())
                    continue;
                QStringList parts = entry.split(QRegularExpression(QStringLiteral("[\\\\/]")));
                const bool endsWithSep = entry.endsWith(u'\\') || entry.endsWith(u'/');
                parts.removeAll(QString());
                if (parts.isEmpty() || endsWithSep)
                    continue;
                const QString filePart = parts.takeLast();
                QString dir = base;
                bool ok = true;
                for (const QString& comp : parts) {
                    if (comp == QLatin1String(".") || comp == QLatin1String("..")) {
                        dir += u'/' + comp;
                        continue;
                    }
                    const QString r = resolveName(dir, comp, QDir::Dirs);
                    if (r.isEmpty()) {
                        ok = false;
                        break;
                    }
                    dir += u'/' + r;
                }
                if (!ok)
                    continue;
                QStringList matched;
                if (filePart.contains(u'*') || filePart.contains(u'?')) {
                    // Only '*' and '?' are wildcards; every other character stands for itself.
                    QString pattern;
                    for (QChar c : filePart)
                        pattern += c == u'*' ? QStringLiteral(".*") : c == u'?' ? QStringLiteral(".") : QRegularExpression::escape(QString(c));
                    const QRegularExpression re(QRegularExpression::anchoredPattern(pattern),
                                                QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
                    for (const QString& n : listing(dir, QDir::Files))
                        if (re.match(n).hasMatch())
                            matched << n;
                } else {
                    const QString r = resolveName(dir, filePart, QDir::Files);
                    if (!r.isEmpty())
                        matched << r;
                }
                for (const QString& name : matched) {
                    const QString up = TextCodec::upper(name);
                    if (scannedNames.contains(up))
                        continue;
                    const QString full = QDir::cleanPath(dir + u'/' + name);
                    if (name.size() > 4 && up.endsWith(QLatin1String(".SRC"))) {
                        if (!readLists.contains(full.toUpper())) {
                            readLists.insert(full.toUpper());
                            pending << full;
                        }
                        continue;
                    }
                    scannedNames.insert(up);
                    if (!seenScripts.contains(full)) {
                        seenScripts.insert(full);
                        scripts << full;
                    }
                }
            }
        }
    }
    return scripts;
}

} // namespace Gold
