#pragma once
// Generated Daedalus text is written in the source as raw string literals that read
// like the output. Two marks keep the invisible parts visible and safe from editors
// that trim lines:
//   ⇥  stands for one TAB character
//   ¶  ends a line whose trailing spaces belong to the text (the mark itself is dropped)
// Line ends in the literal become CR LF. Placeholders are written {Name} and filled in
// one pass, so a value that itself looks like a placeholder is never filled again.
#include <QHash>
#include <QString>

namespace TemplateText {

// Turns a template literal (UTF-8, LF line ends, marks as above) into the text with
// TABs and CR LF line ends. A first line break right after the opening of the raw
// literal is dropped.
QString expand(const char* utf8Template);

// Replaces each {Key} of `values` in `text`; braces that name no key stay as they are.
QString fill(const QString& text, const QHash<QString, QString>& values);

// Every space becomes "_".
QString underscoreSpaces(const QString& s);

} // namespace TemplateText
