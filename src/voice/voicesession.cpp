/*
 * Carries out the voice recorder actions on one media backend and one voice folder. Most actions
 * first close the backend so that the voice file is not held open, then ask the folder for the
 * file's path or change the file, and reopen the backend on it where needed. Failures come back as
 * a bool with a message, or as a Box for create, and the window decides how to show them.
 * buttonRules depends only on the existence mark.
 */
#include "voice/voicesession.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("VoiceSession", text);
}

} // namespace

VoiceSession::VoiceSession(AudioBackend& media, const VoiceFolder& folder)
    : m_media(media)
    , m_folder(folder)
{
}

QString VoiceSession::pathOf(const QString& fileName) const
{
    const QString p = m_folder.pathFor(fileName);
    // When pathFor gives an empty path, a path under the speech folder is still built, so the box
    // in create always names a location.
    return p.isEmpty() ? m_folder.speechFolder() + u'/' + fileName : p;
}

void VoiceSession::select(const QString& fileName)
{
    // Closing comes before the path check, so an unusable name leaves the control closed rather
    // than on the previous line's file.
    m_media.close();
    const QString path = m_folder.pathFor(fileName);
    if (!path.isEmpty())
        m_media.open(path);
}

VoiceSession::Buttons VoiceSession::buttonRules(bool markedExisting)
{
    Buttons b;
    b.create = !markedExisting;
    b.remove = markedExisting;
    b.media = markedExisting;
    return b;
}

VoiceSession::Box VoiceSession::create(const QString& fileName)
{
    // The file may be open for playing: let go of it before it is replaced.
    m_media.close();
    QString reason;
    const bool copied = m_folder.createFromTemplate(fileName, &reason);
    const QString path = pathOf(fileName);
    Box box;
    // Success needs both the folder's answer and a regular file found at the path afterwards.
    box.error = !(copied && QFileInfo(path).isFile());
    box.text
        = QDir::toNativeSeparators(path) + u'\n' + (box.error ? tr("wurde nicht erstellt.") : tr("wurde erstellt."));
    if (box.error && !reason.isEmpty())
        box.text += u'\n' + reason;
    select(fileName);
    return box;
}

bool VoiceSession::remove(const QString& fileName, bool markedExisting, QString* error)
{
    m_media.close();
    if (!markedExisting)
        return true;
    return m_folder.remove(fileName, error);
}

bool VoiceSession::record(const QString& fileName, QString* error)
{
    // Checked first: a recording that cannot start leaves the control as it was.
    const QString path = m_folder.pathFor(fileName);
    if (path.isEmpty()) {
        if (error)
            *error = tr("Ungültiger Dateiname: %1").arg(fileName);
        return false;
    }
    WaveFormat format;
    if (!m_folder.templateFormat(&format, error))
        return false;
    m_media.close();
    m_media.open(path);
    if (!m_media.record(format)) {
        if (error)
            *error = m_media.errorString();
        return false;
    }
    return true;
}

bool VoiceSession::stopped(QString* error)
{
    if (m_media.save())
        return true;
    if (error)
        *error = m_media.errorString();
    return false;
}

void VoiceSession::playEnded()
{
    m_media.prev();
}
