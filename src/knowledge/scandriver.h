#pragma once
// The scan driver: fills the keyword store from one path, as the scan window's
// "Filterung" and the command line do. The program folder's Externals.d is scanned
// first; then the path is dispatched on its extension: a source list (.src) with its
// nested lists, one script (.d), a keywords file (.vek), or a project (.vekproj, which
// the main window opens itself).
#include "knowledge/keywordstore.h"
#include "knowledge/scanner.h"

#include <QString>
#include <functional>

class ScanDriver {
public:
    enum class Outcome {
        Missing,        // no file at the path ("ist nicht vorhanden.")
        TooShort,       // a path shorter than four characters scans nothing
        Script,         // a .d file was scanned
        SourceList,     // a .src list was scanned, the end-of-scan steps ran
        ListMissing,    // the list could not be found ("Datei nicht gefunden.")
        ListUnreadable, // the list exists but cannot be read, or is not a source list
        KeywordsFile,   // a .vek file was read
        Project,        // a .vekproj path: nothing scanned
        Unsupported,    // "Dateityp wird nicht unterstützt."
        Cancelled,      // stopped between two scripts
        OccurrenceFile, // the occurrence file of the clean-up mode cannot be written
    };

    struct Hooks {
        // A message with the error icon.
        std::function<void(const QString& text)> error;
        // A script is about to be scanned.
        std::function<void(const QString& path)> fileStarted;
        // Every few lines: the current line counter.
        std::function<void(int line)> pump;
        // The progress bar: value and maximum.
        std::function<void(int value, int maximum)> progress;
        // Clean-up mode: true when this script is to be skipped.
        std::function<bool(const QString& path)> skipFile;
        // True stops a list scan between two scripts.
        std::function<bool()> cancelled;
        // Something that exists was left out: a script, a nested list or a folder that
        // cannot be read. The German message names it.
        std::function<void(const QString& message)> problem;
        // A script longer than a scan reads: its scan stopped at `line`.
        std::function<void(const QString& path, int line)> truncated;
    };

    explicit ScanDriver(KeywordStore& store = KeywordStore::instance());

    Hooks hooks;
    // Scan the program folder's Externals.d first (when it exists).
    bool withExternals = true;
    // The scan window's rule: a path shorter than four characters scans nothing (a
    // command line scans whatever file it names).
    bool shortPathScansNothing = true;

    Outcome run(const QString& path);

    // The program folder's Externals.d.
    static QString externalsPath();

    // The messages.
    static QString missingMessage(const QString& path);
    static QString unsupportedMessage();
    static QString listMissingMessage();
    static QString occurrenceFileMessage(const QString& error);

private:
    void scanOne(DeclarationScanner& scanner, const QString& path);
    Outcome scanList(DeclarationScanner& scanner, const QString& path);
    // Closes the files of the scan; a cancelled scan leaves the last occurrence file.
    // False when the occurrence file could not be put in place (after the message).
    bool endOfScan(bool cancelled);

    KeywordStore& m_store;
    int m_value = 0;
    int m_max = 250;
};
