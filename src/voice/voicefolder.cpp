/*
 * Resolves voice-file names inside the speech folder and manages the template. Each name must pass
 * isPlainFileName; it then maps to the exact path or to a file matching in any letter case
 * (findCaseless), or to the exact path when no file exists. Listing keeps the folder's upper-cased
 * names for many fast lookups. readTemplate loads the template and checks it is a writable WAVE
 * file before createFromTemplate copies its bytes onto a voice file. Failures are reported as
 * German sentences in the "VoiceFolder" translation context.
 */
#include "voice/voicefolder.h"

#include "base/programfolder.h"
#include "base/textcodec.h"
#include "base/textfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("VoiceFolder", text);
}

// The file of that name in any letter case, in listing order (the first match wins).
QString findCaseless(const QString& folder, const QString& name)
{
    // Letter case is compared through TextCodec::upper on both sides.
    const QString upper = TextCodec::upper(name);
    QStringList hits;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        if (TextCodec::upper(it.fileName()) == upper)
            hits << it.fileName();
    }
    if (hits.isEmpty())
        return {};
    // Sorting makes the result independent of directory order: "A.wav" and "a.WAV" both match, and
    // "A.wav" sorts first.
    std::sort(hits.begin(), hits.end());
    return hits.first();
}

} // namespace

VoiceFolder::VoiceFolder()
    : VoiceFolder(ProgramFolder::file(QStringLiteral("Speech")), ProgramFolder::file(QStringLiteral("Standart.WAV")))
{
}

VoiceFolder::VoiceFolder(const QString& speechFolder, const QString& templateFile)
    : m_speech(speechFolder)
    , m_template(templateFile)
{
}

bool VoiceFolder::ensureSpeechFolder(QString* error) const
{
    const QFileInfo fi(m_speech);
    // An existing folder is accepted as is. A non-folder of that name, or a failed mkpath, leads
    // to the error below.
    if (fi.isDir())
        return true;
    if (!fi.exists() && QDir().mkpath(m_speech))
        return true;
    if (error)
        *error = tr("Der Sprachordner konnte nicht angelegt werden:") + u'\n' + m_speech;
    return false;
}

bool VoiceFolder::isPlainFileName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    // Separators, ':' and control characters are rejected, so the name can only name an entry
    // directly inside the speech folder.
    for (QChar c : name)
        if (c == u'/' || c == u'\\' || c == u':' || c.unicode() < 32)
            return false;
    return true;
}

QString VoiceFolder::pathFor(const QString& fileName) const
{
    if (!isPlainFileName(fileName))
        return {};
    const QString exact = m_speech + u'/' + fileName;
    // The exact name is tried first, so the folder is scanned only when it does not exist.
    if (QFileInfo::exists(exact))
        return exact;
    const QString other = findCaseless(m_speech, fileName);
    // With no match, the exact name is returned, so a newly created file takes the case it was
    // asked for.
    return other.isEmpty() ? exact : m_speech + u'/' + other;
}

bool VoiceFolder::exists(const QString& fileName) const
{
    const QString p = pathFor(fileName);
    // A folder bearing the voice file's name does not count as an existing file.
    return !p.isEmpty() && QFileInfo(p).isFile();
}

bool VoiceFolder::Listing::exists(const QString& fileName) const
{
    // Non-plain names are never found, matching pathFor, and the upper-cased key makes the lookup
    // case-insensitive.
    return isPlainFileName(fileName) && m_upper.contains(TextCodec::upper(fileName));
}

VoiceFolder::Listing VoiceFolder::listing() const
{
    Listing l;
    QDirIterator it(m_speech, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        if (it.fileInfo().isFile())
            l.m_upper.insert(TextCodec::upper(it.fileName()), true);
    }
    return l;
}

bool VoiceFolder::readTemplate(QByteArray* bytes, WaveFormat* format, QString* error) const
{
    QByteArray data;
    QString why;
    switch (TextFile::readBytes(m_template, &data, &why)) {
    case TextFile::Result::Ok:
        break;
    case TextFile::Result::NotFound:
        if (error)
            *error = tr("Die Vorlage fehlt:") + u'\n' + m_template;
        return false;
    case TextFile::Result::TooLarge:
        if (error)
            *error = tr("Die Vorlage ist zu groß:") + u'\n' + m_template;
        return false;
    default:
        if (error)
            *error = tr("Die Vorlage kann nicht gelesen werden:") + u'\n' + m_template;
        return false;
    }
    WaveFormat f;
    // The bytes must parse as a WAVE file before their format is checked.
    if (WaveFile::formatOf(data, &f) != WaveFile::Status::Ok) {
        if (error)
            *error = tr("Die Vorlage ist keine WAVE-Datei:") + u'\n' + m_template;
        return false;
    }
    // A readable WAVE format that cannot be recorded in is rejected as a template.
    if (!f.isWritable()) {
        if (error)
            *error = tr("Im Format der Vorlage (%1) kann nicht aufgenommen werden:").arg(f.describe()) + u'\n'
                + m_template;
        return false;
    }
    // Either output may be null; templateFormat passes no buffer. They are filled only on success.
    if (bytes)
        *bytes = std::move(data);
    if (format)
        *format = f;
    return true;
}

bool VoiceFolder::templateFormat(WaveFormat* format, QString* error) const
{
    return readTemplate(nullptr, format, error);
}

bool VoiceFolder::createFromTemplate(const QString& fileName, QString* reason) const
{
    // The path is resolved first, so an existing file in another case is overwritten instead of a
    // second file being created beside it.
    const QString path = pathFor(fileName);
    if (path.isEmpty()) {
        if (reason)
            *reason = tr("Ungültiger Dateiname: %1").arg(fileName);
        return false;
    }
    QByteArray bytes;
    // The template is checked before the speech folder is created, so an unusable template never
    // creates the folder.
    if (!readTemplate(&bytes, nullptr, reason))
        return false;
    if (!ensureSpeechFolder(reason))
        return false;
    QString why;
    if (TextFile::writeBytes(path, bytes, &why) != TextFile::Result::Ok) {
        if (reason)
            *reason = why.isEmpty() ? tr("Die Datei kann nicht geschrieben werden.") : why;
        return false;
    }
    return true;
}

bool VoiceFolder::remove(const QString& fileName, QString* error) const
{
    const QString path = pathFor(fileName);
    if (path.isEmpty()) {
        if (error)
            *error = tr("Ungültiger Dateiname: %1").arg(fileName);
        return false;
    }
    const QFileInfo fi(path);
    // Nothing there counts as success. A dangling symbolic link does not "exist" but is still
    // removed below.
    if (!fi.exists() && !fi.isSymLink())
        return true;
    // A folder of that name is refused rather than deleted.
    if (!fi.isFile() && !fi.isSymLink()) {
        if (error)
            *error = tr("Das ist keine Datei:") + u'\n' + path;
        return false;
    }
    QFile f(path);
    if (f.remove())
        return true;
    if (error)
        *error = tr("Die Datei konnte nicht gelöscht werden:") + u'\n' + path + u'\n' + f.errorString();
    return false;
}
