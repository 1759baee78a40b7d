#pragma once
// The rows of the AI_Output recorder: every spoken line of the keyword store whose
// identifier contains the filter text (without regard to case), in store order, with
// its voice file's name and whether that file exists; and the listing file
// "AI_Output.txt" that names them, three lines per row.
#include "knowledge/keywordstore.h"
#include "voice/voicefolder.h"

#include <QList>
#include <QString>

struct OutputRow {
    QString info; // identifier + ".wav", the voice file's name
    QString npc1;
    QString npc2;
    QString text;
    QString vorhanden; // "ja" or "nein"
    QString script;
    QString line;
};

namespace OutputListing {

// The rows for `filter` (empty: every line). Entries without an identifier are left out.
QList<OutputRow> rows(const QList<OutputEntry>& outputs, const QString& filter, const VoiceFolder::Listing& files);

// The listing file's text: per row the identifier in double quotes, the spoken text and
// a line of one space, each ending in CR LF.
QString listingText(const QList<OutputRow>& rows);

// The listing file in the program folder.
QString listingPath();

// Writes the listing file (Windows-1252); false when it cannot be written.
bool writeListing(const QString& path, const QString& text);

} // namespace OutputListing
