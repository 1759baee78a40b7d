/*
 * Builds the editor's syntax definitions from a word file and the keyword store's names.
 * parseWordFile splits the /C1../C6 sections into word lists. buildHighlighting puts those words
 * and the store's instances, functions, variables, constants and classes into word groups of the
 * "Deadalus" definition; it also collects completion words, writes one declaration line per name
 * into the keywords file and makes the combo items for NPCs and topics. Small helpers build the
 * delimited span groups, the word groups and the scope group, and every group names the scope
 * group as its parent. emptyDaedalusDefinition and iniDefinition build the same layout without
 * words, or with a fixed list of INI keys.
 */
#include "knowledge/builddefinitions.h"
#include "base/textfile.h"

#include "base/textcodec.h"
#include "knowledge/keywordstore.h"


namespace {

const QString kScope = QStringLiteral("Scope Keywords");

// A delimited group under the scope group: it opens at any of the start tokens and closes at any
// of the end tokens. Line Comments passes no end tokens.
TokenGroup spanGroup(const QString& name, quint32 colour, QStringList starts, QStringList ends = {})
{
    TokenGroup g;
    g.name = name;
    g.delimited = true;
    g.colour = colour;
    g.parents = {kScope};
    g.startTokens = std::move(starts);
    g.endTokens = std::move(ends);
    return g;
}

// A plain word group whose only start token is the placeholder. buildHighlighting appends real
// words behind the placeholder, while iniDefinition replaces the whole list.
TokenGroup wordGroup(const QString& name, quint32 colour, const QString& placeholder)
{
    TokenGroup g;
    g.name = name;
    g.colour = colour;
    g.parents = {kScope};
    g.startTokens = {placeholder};
    return g;
}

// The scope group is named kScope, so the parents of every other group point at it.
TokenGroup scopeGroup(QStringList starts, QStringList ends)
{
    TokenGroup g = spanGroup(kScope, bgr(255, 0, 0), std::move(starts), std::move(ends));
    g.scope = true;
    return g;
}

// The groups of steps 3.1 to 3.4: braces, the two comments, strings.
void addDaedalusSpans(LanguageDefinition& def, const ColourTable& c)
{
    def.groups << scopeGroup({QStringLiteral("{"), QStringLiteral("[")}, {QStringLiteral("}"), QStringLiteral("]")});
    def.groups << spanGroup(QStringLiteral("Line Comments"), c[7], {QStringLiteral("//")});
    def.groups << spanGroup(QStringLiteral("Comments"), c[7], {QStringLiteral("/*")}, {QStringLiteral("*/")});
    TokenGroup str = spanGroup(QStringLiteral("Strings"), c[8], {QStringLiteral("\"")}, {QStringLiteral("\"")});
    // A Daedalus string cannot run over a line break: an unclosed quote colours the
    // rest of its line, not the rest of the file.
    str.endsAtLineEnd = true;
    def.groups << str;
}

QStringList linesOf(const QString& text)
{
    return TextCodec::splitLines(text);
}

// The line holds a section's end: a slash, or "EndOfFile" in any case.
bool endsSection(const QString& line)
{
    // Example: "a/b" ends the section just as "endoffile" does.
    return line.contains(u'/') || line.contains(QLatin1String("EndOfFile"), Qt::CaseInsensitive);
}

} // namespace

StoreNames storeNamesOf(const KeywordStore& st)
{
    StoreNames n;
    for (const auto& e : st.InstanceList)
        n.instances << e.name;
    for (const auto& e : st.FuncList)
        n.functions << e.name;
    for (const auto& e : st.VarList)
        n.variables << e.name;
    for (const auto& e : st.ConstList)
        n.constants << e.name;
    for (const auto& e : st.ClassList)
        n.classes << e.name;
    for (const auto& e : st.NpcList)
        n.npcs << qMakePair(e.displayName, e.instanceName);
    for (const auto& e : st.TopicList)
        n.topics << e.name;
    return n;
}

WordFileSections parseWordFile(const QString& text)
{
    WordFileSections out;
    // Each section starts after the first case-insensitive match of /Cn, searched from the start
    // of the text. Sections are found independently, so their order in the file does not matter,
    // and a missing marker leaves its section empty.
    for (int n = 1; n <= 6; ++n) {
        const QString marker = QStringLiteral("/C%1").arg(n);
        const qsizetype at = text.indexOf(marker, 0, Qt::CaseInsensitive);
        if (at < 0)
            continue;
        // The rest of the marker's own line counts as the first line; when that rest is blank, it
        // is skipped.
        const QStringList lines = linesOf(text.mid(at + marker.size()));
        for (const QString& line : lines) {
            if (endsSection(line))
                break;
            if (line.trimmed().isEmpty())
                continue;
            // A line may carry a "<p\>" tail, and then only the trimmed text before the tail is
            // kept. A line without the tail is kept untrimmed. Example: "Hero <p\>x" yields
            // "Hero", while " Hero " stays " Hero ".
            const qsizetype p = line.indexOf(QLatin1String("<p\\>"));
            const QString word = p >= 0 ? line.left(p).trimmed() : line;
            if (!word.isEmpty())
                out[size_t(n - 1)] << word;
        }
    }
    return out;
}

LanguageDefinition emptyDaedalusDefinition(const ColourTable& c)
{
    LanguageDefinition def;
    def.name = QStringLiteral("Deadalus");
    addDaedalusSpans(def, c);
    // Keywords1..Keywords6 take the colours c[1]..c[6], each with its own placeholder token.
    for (int n = 1; n <= 6; ++n)
        def.groups << wordGroup(QStringLiteral("Keywords%1").arg(n), c[size_t(n)], QStringLiteral("KeywordTokens%1").arg(n));
    TokenGroup text;
    text.name = QStringLiteral("Text");
    text.colour = c[0];
    text.parents = {kScope};
    def.groups << text;
    return def;
}

LanguageDefinition iniDefinition(const ColourTable& c)
{
    LanguageDefinition ini;
    ini.name = QStringLiteral("INI Syntax");
    ini.groups << scopeGroup({QStringLiteral("{")}, {QStringLiteral("}")});
    ini.groups << spanGroup(QStringLiteral("Line Comments"), c[7], {QStringLiteral(";")});
    // Section headers show in the comment colour.
    ini.groups << spanGroup(QStringLiteral("Comments"), c[7], {QStringLiteral("[")}, {QStringLiteral("]")});
    TokenGroup keys = wordGroup(QStringLiteral("Keywords1"), c[1], QString());
    keys.startTokens = {
        QStringLiteral("Title"),         QStringLiteral("Version"),        QStringLiteral("Authors"),
        QStringLiteral("Webpage"),       QStringLiteral("Description"),    QStringLiteral("Icon"),
        QStringLiteral("VDF"),           QStringLiteral("Game"),           QStringLiteral("FightAI"),
        QStringLiteral("Menu"),          QStringLiteral("Camera"),         QStringLiteral("Music"),
        QStringLiteral("SoundEffects"),  QStringLiteral("ParticleEffects"), QStringLiteral("VisualEffects"),
        QStringLiteral("OutputUnits"),   QStringLiteral("World"),          QStringLiteral("Player"),
        QStringLiteral("show_Info"),     QStringLiteral("show_InfoX"),     QStringLiteral("show_InfoY"),
        QStringLiteral("show_Version"),  QStringLiteral("show_VersionX"),  QStringLiteral("show_VersionY"),
        QStringLiteral("show_Focus"),    QStringLiteral("show_FocusItm"),  QStringLiteral("show_FocusMob"),
        QStringLiteral("show_FocusNpc"), QStringLiteral("show_FocusBar"),  QStringLiteral("force_Subtitles"),
        QStringLiteral("force_Parameters"),
    };
    ini.groups << keys;
    return ini;
}

// Builds everything in one pass. The spans go into def at once, while the six word groups and Text
// are held back so that they can be filled first and then appended after the spans, in a fixed
// order: spans, word groups, store groups, Text.
HighlightBuild buildHighlighting(const QString& wordFileText, const ColourTable& c, const StoreNames& store)
{
    HighlightBuild b;
    // Step 3: spans now, the six word groups and "Text" held back until filled.
    LanguageDefinition def;
    addDaedalusSpans(def, c);
    QList<TokenGroup> keywords;
    for (int n = 1; n <= 6; ++n)
        keywords << wordGroup(QStringLiteral("Keywords%1").arg(n), c[size_t(n)], QStringLiteral("KeywordTokens%1").arg(n));
    TokenGroup text;
    text.name = QStringLiteral("Text");
    text.colour = c[0];
    text.parents = {kScope};

    // Step 4: without a word file the build ends here.
    if (wordFileText.isEmpty())
        return b;

    // Without a word file the function has already returned a default build (complete false, both
    // definitions empty). Past this point, addWord stops adding once kMaxCompletionWords words are
    // held, but each word still goes into its token group.
    auto addWord = [&b](const QString& w) {
        if (b.completionWords.size() < kMaxCompletionWords)
            b.completionWords << w;
    };

    // Steps 5 and 6.
    const WordFileSections sections = parseWordFile(wordFileText);
    // Section n fills the group Keywords(n+1); every word is also offered as a completion word.
    for (int n = 0; n < 6; ++n)
        for (const QString& w : sections[size_t(n)]) {
            addWord(w);
            keywords[n].startTokens << w;
        }
    def.groups << keywords;

    // Steps 7 to 9: the store groups and the keywords file.
    QString vek;
    // One row per store list: the group name, its placeholder token, its colour, the names
    // themselves, and the text written before and after each name in the keywords file.
    struct StoreGroup {
        const char* name;
        const char* placeholder;
        quint32 colour;
        const QStringList* names;
        const char* linePrefix;
        const char* lineSuffix;
    };
    const StoreGroup groups[] = {
        {"Instancen", "KeywordsTokensInstancen", c[9], &store.instances, "INSTANCE ", "(C_INFO"},
        {"Func", "KeywordsTokensFunc", c[10], &store.functions, "FUNC VOID ", ""},
        {"Var", "KeywordsTokensVar", c[11], &store.variables, "VAR INT ", ""},
        {"Const", "KeywordsTokensConst", c[12], &store.constants, "CONST INT ", ""},
        {"Class", "KeywordsTokensClass", bgr(0, 0, 255), &store.classes, "CLASS ", ""},
    };
    // Each non-empty name goes into its group, into the completion words and into one CR LF line
    // of the keywords file. Example: the instance DIA_X gives the line "INSTANCE DIA_X(C_INFO",
    // and the function F gives "FUNC VOID F".
    for (const StoreGroup& sg : groups) {
        TokenGroup g = wordGroup(QString::fromLatin1(sg.name), sg.colour, QString::fromLatin1(sg.placeholder));
        const QLatin1String prefix(sg.linePrefix), suffix(sg.lineSuffix);
        for (const QString& name : *sg.names) {
            if (name.isEmpty())
                continue;
            g.startTokens << name;
            addWord(name);
            vek += prefix;
            vek += name;
            vek += suffix;
            vek += QLatin1String("\r\n");
        }
        def.groups << g;
    }
    // Text is appended after all the word groups.
    def.groups << text;
    b.keywordsFile = TextCodec::encode(vek);

    // Step 10.
    def.name = QStringLiteral("Deadalus");
    b.daedalus = std::move(def);
    // Step 11.
    b.ini = iniDefinition(c);
    // Step 12.
    for (int i = 0; i < store.npcs.size(); ++i)
        b.npcItems << ComboItem{store.npcs[i].first + QLatin1String("  ") + store.npcs[i].second, i + 1};
    for (int i = 0; i < store.topics.size(); ++i)
        b.topicItems << ComboItem{store.topics[i], i + 1};
    // complete becomes true only on this path, after both definitions and every list have been
    // filled.
    b.complete = true;
    return b;
}

bool writeKeywordsFile(const QString& path, const QByteArray& content)
{
    return TextFile::writeBytes(path, content) == TextFile::Result::Ok;
}

bool isIniDocument(const QString& name)
{
    // Example: "System.ini" and "X.INI" both count; "x.ini.bak" does not.
    return name.endsWith(QLatin1String(".INI"), Qt::CaseInsensitive);
}
