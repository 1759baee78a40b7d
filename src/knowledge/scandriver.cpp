/*
 * Runs one scan of a path into the keyword store. run copies the caller's hooks into a
 * DeclarationScanner, checks that the path exists, and scans Externals.d first. It then opens the
 * diagnostic logs and, in clean-up mode, the occurrence file, and finally chooses what to do by
 * extension. Source lists go through scanList, which expands nested lists via SourceList and feeds
 * each script to the same scanner while driving the progress bar; endOfScan then closes the
 * occurrence file and the logs. m_value and m_max hold the progress of the list scan under way.
 */
#include "knowledge/scandriver.h"

#include "base/programfolder.h"
#include "base/textfile.h"
#include "knowledge/keywordsfile.h"
#include "knowledge/sourcelist.h"

#include <QFileInfo>

ScanDriver::ScanDriver(KeywordStore& store)
    : m_store(store)
{
}

QString ScanDriver::externalsPath()
{
    return ProgramFolder::file(QStringLiteral("Externals.d"));
}

QString ScanDriver::missingMessage(const QString& path)
{
    return path + QStringLiteral("\nist nicht vorhanden.");
}

QString ScanDriver::unsupportedMessage()
{
    return QStringLiteral("Dateityp wird nicht unterstützt.");
}

QString ScanDriver::listMissingMessage()
{
    return QStringLiteral("Datei nicht gefunden.");
}

QString ScanDriver::occurrenceFileMessage(const QString& error)
{
    QString text = QStringLiteral("Die Liste der Fundstellen kann nicht geschrieben werden:\n") + KeywordStore::occurrencePath();
    if (!error.isEmpty())
        text += u'\n' + error;
    return text;
}

void ScanDriver::scanOne(DeclarationScanner& scanner, const QString& path)
{
    scanner.setCurrentFileName(SourceList::OnlyFile(path));
    scanner.ScanScriptFile(path);
}

ScanDriver::Outcome ScanDriver::run(const QString& path)
{
    DeclarationScanner scanner(m_store);
    // The scanner gets the caller's hooks as they are; only unreadable files are turned into a
    // German problem message, and only when a problem hook exists.
    scanner.hooks.fileStarted = hooks.fileStarted;
    scanner.hooks.pump = hooks.pump;
    scanner.hooks.error = hooks.error;
    scanner.hooks.skipFile = hooks.skipFile;
    scanner.hooks.truncated = hooks.truncated;
    if (hooks.problem)
        scanner.hooks.unreadable = [this](const QString& p) {
            hooks.problem(QStringLiteral("%1 kann nicht gelesen werden.").arg(p));
        };

    // A missing path is reported before Externals.d is scanned, so nothing reaches the store.
    if (!QFileInfo(path).isFile()) {
        if (hooks.error)
            hooks.error(missingMessage(path));
        return Outcome::Missing;
    }
    if (withExternals) {
        const QString ext = externalsPath();
        if (QFileInfo(ext).isFile())
            scanOne(scanner, ext);
    }
    if (m_store.diagnosticMode)
        m_store.openLogs();
    if (m_store.cleanupMode) {
        QString error;
        // A failed open closes the logs just opened and ends the run before the path's own file is
        // scanned.
        if (!m_store.openOccurrenceFile(&error)) {
            m_store.closeLogs();
            if (hooks.error)
                hooks.error(occurrenceFileMessage(error));
            return Outcome::OccurrenceFile;
        }
    }
    // Externals.d has already been scanned when a short path stops here.
    if (shortPathScansNothing && path.size() < 4)
        return Outcome::TooShort;

    if (path.endsWith(QLatin1String(".D"), Qt::CaseInsensitive)) {
        scanOne(scanner, path);
        return Outcome::Script;
    }
    if (path.endsWith(QLatin1String(".SRC"), Qt::CaseInsensitive))
        return scanList(scanner, path);
    if (path.endsWith(QLatin1String(".VEK"), Qt::CaseInsensitive)) {
        // A .vek file is a script like any other; only a keywords file, every line a
        // name in one of its five forms, is read back by its own reader, which takes
        // its function lines (a script read would take the lines after a function line
        // for its parameters).
        scanner.setCurrentFileName(SourceList::OnlyFile(path));
        QString text;
        // A .vek file that cannot be read falls through to the script scanner, which then reports
        // it; either way the outcome is KeywordsFile.
        if (TextFile::read(path, &text) == TextFile::Result::Ok && KeywordsFile::isKeywordsText(text)) {
            if (m_store.diagnosticMode)
                m_store.WriteLog(QStringLiteral("Parse_File: ") + path);
            if (hooks.fileStarted)
                hooks.fileStarted(path);
            KeywordsFile::readText(text, m_store);
        } else {
            scanner.ScanScriptFile(path);
        }
        return Outcome::KeywordsFile;
    }
    if (path.endsWith(QLatin1String(".VEKPROJ"), Qt::CaseInsensitive))
        return Outcome::Project;
    if (hooks.error)
        hooks.error(unsupportedMessage());
    return Outcome::Unsupported;
}

ScanDriver::Outcome ScanDriver::scanList(DeclarationScanner& scanner, const QString& path)
{
    SourceList::ExpandHooks eh;
    eh.listOpened = [&](const QString& list) {
        if (m_store.diagnosticMode)
            m_store.WriteLog(QStringLiteral("srcöffnen: ") + list);
        if (m_value < 250)
            m_max = 250;
        if (hooks.progress)
            hooks.progress(m_value, m_max);
    };
    eh.script = [&](const QString& script, const QString& bare, const QString&) {
        scanner.setCurrentFileName(bare);
        scanner.ScanScriptFile(script);
    };
    // The maximum stays ahead of the count: the 250th entry makes value 250 and raises the maximum
    // to 260, so the bar does not reach its end before the scan does.
    eh.entryDone = [&] {
        ++m_value;
        if (m_value >= m_max)
            m_max += 10;
        if (hooks.progress)
            hooks.progress(m_value, m_max);
    };
    eh.cancelled = hooks.cancelled;
    eh.problem = hooks.problem;
    // Progress restarts with every list scan.
    m_value = 0;
    m_max = 250;
    const SourceList::ExpandResult r = SourceList::expand(path, eh);
    if (r == SourceList::ExpandResult::Missing) {
        if (hooks.error)
            hooks.error(listMissingMessage());
        return Outcome::ListMissing;
    }
    if (r == SourceList::ExpandResult::Unreadable || r == SourceList::ExpandResult::NotAList) {
        if (hooks.error)
            hooks.error(SourceList::readProblem(r == SourceList::ExpandResult::NotAList ? SourceList::ReadStatus::Utf16
                                                                                       : SourceList::ReadStatus::Unreadable,
                                                path));
        // This is not a cancellation, so endOfScan puts the occurrence file in place even here;
        // its result is not used, and the outcome stays ListUnreadable.
        endOfScan(false);
        return Outcome::ListUnreadable;
    }
    const bool cancelled = r == SourceList::ExpandResult::Cancelled;
    // An occurrence-file failure outranks both Cancelled and SourceList.
    if (!endOfScan(cancelled))
        return Outcome::OccurrenceFile;
    return cancelled ? Outcome::Cancelled : Outcome::SourceList;
}

bool ScanDriver::endOfScan(bool cancelled)
{
    QString error;
    const bool ok = m_store.closeOccurrenceFile(!cancelled, &error);
    // The logs are closed whether or not the occurrence file could be closed.
    m_store.closeLogs();
    if (!ok && hooks.error)
        hooks.error(occurrenceFileMessage(error));
    return ok;
}
