#pragma once
// Helpers shared by the tests: fixture and corpus folders, a private program folder
// and settings file per test run.
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>

namespace TestUtil {

inline QString fixtures(const QString& rel = {})
{
    return rel.isEmpty() ? QStringLiteral(VELMORA_TEST_FIXTURES) : QStringLiteral(VELMORA_TEST_FIXTURES "/") + rel;
}

// The folder of real script trees: VELMORA_CORPORA, else ../shared/corpora beside the
// source tree. Empty when it does not exist.
inline QString corpora()
{
    QString d = qEnvironmentVariable("VELMORA_CORPORA");
    if (d.isEmpty())
        d = QStringLiteral(VELMORA_DEFAULT_CORPORA);
    return QFileInfo(d).isDir() ? QDir(d).absolutePath() : QString();
}

inline QString grammars()
{
    QString d = qEnvironmentVariable("VELMORA_GRAMMARS");
    if (d.isEmpty())
        d = QStringLiteral(VELMORA_DEFAULT_GRAMMARS);
    return QFileInfo(d).isDir() ? QDir(d).absolutePath() : QString();
}

// Every script tree under the corpora folder: each folder that holds a Gothic.src
// (any letter case), searched a few levels deep. Returns the Gothic.src paths.
QStringList corpusSourceLists();

// The shipped data files of the build (share/velmora).
inline QString shippedData(const QString& rel = {})
{
    const QString d = QStringLiteral(VELMORA_BUILD_DIR "/share/velmora");
    return rel.isEmpty() ? d : d + u'/' + rel;
}

// Points VELMORA_HOME and VELMORA_SETTINGS at a fresh temporary folder for the
// lifetime of the object, with the shipped data files copied in.
class IsolatedHome {
public:
    explicit IsolatedHome(bool withShippedData = true);
    ~IsolatedHome();
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.path() + u'/' + name; }

private:
    QTemporaryDir m_dir;
};

} // namespace TestUtil

// Implementation, header-only so each test executable stays a single file.
#include "base/programfolder.h"
#include "base/settingsstore.h"
#include <QDirIterator>
#include <QFile>

inline QStringList TestUtil::corpusSourceLists()
{
    QStringList out;
    const QString root = corpora();
    if (root.isEmpty())
        return out;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        if (QFileInfo(f).fileName().compare(QLatin1String("Gothic.src"), Qt::CaseInsensitive) == 0)
            out << f;
    }
    out.sort();
    return out;
}

inline TestUtil::IsolatedHome::IsolatedHome(bool withShippedData)
{
    qputenv("VELMORA_HOME", m_dir.path().toUtf8());
    qputenv("VELMORA_SETTINGS", (m_dir.path() + QStringLiteral("/settings.ini")).toUtf8());
    ProgramFolder::reset();
    if (withShippedData) {
        QDirIterator it(shippedData(), QDir::Files);
        while (it.hasNext()) {
            const QString f = it.next();
            QFile::copy(f, m_dir.path() + u'/' + QFileInfo(f).fileName());
        }
    }
}

inline TestUtil::IsolatedHome::~IsolatedHome()
{
    // Values still pending would be written when the store lets the file go, after the
    // folder is gone, and bring the folder back: write them while it exists.
    SettingsStore::sync();
    qunsetenv("VELMORA_HOME");
    qunsetenv("VELMORA_SETTINGS");
    ProgramFolder::reset();
}
