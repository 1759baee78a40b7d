/*
 * Finds Daedalus declarations in script files. ScanScriptFile reads a file into a buffer kept for
 * every file, and scanBytes walks it line by line through ReadNextLine. PeekToken cuts the current
 * line view into words, single delimiters and string literals, stripping line and block comments
 * on the way. ParseStep hands VAR, CONST, CLASS, INSTANCE, FUNC and AI_OUTPUT to rules that pull
 * the following tokens and record them in the KeywordStore; in clean-up mode it records every
 * token as an occurrence instead. m_line is a view into the file buffer or into one of two owned
 * strings.
 */
#include "knowledge/scanner.h"

#include "base/textcodec.h"

#include <QFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Lines read per file; it also keeps the line counter within the qint16 that ruleOutput stores.
constexpr int kMaxLines = 32767;

// One flag per byte, true for space, TAB, the double quote, brackets, punctuation and operators.
struct DelimiterTable {
    bool is[256] = {};
    constexpr DelimiterTable()
    {
        for (const char c : std::string_view(" {}()[],.;!+-*/%<>=\t\""))
            is[static_cast<unsigned char>(c)] = true;
    }
};
constexpr DelimiterTable kDelimiters;

inline bool isDelimiter(char c)
{
    return kDelimiters.is[static_cast<unsigned char>(c)];
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

char asciiUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 32) : c;
}

// Compares a token with an upper-case keyword, without regard to case.
bool is(std::string_view tok, std::string_view upperKeyword)
{
    if (tok.size() != upperKeyword.size())
        return false;
    for (size_t i = 0; i < tok.size(); ++i) {
        if (asciiUpper(tok[i]) != upperKeyword[i])
            return false;
    }
    return true;
}

std::string_view trimSpaces(std::string_view s)
{
    size_t b = 0, e = s.size();
    while (b < e && s[b] == ' ')
        ++b;
    while (e > b && s[e - 1] == ' ')
        --e;
    return s.substr(b, e - b);
}

QString decode(std::string_view s)
{
    return TextCodec::decode(s);
}

} // namespace

DeclarationScanner::DeclarationScanner(KeywordStore& store)
    : m_store(store)
{
}

void DeclarationScanner::setOwnLine(std::string&& s)
{
    // Two buffers: the new line may be built from a view into the current one.
    m_ownIndex ^= 1;
    m_own[m_ownIndex] = std::move(s);
    m_line = m_own[m_ownIndex];
    m_noSlashes = false;
    m_peekValid = false;
}

void DeclarationScanner::log(const char* prefix, const QString& name)
{
    if (!m_store.diagnosticMode)
        return;
    m_store.WriteLog(QLatin1String(prefix) + name + u' ' + QString::number(m_lineCounter));
}

void DeclarationScanner::ScanScriptFile(const QString& path)
{
    if (m_store.diagnosticMode)
        m_store.WriteLog(QStringLiteral("Parse_File: ") + path);
    // The file is logged even when its path is blank and nothing is scanned.
    if (path.trimmed().isEmpty())
        return;
    // The skip hook is asked only in clean-up mode.
    if (m_store.cleanupMode && hooks.skipFile && hooks.skipFile(path))
        return;
    if (hooks.fileStarted)
        hooks.fileStarted(path);
    // A failed read reports both an error message and the unreadable hook, which the driver turns
    // into a problem message.
    if (!readWholeFile(path)) {
        if (hooks.error)
            hooks.error(QStringLiteral("Fehler beim Parsen von \n") + path);
        if (hooks.unreadable)
            hooks.unreadable(path);
        return;
    }
    scanBytes(std::string_view(m_fileBuf.constData(), size_t(m_fileSize)));
    // Truncation is reported only when the line limit was hit and bytes are left after the last
    // line read.
    if (m_lineCounter >= kMaxLines && qint64(m_next) < m_fileSize && hooks.truncated)
        hooks.truncated(path, m_lineCounter);
}

bool DeclarationScanner::readWholeFile(const QString& path)
{
    // One buffer for every file of a scan; plain system calls, since a tree is
    // thousands of small files.
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    qint64 size = qint64(st.st_size);
    // The buffer is one byte longer than the file, so a file that did not grow is read whole with
    // room left over, and the next read returns 0 without a doubling; the buffer never shrinks,
    // and m_fileSize marks its valid part.
    if (m_fileBuf.size() < size + 1)
        m_fileBuf.resize(size + 1);
    qint64 got = 0;
    for (;;) {
        // A file that grew since fstat doubles the buffer until it fits.
        if (got == m_fileBuf.size())
            m_fileBuf.resize(m_fileBuf.size() * 2);
        const ssize_t n = ::read(fd, m_fileBuf.data() + got, size_t(m_fileBuf.size() - got));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        got += n;
    }
    ::close(fd);
    m_fileSize = got;
    return true;
#else
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    m_fileBuf = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return false;
    m_fileSize = m_fileBuf.size();
    return true;
#endif
}

void DeclarationScanner::scanBytes(std::string_view bytes)
{
    // Every per-file state is reset, since one scanner is reused for all the files of a run.
    m_data = bytes;
    m_next = 0;
    m_raw = {};
    m_line = {};
    m_noSlashes = false;
    m_peekValid = false;
    m_lineCounter = 0;
    m_eof = false;
    // This reads the first line; ParseStep then runs until a line read or fail sets m_eof.
    ReadNextLine();
    while (!m_eof)
        ParseStep();
    if (hooks.pump)
        hooks.pump(m_lineCounter);
    m_data = {};
    m_raw = {};
    m_line = {};
    m_peekValid = false;
}

QStringList DeclarationScanner::tokenize(std::string_view bytes)
{
    QStringList out;
    m_data = bytes;
    m_next = 0;
    m_raw = {};
    m_line = {};
    m_noSlashes = false;
    m_peekValid = false;
    m_lineCounter = 0;
    m_eof = false;
    ReadNextLine();
    for (;;) {
        // m_eof is checked after the peek: past the last line, PeekToken returns an empty token
        // with m_eof set.
        const std::string_view t = PeekToken();
        if (m_eof)
            break;
        out << decode(t);
        SkipToken();
    }
    m_data = {};
    m_raw = {};
    m_line = {};
    m_peekValid = false;
    return out;
}

void DeclarationScanner::ReadNextLine()
{
    m_peekValid = false;
    // Reaching kMaxLines ends the file as if no bytes were left.
    if (m_next >= m_data.size() || m_lineCounter >= kMaxLines) {
        m_eof = true;
        return;
    }
    const char* base = m_data.data();
    const size_t n = m_data.size();
    size_t e = m_next;
    while (e < n && base[e] != '\n' && base[e] != '\r')
        ++e;
    m_raw = m_data.substr(m_next, e - m_next);
    if (e < n) {
        // \r\n, a lone \r and a lone \n each end one line; a final line without any of them ends
        // at the end of the data.
        if (base[e] == '\r' && e + 1 < n && base[e + 1] == '\n')
            e += 2;
        else
            e += 1;
    }
    m_next = e;
    if (m_store.diagnosticMode)
        m_store.WriteLineLog(m_raw);
    ++m_lineCounter;
    // The pump hook fires on every 64th line, when the low six bits of the counter are zero.
    if (hooks.pump && (m_lineCounter & 63) == 0)
        hooks.pump(m_lineCounter);
    // m_raw keeps the untrimmed line for the comment text that ruleOutput takes.
    m_line = trimSpaces(m_raw);
    m_noSlashes = false;
}

std::string_view DeclarationScanner::PeekToken()
{
    if (m_peekValid)
        return m_tok;
    for (;;) {
        // Line comments (also inside string literals).
        if (!m_noSlashes) {
            const size_t s = m_line.find("//");
            if (s == std::string_view::npos) {
                // The flag spares this search until the line changes.
                m_noSlashes = true;
            } else {
                if (m_line.find("*/", s) != std::string_view::npos) {
                    const size_t e = m_line.find("*/") + 2;
                    const size_t b = m_line.find("/*");
                    if (b == std::string_view::npos || b >= e) {
                        // The */ stands inside the line comment.
                        m_line = m_line.substr(0, s);
                    } else if (b == 0) {
                        m_line = m_line.substr(e);
                    } else {
                        std::string joined;
                        joined.reserve(m_line.size());
                        joined.append(m_line.substr(0, b));
                        joined.append(m_line.substr(e));
                        setOwnLine(std::move(joined));
                    }
                } else {
                    m_line = m_line.substr(0, s);
                }
                // The new line may hold another //, so the check runs again.
                continue;
            }
        }

        // TABs count as spaces; the view is trimmed of both.
        size_t ts = 0, te = m_line.size();
        while (ts < te && (m_line[ts] == ' ' || m_line[ts] == '\t'))
            ++ts;
        while (te > ts && (m_line[te - 1] == ' ' || m_line[te - 1] == '\t'))
            --te;
        // An empty rest reads the next line; at the end of the data the empty view falls through
        // and is returned as an empty token.
        if (ts == te && !m_eof) {
            ReadNextLine();
            continue;
        }

        // The token: a word (a '.' right after a digit belongs to it) or one delimiter.
        size_t i = ts;
        while (i < te) {
            const char c = m_line[i];
            // Example: `3.5;` gives the word `3.5`, while `a.b` gives `a`, `.` and `b`.
            if (isDelimiter(c) && !(c == '.' && i > ts && isDigit(m_line[i - 1])))
                break;
            ++i;
        }
        // A delimiter at the start is a token of one byte.
        if (i == ts && ts < te)
            i = ts + 1;

        // Block comment: drop everything through the next */ (the text /*/ is a
        // complete comment), reading further lines as needed.
        if (te - ts >= 2 && m_line[ts] == '/' && m_line[ts + 1] == '*') {
            // The rest is copied into an owned buffer, TABs as spaces, before later lines replace
            // m_line.
            std::string rest(m_line.substr(ts, te - ts));
            for (char& c : rest) {
                if (c == '\t')
                    c = ' ';
            }
            setOwnLine(std::move(rest));
            for (;;) {
                const size_t k = m_line.find("*/");
                if (k != std::string_view::npos) {
                    m_line = m_line.substr(k + 2);
                    break;
                }
                ReadNextLine();
                if (m_eof) {
                    // An unterminated block comment ends the file.
                    m_line = {};
                    break;
                }
            }
            m_noSlashes = false;
            m_peekValid = false;
            continue;
        }

        // String literal: through the next double quote on the line, or to its end.
        if (i == ts + 1 && m_line[ts] == '"') {
            // Only quotes before te count; an unterminated literal runs to the end of the trimmed
            // line.
            const size_t close = m_line.substr(0, te).find('"', ts + 1);
            i = close == std::string_view::npos ? te : close + 1;
        }

        std::string_view tok = m_line.substr(ts, i - ts);
        if (tok.empty() && !m_eof) {
            ReadNextLine();
            continue;
        }
        // Only a literal can hold a TAB, since TAB is a delimiter; its TABs become spaces in
        // m_tokOwn, which then holds the token.
        m_tokHadTab = tok.find('\t') != std::string_view::npos;
        if (m_tokHadTab) {
            m_tokOwn.assign(tok);
            for (char& c : m_tokOwn) {
                if (c == '\t')
                    c = ' ';
            }
            tok = trimSpaces(m_tokOwn);
        }
        m_tok = tok;
        m_tokStart = ts;
        m_peekValid = true;
        return m_tok;
    }
}

void DeclarationScanner::SkipToken()
{
    const std::string_view t = PeekToken();
    if (m_eof || t.empty())
        return;
    size_t cut;
    if (!m_tokHadTab) {
        cut = m_tokStart + t.size();
    } else {
        // The literal's TABs became spaces, so its text may not occur in the line.
        const size_t at = m_line.find(t);
        cut = at != std::string_view::npos ? at + t.size() : t.size() - 1;
    }
    // The rest is trimmed of spaces only; leading TABs are skipped at the next peek.
    m_line = trimSpaces(m_line.substr(std::min(cut, m_line.size())));
    m_peekValid = false;
}

bool DeclarationScanner::peek(QString* out)
{
    const std::string_view t = PeekToken();
    // peek and take return false at the end of the data, which ends the calling rule without
    // storing anything.
    if (m_eof)
        return false;
    if (out)
        *out = decode(t);
    return true;
}

bool DeclarationScanner::take(QString* out)
{
    if (!peek(out))
        return false;
    SkipToken();
    return true;
}

bool DeclarationScanner::takeKeyword(const char* upperKeyword)
{
    const std::string_view t = PeekToken();
    if (m_eof || !is(t, upperKeyword))
        return false;
    SkipToken();
    return true;
}

bool DeclarationScanner::consume()
{
    return take(nullptr);
}

void DeclarationScanner::fail()
{
    if (hooks.error)
        hooks.error(QStringLiteral("Fehler beim Parsen func Headline"));
    // Setting m_eof ends the scan of this file, because scanBytes stops calling ParseStep; every
    // rule uses this message when the store rejects an entry.
    m_eof = true;
}

void DeclarationScanner::ParseStep()
{
    const std::string_view t = PeekToken();
    if (m_eof)
        return;
    // Clean-up mode records every token with its file and line, and looks for no declarations.
    if (m_store.cleanupMode) {
        m_store.RecordOccurrence(decode(t), m_currentFile, m_lineCounter);
        SkipToken();
        return;
    }
    switch (t.size()) {
    case 3:
        if (is(t, "VAR"))
            return ruleVar();
        break;
    case 4:
        if (is(t, "FUNC"))
            return ruleFunc();
        break;
    case 5:
        if (is(t, "CONST"))
            return ruleConst();
        if (is(t, "CLASS"))
            return ruleClass();
        break;
    case 8:
        if (is(t, "INSTANCE"))
            return ruleInstance();
        break;
    case 9:
        if (is(t, "AI_OUTPUT"))
            return ruleOutput();
        break;
    default:
        break;
    }
    // Any other token is dropped one at a time, so declarations are found wherever they stand,
    // inside function bodies too.
    SkipToken();
}

void DeclarationScanner::ruleVar()
{
    QString type, name;
    if (!takeKeyword("VAR"))
        return;
    // Example: `var int x;` gives type `int` and name `x`; the `;` is left to ParseStep.
    if (!take(&type) || !take(&name))
        return;
    if (!m_store.addVar(type, name))
        return fail();
    log("var: ", name);
}

void DeclarationScanner::ruleConst()
{
    QString type, name;
    if (!consume() || !take(&type) || !take(&name))
        return;
    // A name that starts with TOPIC_ is stored as a topic as well as a constant.
    if (TextCodec::upper(name).startsWith(QLatin1String("TOPIC_")) && !m_store.addTopic(name))
        return fail();
    if (!m_store.addConst(type, name))
        return fail();
    log("const: ", name);
}

void DeclarationScanner::ruleClass()
{
    QString name;
    if (!takeKeyword("CLASS"))
        return;
    if (!take(&name))
        return;
    if (!m_store.addClass(name))
        return fail();
    log("class: ", name);
}

void DeclarationScanner::ruleInstance()
{
    if (!takeKeyword("INSTANCE"))
        return;
    QString names[3];
    qsizetype count = 0;
    QString sep;
    // Example: `instance A, B (C_NPC)` takes A and B, and the loop ends at the separator `(`;
    // names past the third are counted but not kept.
    do {
        QString name;
        if (!take(&name))
            return;
        if (count < 3)
            names[count] = name;
        ++count;
        if (!take(&sep))
            return;
    } while (sep == QLatin1String(","));

    QString parent;
    if (!peek(&parent))
        return;
    const bool npc = TextCodec::upper(parent) == QLatin1String("NPC_DEFAULT");
    QString display;
    if (npc) {
        // Drops NPC_DEFAULT and the two tokens after it, then looks for `name`.
        if (!consume() || !consume() || !consume())
            return;
        QString next;
        if (!peek(&next))
            return;
        display = names[0];
        if (TextCodec::upper(next) == QLatin1String("NAME")) {
            if (!consume() || !consume())
                return;
            QString value;
            if (!peek(&value))
                return;
            // Example: after name = "Guard" the display name is Guard; a value of two quotes, or
            // one without a leading quote, leaves the instance name.
            if (value.startsWith(u'"') && value.size() > 2)
                display = value.mid(1, value.size() - 2);
        }
    }
    // Drops the parent when it is not NPC_DEFAULT; otherwise it drops the token after the bracket,
    // or the name's value.
    if (!consume())
        return;

    if (npc && !m_store.addNpc(display, names[0]))
        return fail();
    // Instances are added last name first; names past the third go in as empty strings.
    for (qsizetype i = count - 1; i >= 0; --i) {
        if (!m_store.addInstance(i < 3 ? names[i] : QString(), parent))
            return fail();
    }
    log("Instance: ", names[0]);
}

void DeclarationScanner::ruleFunc()
{
    QString type, name;
    if (!takeKeyword("FUNC"))
        return;
    if (!take(&type) || !take(&name))
        return;
    // Example: `func int f(var int a, var int b) {` builds `FUNC int f (`, `var int a,` and `var
    // int b)` on separate lines, and the SkipToken after the loop drops the `{`; for `func void
    // f()` the loop breaks at the `)`, and that SkipToken drops it.
    QString sig = QStringLiteral("FUNC ") + type + u' ' + name + QStringLiteral(" (\n");
    QString t;
    if (!peek(&t))
        return;
    for (;;) {
        if (m_eof)
            return;
        SkipToken();
        if (t == QLatin1String(")"))
            break;
        if (t == QLatin1String("(")) {
            QString next;
            if (!peek(&next))
                return;
            if (next == QLatin1String(")"))
                break;
        }
        QString a, b, c;
        if (!take(&a) || !take(&b) || !take(&c))
            return;
        sig += a + u' ' + b + u' ' + c;
        if (!peek(&t))
            return;
        sig += t + u'\n';
    }
    SkipToken();
    if (m_eof)
        return;
    if (!m_store.addFunc(name, type, sig))
        return fail();
    log("func: ", name);
}

void DeclarationScanner::ruleOutput()
{
    QString speaker, listener, literal;
    // Drops AI_OUTPUT and `(`; each name is then read and dropped together with the comma after
    // it.
    if (!consume() || !consume())
        return;
    if (!peek(&speaker) || !consume() || !consume())
        return;
    if (!peek(&listener) || !consume() || !consume())
        return;
    if (!peek(&literal))
        return;
    OutputEntry e;
    // Cuts off the first and last characters, which are the literal's quotes.
    e.identifier = literal.size() < 2 ? QString() : literal.mid(1, literal.size() - 2);
    // The text is whatever follows // on the raw line that holds the literal; PeekToken had cut
    // that comment from m_line.
    const size_t s = m_raw.find("//");
    if (s != std::string_view::npos)
        e.text = decode(m_raw.substr(s + 2));
    e.line = qint16(m_lineCounter);
    e.speaker = speaker;
    e.listener = listener;
    e.file = m_currentFile;
    if (!m_store.addOutput(e))
        return fail();
    log("AI: ", e.identifier);
}
