#pragma once
// A language definition: a named, ordered set of token groups, each with a colour,
// that says how the editor colours a text. A group is either a list of words or a
// span between a start and an end token (comments, strings, braces). A group is
// recognised only inside the groups named as its parents, or at the top level of
// the text when `topLevel` is set.
//
// DefinitionStyler turns a definition into a matcher that styles UTF-8 text one
// line at a time, carrying the open spans from one line to the next, so that an
// editor can restyle only the lines it is asked for.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// 13 highlighting colours, each 0x00BBGGRR.
using ColourTable = std::array<quint32, 13>;
ColourTable defaultColourTable();
// 0x00BBGGRR from red, green, blue.
constexpr quint32 bgr(int r, int g, int b)
{
    return quint32(r) | (quint32(g) << 8) | (quint32(b) << 16);
}

// The entry of the colour table that colours the highlighting group of this name, -1
// for a group with a colour of its own (the braces, the classes). Both comment groups
// share entry 7.
int colourTableIndexOfGroup(const QString& groupName);
// The German caption of a colour-table entry in the properties dialog.
QString colourTableCaption(int index);

struct TokenGroup {
    QString name;
    // Set on spans with start and end tokens; clear on word lists.
    bool delimited = false;
    // Set on the brace group: its span holds code of its own.
    bool scope = false;
    // 0x00BBGGRR.
    quint32 colour = 0;
    // Recognised at the top level of the text.
    bool topLevel = true;
    // Names of the groups inside whose spans this group is recognised.
    QStringList parents;
    // A delimited group: its start and end tokens (the n-th end closes the n-th
    // start; a span without end tokens ends at the line end). A word group: its
    // words in startTokens.
    QStringList startTokens;
    QStringList endTokens;
    // The span ends at the line end even without its end token (a string literal
    // cannot run over a line break).
    bool endsAtLineEnd = false;
};

struct LanguageDefinition {
    QString name;
    QList<TokenGroup> groups;

    int indexOf(const QString& groupName) const;
    TokenGroup* group(const QString& groupName);
};

// Styles text by a definition. Style 0 is plain text; group i has style i + 1.
// The state between lines is the stack of open spans, kept as one number (0 =
// nothing open) that the editor can store per line. Numbers stay valid for the
// life of the styler.
class DefinitionStyler {
public:
    explicit DefinitionStyler(const LanguageDefinition& def);

    static int styleOf(int groupIndex) { return groupIndex + 1; }
    int groupCount() const { return int(m_groups.size()); }

    // Styles `len` bytes of UTF-8 text that start at a line start, in `state`,
    // writing one style byte per text byte to `styles`. Appends the state after each
    // line break to `lineEndStates` when given, and returns the state at the end.
    int style(const char* text, qsizetype len, int state, char* styles,
              std::vector<int>* lineEndStates = nullptr);

    // The group a word belongs to when met inside `context` (a group index, -1 =
    // top level), or -1.
    int wordGroup(const char* word, qsizetype len, int context) const;
    // The innermost open group of a state, -1 for none.
    int openGroup(int state) const { return m_nodes[state].group; }
    // How many spans a state has open.
    int depth(int state) const;

private:
    struct Group {
        bool delimited = false;
        bool scope = false;
        bool endsAtLineEnd = false;
        std::vector<std::string> starts, ends; // UTF-8
    };
    // What may start inside the top level (index 0) or inside group i (index i + 1).
    struct Context {
        std::vector<int> spans; // delimited groups, in definition order
        bool firstByte[256] = {};
        std::vector<char> wordAllowed; // per group
        bool anyWords = false;
    };
    // One open span on top of the span stack of `parent`.
    struct Node {
        int parent;
        int group;
        int endToken; // index into the group's end tokens
    };
    int push(int state, int group, int endToken);
    const Context& contextOf(int group) const { return m_contexts[size_t(group + 1)]; }

    std::vector<Group> m_groups;
    std::vector<Context> m_contexts;
    // Upper-cased word -> the first group holding it; words of several groups list
    // the others, in definition order, in m_moreGroups. The keys point into m_pool.
    std::string m_pool;
    std::unordered_map<std::string_view, int> m_words;
    std::unordered_map<std::string_view, std::vector<int>> m_moreGroups;
    std::vector<Node> m_nodes; // [0] = nothing open
    std::unordered_map<quint64, int> m_children;
    mutable std::string m_key;
};

// Upper-cases a UTF-8 word for the case-insensitive word lookup (one character at a
// time, ß stays ß).
void upperUtf8(const char* word, qsizetype len, std::string& out);
