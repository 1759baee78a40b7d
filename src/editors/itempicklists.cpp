/*
 * Reads a pick-list file into a list of distinct trimmed names. It skips empty lines, lines
 * holding control characters and repeats, and gives an empty list for oversized or unopenable
 * files.
 */
#include "editors/itempicklists.h"

#include "base/textcodec.h"

#include <QFile>
#include <QSet>

namespace ItemPickLists {

namespace {
constexpr qint64 kMaxBytes = 1 << 20;
}

QString effectFile()
{
    return QStringLiteral("ItemEffects.txt");
}

QString visualChangeFile()
{
    return QStringLiteral("ItemVisualChanges.txt");
}

QStringList read(const QString& path)
{
    QFile f(path);
    if (f.size() > kMaxBytes || !f.open(QIODevice::ReadOnly))
        return {};
    // The read asks for one byte past the limit. A file that grew after the size check then shows
    // up as too long and is rejected, instead of being cut off silently.
    const QByteArray bytes = f.read(kMaxBytes + 1);
    if (bytes.size() > kMaxBytes)
        return {};
    QStringList out;
    QSet<QString> seen;
    for (const QString& raw : TextCodec::splitLines(TextCodec::decode(bytes))) {
        const QString name = raw.trimmed();
        if (name.isEmpty() || seen.contains(name))
            continue;
        bool control = false;
        // Any character below 0x20 or equal to 0x7f marks the whole line as unusable. Tabs inside
        // a name count too, because only the ends were trimmed.
        for (QChar c : name)
            control = control || c.unicode() < 0x20 || c.unicode() == 0x7f;
        if (control)
            continue;
        seen.insert(name);
        out << name;
    }
    return out;
}

} // namespace ItemPickLists
