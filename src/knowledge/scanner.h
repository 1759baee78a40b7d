#pragma once
// The declaration scanner: reads Daedalus scripts line by line, cuts them into tokens
// and stores what six statement kinds declare (VAR, CONST, CLASS, INSTANCE, FUNC and
// AI_Output calls) in the keyword store. It is not a parser: it knows no scopes and
// never reports a syntax error. In the clean-up mode it records where known names occur
// instead.
//
// It works on the file's bytes (Windows-1252; every delimiter and keyword is ASCII)
// and decodes only what it stores.
#include "knowledge/keywordstore.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <string_view>

class DeclarationScanner {
public:
    struct Hooks {
        // A file is about to be scanned (the window shows its path).
        std::function<void(const QString& path)> fileStarted;
        // Called every few lines with the current line counter; the window refreshes its
        // line box and lets pending events run when enough time has passed.
        std::function<void(int line)> pump;
        // A message with the error icon.
        std::function<void(const QString& text)> error;
        // Clean-up mode: true when the file at this path is to be skipped.
        std::function<bool(const QString& path)> skipFile;
        // The file exists but could not be read (after the error message).
        std::function<void(const QString& path)> unreadable;
        // The scan of the file stopped at its line `line`, the most a scan reads.
        std::function<void(const QString& path, int line)> truncated;
    };

    explicit DeclarationScanner(KeywordStore& store = KeywordStore::instance());

    Hooks hooks;

    // The bare file name stored with spoken lines and occurrences.
    void setCurrentFileName(const QString& name) { m_currentFile = name; }
    const QString& currentFileName() const { return m_currentFile; }

    // Scans one file.
    void ScanScriptFile(const QString& path);
    // Scans a file's content (used by ScanScriptFile and by tests).
    void scanBytes(std::string_view bytes);

    // The tokens of a text in order, as the main loop meets them (tests).
    QStringList tokenize(std::string_view bytes);

    // The line counter of the file being scanned.
    int lineCounter() const { return m_lineCounter; }

private:
    // The reading steps.
    void ReadNextLine();
    std::string_view PeekToken();
    void SkipToken();
    void ParseStep();

    // Token helpers for the rules: false when the end of the file was met.
    bool take(QString* out);
    bool consume();
    // Takes the rule's keyword; false at the end of the file or when it is another word.
    bool takeKeyword(const char* upperKeyword);
    bool peek(QString* out);
    void fail();

    void ruleVar();
    void ruleConst();
    void ruleClass();
    void ruleInstance();
    void ruleFunc();
    void ruleOutput();

    void setOwnLine(std::string&& s);
    void log(const char* prefix, const QString& name);

    KeywordStore& m_store;
    QString m_currentFile;

    std::string_view m_data; // the file's bytes
    size_t m_next = 0;       // start of the next line in m_data
    std::string_view m_raw;  // the last line read, as read
    std::string_view m_line; // the unconsumed rest of the current line
    std::string m_own[2];    // storage for lines rebuilt by comment removal
    int m_ownIndex = 0;
    bool m_noSlashes = false; // m_line is known to hold no "//"
    int m_lineCounter = 0;
    bool m_eof = false;

    // The token the last PeekToken found; valid until the line changes.
    bool m_peekValid = false;
    std::string_view m_tok;
    size_t m_tokStart = 0; // offset of the token in m_line
    bool m_tokHadTab = false;
    std::string m_tokOwn;

    bool readWholeFile(const QString& path);
    QByteArray m_fileBuf; // the file being scanned
    qint64 m_fileSize = 0;
};
