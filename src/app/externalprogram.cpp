/*
 * Turns a configured program path into a Launch (program, arguments, folder) and starts it
 * detached. On a system other than Windows, localPath maps a drive path such as C:\... into wine's
 * dosdevices folder, and resolveBelow finds each folder and the file there without regard to case.
 * prepare checks that the program exists and can run, putting wine in front of an .exe;
 * prepareCompiler checks the drive and the folder, splits the shell line and places a relative
 * program inside the folder before handing over to prepare. On failure the optional message gets a
 * German text, followed by the local path when it differs from the configured one.
 */
#include "app/externalprogram.h"

#include "base/textcodec.h"
#include "knowledge/sourcelist.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace ExternalProgram {

namespace {

bool onWindows()
{
#ifdef Q_OS_WIN
    return true;
#else
    return false;
#endif
}

bool isWindowsProgram(const QString& path)
{
    return path.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive);
}

QString winePrefix()
{
    const QString p = qEnvironmentVariable("WINEPREFIX");
    // An unset or empty WINEPREFIX falls back to ~/.wine.
    return p.isEmpty() ? QDir::homePath() + QStringLiteral("/.wine") : p;
}

// `rel` below `base`: each folder and the last name exactly, else without regard to
// case; the plain join where nothing matches.
QString resolveBelow(const QString& base, const QString& rel)
{
    // Backslashes become slashes and trailing slashes go: "Gothic\System\" becomes
    // "Gothic/System".
    QString r = rel;
    r.replace(u'\\', u'/');
    while (r.endsWith(u'/'))
        r.chop(1);
    const QString plain = r.isEmpty() ? base : base + u'/' + r;
    if (r.isEmpty())
        return plain;
    SourceList::Resolver resolver;
    const QString folder = resolver.resolveFolder(base, SourceList::OnlyPath(r));
    // When the folder part cannot be found, the plain join is returned unchanged.
    if (folder.isEmpty())
        return plain;
    const QString name = SourceList::OnlyFile(r);
    const QString exact = QDir(folder).filePath(name);
    // The exact spelling wins; otherwise the listing is searched by upper-cased name, and if
    // nothing matches, the unfound path under the found folder is returned for the caller to
    // report.
    if (QFileInfo::exists(exact))
        return exact;
    const QString up = TextCodec::upper(name);
    for (const SourceList::Resolver::Item& it : resolver.listing(folder))
        if (it.upper == up)
            return QDir(folder).filePath(it.name);
    return exact;
}

// Behind a message: where a configured path lands on this system, when that differs.
QString landing(const QString& configured, const QString& local)
{
    // Empty when the local path equals the configured one as is or with native separators;
    // otherwise a newline and the local path, so the message shows it on a second line.
    return local == configured || QDir::toNativeSeparators(local) == configured ? QString() : u'\n' + local;
}

} // namespace

bool isWindowsPath(const QString& path)
{
    // Needs an ASCII letter and a colon, then the end or a separator: "C:" and "C:/x" pass, "C:x"
    // and "ä:\x" fail.
    return path.size() >= 2 && path[0].isLetter() && path[0].unicode() < 128 && path[1] == u':'
        && (path.size() == 2 || path[2] == u'\\' || path[2] == u'/');
}

QString localPath(const QString& path)
{
    if (onWindows() || !isWindowsPath(path))
        return path;
    // "D:\Games" becomes the prefix's dosdevices/d: with "Games" resolved below it; for a bare
    // "C:" mid(3) is empty and the drive folder itself comes back.
    const QString drive = winePrefix() + QStringLiteral("/dosdevices/") + path[0].toLower() + u':';
    return resolveBelow(drive, path.mid(3));
}

QString wine()
{
    return QStandardPaths::findExecutable(QStringLiteral("wine"));
}

bool prepare(const QString& path, const QStringList& arguments, const QString& workingDirectory, Launch* launch,
    QString* message)
{
    auto fail = [message](const QString& text) {
        if (message)
            *message = text;
        return false;
    };
    if (path.trimmed().isEmpty())
        return fail(QStringLiteral("Es ist kein Programm angegeben."));
    const QString local = localPath(path);
    const QFileInfo fi(local);
    if (!fi.exists())
        return fail(QStringLiteral("Das Programm %1 ist nicht vorhanden.").arg(path) + landing(path, local));
    if (!fi.isFile())
        return fail(QStringLiteral("%1 ist kein Programm.").arg(path) + landing(path, local));
    Launch l;
    // An empty working directory means the program's own folder.
    l.workingDirectory = workingDirectory.isEmpty() ? fi.absolutePath() : workingDirectory;
    // Under wine the .exe is passed as wine's first argument by absolute path and needs no execute
    // permission; every other program must be executable itself.
    if (!onWindows() && isWindowsProgram(local)) {
        const QString w = wine();
        if (w.isEmpty())
            return fail(
                QStringLiteral("%1 ist ein Windows-Programm. Um es zu starten, muss wine installiert sein.").arg(path)
                + landing(path, local));
        l.program = w;
        l.arguments = QStringList { fi.absoluteFilePath() } + arguments;
    } else {
        if (!fi.isExecutable())
            return fail(QStringLiteral("%1 kann nicht ausgeführt werden.").arg(path) + landing(path, local));
        l.program = fi.absoluteFilePath();
        l.arguments = arguments;
    }
    // launch is optional and written only on success.
    if (launch)
        *launch = l;
    return true;
}

bool prepareCompiler(const QString& drive, const QString& dir, const QString& shell, Launch* launch, QString* message)
{
    auto fail = [message](const QString& text) {
        if (message)
            *message = text;
        return false;
    };
    // A Windows drive matters only to a Windows folder: with a folder of this system the
    // default drive C:\ need not exist.
    const QString localDrive = localPath(drive);
    // The drive is checked only when given and when either it is not a Windows path or the folder
    // is one: drive "C:\" with folder "/opt/gsr" skips the check.
    const bool driveMatters = !drive.trimmed().isEmpty() && (!isWindowsPath(drive) || isWindowsPath(dir));
    if (driveMatters && !QFileInfo(localDrive).isDir())
        return fail(QStringLiteral("Das Laufwerk %1 ist nicht vorhanden.").arg(drive) + landing(drive, localDrive));
    const QString localDir = localPath(dir);
    if (!QFileInfo(localDir).isDir())
        return fail(QStringLiteral("Der Ordner %1 ist nicht vorhanden.").arg(dir) + landing(dir, localDir));
    // splitCommand honours quotes, so a quoted program path with blanks stays one piece; an empty
    // shell line fails.
    QStringList args = QProcess::splitCommand(shell);
    if (args.isEmpty())
        return fail(QStringLiteral("Es ist kein Compiler angegeben (GSR/Shell)."));
    QString program = args.takeFirst();
    // A bare name or a relative path lies in the compiler's folder.
    if (!isWindowsPath(program) && QDir::isRelativePath(QDir::fromNativeSeparators(program)))
        program = resolveBelow(localDir, program);
    // The compiler always starts in the compiler's folder.
    return prepare(program, args, localDir, launch, message);
}

bool start(const Launch& launch, QString* message)
{
    // Only a failed startDetached writes the message.
    if (QProcess::startDetached(launch.program, launch.arguments, launch.workingDirectory))
        return true;
    if (message)
        *message = QStringLiteral("%1 konnte nicht gestartet werden.").arg(launch.program);
    return false;
}

} // namespace ExternalProgram
