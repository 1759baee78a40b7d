#include "editor/lexer.h"

#include <Qsci/qsciscintilla.h>
#include <QFontDatabase>

DefinitionLexer::DefinitionLexer(const LanguageDefinition& def, QObject* parent)
    : QsciLexerCustom(parent)
    , m_font(editorFont())
{
    m_def = def;
    applyDefinition();
}

DefinitionLexer::~DefinitionLexer() = default;

void DefinitionLexer::setDefinition(const LanguageDefinition& def)
{
    m_def = def;
    applyDefinition();
    if (QsciScintilla* ed = editor()) {
        // Old line states name spans of the old definition: start over. What the
        // editor shows is restyled now, the rest when it comes into view.
        // (SCI_CLEARDOCUMENTSTYLE would mark the whole text as styled.)
        using B = QsciScintillaBase;
        const long first = ed->SendScintilla(B::SCI_DOCLINEFROMVISIBLE, ed->SendScintilla(B::SCI_GETFIRSTVISIBLELINE));
        const long last = first + ed->SendScintilla(B::SCI_LINESONSCREEN) + 1;
        ed->SendScintilla(B::SCI_STARTSTYLING, 0UL);
        ed->SendScintilla(B::SCI_COLOURISE, 0UL, ed->SendScintilla(B::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(last)));
        ed->viewport()->update();
    }
}

void DefinitionLexer::applyDefinition()
{
    m_name = m_def.name.toUtf8();
    m_styler = std::make_unique<DefinitionStyler>(m_def);
    const QFont f = m_font;
    for (int s = 0; s <= m_styler->groupCount(); ++s) {
        setColor(defaultColor(s), s);
        QsciLexerCustom::setFont(f, s);
        setPaper(QColor(Qt::white), s);
    }
    setDefaultFont(f);
    setDefaultColor(defaultColor(0));
    setDefaultPaper(QColor(Qt::white));
}

const char* DefinitionLexer::language() const
{
    return m_name.constData();
}

QString DefinitionLexer::description(int style) const
{
    if (style == 0)
        return QStringLiteral("Text");
    if (style >= 1 && style <= m_def.groups.size())
        return m_def.groups[style - 1].name;
    return {};
}

QColor DefinitionLexer::toColor(quint32 v)
{
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

QColor DefinitionLexer::defaultColor(int style) const
{
    if (style >= 1 && style <= m_def.groups.size())
        return toColor(m_def.groups[style - 1].colour);
    // Plain text takes the colour of the group "Text" where the definition has one.
    const int t = m_def.indexOf(QStringLiteral("Text"));
    return t >= 0 ? toColor(m_def.groups[t].colour) : QColor(Qt::black);
}

QFont DefinitionLexer::editorFont()
{
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setPointSize(10);
    return f;
}

QFont DefinitionLexer::defaultFont(int) const
{
    return m_font;
}

void DefinitionLexer::setFont(const QFont& font, int style)
{
    if (style < 0)
        m_font = font;
    QsciLexerCustom::setFont(font, style);
}

void DefinitionLexer::styleText(int start, int end)
{
    QsciScintilla* ed = editor();
    if (!ed || end <= start)
        return;
    using B = QsciScintillaBase;
    // Whole lines: from the start of the first line to the end of the last one.
    const long firstLine = ed->SendScintilla(B::SCI_LINEFROMPOSITION, static_cast<unsigned long>(start));
    const long lastLine = ed->SendScintilla(B::SCI_LINEFROMPOSITION, static_cast<unsigned long>(end - 1));
    const long from = ed->SendScintilla(B::SCI_POSITIONFROMLINE, static_cast<unsigned long>(firstLine));
    long to = ed->SendScintilla(B::SCI_POSITIONFROMLINE, static_cast<unsigned long>(lastLine + 1));
    const long docLen = ed->SendScintilla(B::SCI_GETLENGTH);
    if (to < 0 || to > docLen || lastLine + 1 >= ed->SendScintilla(B::SCI_GETLINECOUNT))
        to = docLen;
    const long len = to - from;
    if (len <= 0)
        return;
    int state = firstLine > 0 ? int(ed->SendScintilla(B::SCI_GETLINESTATE, static_cast<unsigned long>(firstLine - 1))) : 0;

    // SCI_GETTEXTRANGE writes a terminating NUL: the buffer holds one byte more.
    m_text.resize(len + 1);
    ed->SendScintilla(B::SCI_GETTEXTRANGE, int(from), int(to), m_text.data());
    m_styles.resize(len);
    m_lineStates.clear();
    state = m_styler->style(m_text.constData(), len, state, m_styles.data(), &m_lineStates);
    // The last line of the document has no line break: its state is the end state.
    if (qsizetype(m_lineStates.size()) < lastLine - firstLine + 1)
        m_lineStates.push_back(state);

    for (size_t k = 0; k < m_lineStates.size(); ++k)
        ed->SendScintilla(B::SCI_SETLINESTATE, static_cast<unsigned long>(firstLine + long(k)),
                          static_cast<long>(m_lineStates[k]));
    ed->SendScintilla(B::SCI_STARTSTYLING, static_cast<unsigned long>(from));
    ed->SendScintilla(B::SCI_SETSTYLINGEX, static_cast<unsigned long>(len), m_styles.constData());
}
