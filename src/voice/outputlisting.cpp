/*
 * Builds the AI_Output recorder's rows from the keyword store's spoken lines and turns them into
 * the listing file's text. rows() filters and describes each entry, listingText() formats the rows
 * it returns, and writeListing() saves that text to the path from listingPath().
 */
#include "voice/outputlisting.h"

#include "base/programfolder.h"
#include "base/textfile.h"

namespace OutputListing {

QList<OutputRow> rows(const QList<OutputEntry>& outputs, const QString& filter, const VoiceFolder::Listing& files)
{
    QList<OutputRow> out;
    for (const OutputEntry& e : outputs) {
        if (e.identifier.isEmpty())
            continue;
        if (!filter.isEmpty() && !e.identifier.contains(filter, Qt::CaseInsensitive))
            continue;
        OutputRow r;
        r.info = e.identifier + QStringLiteral(".wav");
        r.npc1 = e.speaker;
        r.npc2 = e.listener;
        r.text = e.text;
        // The folder listing is read once by the caller, so each row's lookup is a
        // case-insensitive hash check rather than a disk query.
        r.vorhanden = files.exists(r.info) ? QStringLiteral("ja") : QStringLiteral("nein");
        r.script = e.file;
        r.line = QString::number(e.line);
        out.append(r);
    }
    return out;
}

QString listingText(const QList<OutputRow>& rows)
{
    QString text;
    for (const OutputRow& r : rows) {
        // Drops the four characters of the ".wav" that rows() appended, so "Hello.wav" becomes
        // "Hello" again.
        const QString identifier = r.info.left(r.info.size() - 4);
        // For identifier "X" and text "Hi" this appends "\"X\"\r\nHi\r\n \r\n".
        text += u'"' + identifier + QStringLiteral("\"\r\n") + r.text + QStringLiteral("\r\n \r\n");
    }
    return text;
}

QString listingPath()
{
    return ProgramFolder::file(QStringLiteral("AI_Output.txt"));
}

bool writeListing(const QString& path, const QString& text)
{
    // The texts came from Windows-1252 scripts; anything else is written as '?'.
    return TextFile::write(path, text, true) == TextFile::Result::Ok;
}

} // namespace OutputListing
