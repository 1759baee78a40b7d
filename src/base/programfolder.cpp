/*
 * Finds the program folder once and caches it in g_cached, and seeds a per-user folder from the
 * shipped data. path() tries VELMORA_HOME first, then a writable program folder that holds
 * Wordfile.txt, then the per-user location. reset() empties the cache, so the next path() call
 * searches again.
 */
#include "base/programfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// An empty value means the folder has not been found yet.
QString g_cached;

void fillMissing(const QString& from, const QString& to)
{
    if (from.isEmpty())
        return;
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    const QDir src(from);
    while (it.hasNext()) {
        const QString f = it.next();
        const QString rel = src.relativeFilePath(f);
        // Skips entries whose relative path starts with a dot, such as ".x/y". A hidden file
        // deeper down, such as "a/.b", is still copied.
        if (rel.startsWith(u'.'))
            continue;
        const QString target = to + u'/' + rel;
        // An existing file is never overwritten, so the user's edited copies survive; only files
        // that are new in the install arrive.
        if (QFileInfo::exists(target))
            continue;
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::copy(f, target);
        // The copy is made writable for its owner even when the shipped file is read-only.
        QFile(target).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
}

} // namespace

namespace ProgramFolder {

QString shippedDataFolder()
{
    const QString appDir = QCoreApplication::applicationDirPath();
    // Looks in ../share/velmora first, then in share/velmora under the program folder; the first
    // one that exists wins.
    for (const QString& rel : {QStringLiteral("/../share/velmora"), QStringLiteral("/share/velmora")}) {
        const QString d = QDir::cleanPath(appDir + rel);
        if (QFileInfo(d).isDir())
            return d;
    }
    return {};
}

QString path()
{
    if (!g_cached.isEmpty())
        return g_cached;
    const QString env = qEnvironmentVariable("VELMORA_HOME");
    if (!env.isEmpty()) {
        QDir().mkpath(env);
        g_cached = QDir::cleanPath(QDir(env).absolutePath());
        return g_cached;
    }
    const QString appDir = QCoreApplication::applicationDirPath();
    const QFileInfo own(appDir);
    // Both conditions are needed: a read-only install folder that holds Wordfile.txt still falls
    // through to the per-user folder.
    if (QFileInfo::exists(appDir + QStringLiteral("/Wordfile.txt")) && own.isWritable()) {
        g_cached = QDir::cleanPath(appDir);
        return g_cached;
    }
    QString user = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (user.isEmpty())
        user = QDir::homePath() + QStringLiteral("/.local/share/velmora");
    QDir().mkpath(user);
    // This runs each time the folder is found anew (at first use and after reset()), not at every
    // call.
    fillMissing(shippedDataFolder(), user);
    g_cached = QDir::cleanPath(user);
    return g_cached;
}

QString file(const QString& name)
{
    return path() + u'/' + name;
}

void reset()
{
    g_cached.clear();
}

} // namespace ProgramFolder
