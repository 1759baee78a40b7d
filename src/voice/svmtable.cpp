#include "voice/svmtable.h"

#include "base/textcodec.h"
#include "base/textfile.h"

#include <QCoreApplication>

namespace {

bool hasInstance(const QString& line)
{
    return line.contains(QLatin1String("instance"), Qt::CaseInsensitive);
}

// The voice number of an instance line: the two characters after the first "svm_" from
// the eighth character on, trimmed; their leading digits (so "SVM_7(C_SVM)" is voice 7
// too). -1 when there is no number there.
int voiceNumber(const QString& instanceLine)
{
    const QString t = instanceLine.trimmed();
    const qsizetype at = t.indexOf(QLatin1String("svm_"), 7, Qt::CaseInsensitive);
    if (at < 0)
        return -1;
    const QString two = t.mid(at + 4, 2).trimmed();
    int n = -1;
    for (QChar c : two) {
        if (c < u'0' || c > u'9')
            break;
        n = (n < 0 ? 0 : n * 10) + (c.unicode() - u'0');
    }
    return n;
}

} // namespace

const QList<SvmEntry>& SvmTable::voice(int n) const
{
    static const QList<SvmEntry> none;
    return n >= 0 && n < kVoices ? m_voices[n] : none;
}

SvmTable::ReadResult SvmTable::read(const QString& path, QStringList* problems)
{
    QString text;
    switch (TextFile::read(path, &text)) {
    case TextFile::Result::Ok:
        break;
    case TextFile::Result::NotFound:
        return ReadResult::Missing;
    case TextFile::Result::TooLarge:
        return ReadResult::TooLarge;
    default:
        return ReadResult::Unreadable;
    }
    readText(text, problems);
    return ReadResult::Ok;
}

void SvmTable::readText(const QString& text, QStringList* problems)
{
    const QStringList lines = TextCodec::splitLines(text);
    qsizetype next = 0;
    QString line;
    auto readLine = [&] {
        if (next >= lines.size())
            return false;
        line = lines[next++];
        return true;
    };

    for (auto& v : m_voices)
        v.clear();
    int skipped[kVoices] = {};
    bool carried = false; // the line that ended the last instance is the current line

    for (int k = 0; k < kVoices; ++k) {
        // The instance line: the carried line when it is one, else the next one.
        if (!(carried && hasInstance(line))) {
            bool found = false;
            while (readLine())
                if ((found = hasInstance(line)))
                    break;
            if (!found)
                break; // the file ends before its 20th instance
        }
        carried = false;
        const int n = voiceNumber(line);
        const bool valid = n >= 0 && n < kVoices;
        if (!valid && problems)
            problems->append(QCoreApplication::translate(
                "SvmTable", "Zeile %1: \"%2\" nennt keine Stimme von 0 bis 19; ihre Einträge wurden übergangen.")
                                 .arg(next)
                                 .arg(line.trimmed()));

        // The instance's lines: the first one always, then up to a line with "}" or
        // "instance", which is left for the next instance.
        bool first = true;
        while (readLine()) {
            if (!first && (line.contains(u'}') || hasInstance(line))) {
                carried = true;
                break;
            }
            first = false;
            const qsizetype q = line.indexOf(u'"');
            if (q < 0 || !valid)
                continue;
            if (m_voices[n].size() >= kMaxEntries) {
                ++skipped[n];
                continue;
            }
            const qsizetype q2 = line.indexOf(u'"', q + 1);
            SvmEntry e;
            e.fileName = q2 < 0 ? line.mid(q + 1) : line.mid(q + 1, q2 - q - 1);
            const qsizetype c = line.indexOf(QLatin1String("//"));
            if (c >= 0)
                e.text = line.mid(c + 2);
            m_voices[n].append(e);
        }
    }
    if (problems)
        for (int n = 0; n < kVoices; ++n)
            if (skipped[n])
                problems->append(QCoreApplication::translate(
                    "SvmTable", "Stimme %1 hat mehr als 1000 Einträge; %2 weitere wurden übergangen.")
                                     .arg(n)
                                     .arg(skipped[n]));
}
