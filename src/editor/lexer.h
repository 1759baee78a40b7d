#pragma once
// The one lexer of the editor: colours a text by any LanguageDefinition. Styling is
// incremental: the editor asks for a range, the lexer styles whole lines from the
// start of the first, starting from the span state stored at the end of the line
// before (Scintilla's per-line state), and stores the state at the end of every line
// it styles. An edit that opens or closes a block comment far above therefore
// restyles correctly from that line on.
#include "editor/languagedefinition.h"

#include <Qsci/qscilexercustom.h>
#include <QFont>
#include <memory>

class DefinitionLexer : public QsciLexerCustom {
    Q_OBJECT
public:
    explicit DefinitionLexer(const LanguageDefinition& def, QObject* parent = nullptr);
    ~DefinitionLexer() override;

    const LanguageDefinition& definition() const { return m_def; }
    // Replaces the definition; the attached editor is restyled from its start.
    void setDefinition(const LanguageDefinition& def);

    const char* language() const override;
    QString description(int style) const override;
    QColor defaultColor(int style) const override;
    QFont defaultFont(int style) const override;
    void styleText(int start, int end) override;
    // A font for every style (style -1) is kept, so that a later definition keeps it.
    void setFont(const QFont& font, int style = -1) override;

    static QFont editorFont();
    static QColor toColor(quint32 bgr);

private:
    void applyDefinition();
    LanguageDefinition m_def;
    QFont m_font;
    QByteArray m_name;
    std::unique_ptr<DefinitionStyler> m_styler;
    QByteArray m_text, m_styles;
    std::vector<int> m_lineStates;
};
