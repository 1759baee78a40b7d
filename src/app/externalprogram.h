#pragma once
// Starting outside programs: the four external tools of the menu "externe Tools" and the
// script compiler GothicSourcer of "compile Scripts". A program is started directly with
// an argument list, never through a shell. On a system other than Windows a Windows
// program (*.exe) is started through wine when wine is installed, and a Windows path
// (C:\...) names the place wine gives that drive: the folder dosdevices/c: of wine's
// prefix ($WINEPREFIX, else ~/.wine).
#include <QString>
#include <QStringList>

namespace ExternalProgram {

// What is started: the program, its arguments and the folder it starts in.
struct Launch {
    QString program;
    QStringList arguments;
    QString workingDirectory;
};

// True for a path of the form X:\... or X:/... (or the drive X: alone).
bool isWindowsPath(const QString& path);
// The path on this system: a Windows path under wine's prefix, each folder and the file
// found without regard to case; other paths as they are. Where nothing matches, the
// path that would have been meant.
QString localPath(const QString& path);
// wine on the search path, or an empty string.
QString wine();

// The launch of the program at `path` with `arguments`, in `workingDirectory` (its own
// folder when empty). False with a German message when the program does not exist, is
// not a program, or is a Windows program and wine is missing.
bool prepare(const QString& path, const QStringList& arguments, const QString& workingDirectory, Launch* launch,
    QString* message);

// The compiler's launch from the settings GSR/Drive, GSR/Dir and GSR/Shell (a command
// line: the program, quoted when it holds blanks, then its switches). A program named
// without a folder lies in `dir`. False with a German message for a missing drive,
// folder or program.
bool prepareCompiler(const QString& drive, const QString& dir, const QString& shell, Launch* launch, QString* message);

// Starts the launch without waiting for it. False with a German message.
bool start(const Launch& launch, QString* message);

} // namespace ExternalProgram
