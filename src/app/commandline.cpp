#include "app/commandline.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool isSwitch(const QString& arg)
{
    for (const char* s : {"+DEVMODE", "+Captionini", "+GothicSourcer"})
        if (arg.contains(QLatin1String(s), Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace

CommandLine CommandLine::parse(const QStringList& arguments)
{
    CommandLine cl;
    cl.line = arguments.join(u' ');
    cl.devMode = cl.line.contains(QLatin1String("+DEVMODE"), Qt::CaseInsensitive);
    cl.captionIni = cl.line.contains(QLatin1String("+Captionini"), Qt::CaseInsensitive);
    cl.gothicSourcer = cl.line.contains(QLatin1String("+GothicSourcer"), Qt::CaseInsensitive);
    // On Windows the program gets its command line as one text, which Qt splits at
    // spaces: a path with spaces typed without quotes arrives in pieces, and the whole
    // line is that path.
#ifdef Q_OS_WIN
    const bool onePath = !arguments.isEmpty() && !isSwitch(cl.line);
    const QString given = cl.line;
#else
    const bool onePath = arguments.size() == 1 && !isSwitch(arguments.first());
    const QString given = arguments.value(0);
#endif
    if (onePath) {
        QString p = given;
        // A path that still carries its quotes (as Windows passes it) loses them.
        if (p.size() >= 3 && p.startsWith(u'"') && p.endsWith(u'"'))
            p = p.mid(1, p.size() - 2);
        cl.fileArgument = p;
    }
    return cl;
}

QString CommandLine::existingFile() const
{
    if (fileArgument.isEmpty())
        return {};
    const QFileInfo fi(fileArgument);
    return fi.isFile() ? QDir::toNativeSeparators(fi.absoluteFilePath()) : QString();
}

bool CommandLine::isKeywordsOrProject() const
{
    return fileArgument.endsWith(QLatin1String(".VEK"), Qt::CaseInsensitive) || isProject();
}

bool CommandLine::isProject() const
{
    return fileArgument.endsWith(QLatin1String(".VEKPROJ"), Qt::CaseInsensitive);
}
