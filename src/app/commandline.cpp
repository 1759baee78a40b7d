#include "app/commandline.h"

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
    if (arguments.size() == 1 && !isSwitch(arguments.first())) {
        QString p = arguments.first();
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
    return fi.isFile() ? fi.absoluteFilePath() : QString();
}

bool CommandLine::isKeywordsOrProject() const
{
    return fileArgument.endsWith(QLatin1String(".VEK"), Qt::CaseInsensitive) || isProject();
}

bool CommandLine::isProject() const
{
    return fileArgument.endsWith(QLatin1String(".VEKPROJ"), Qt::CaseInsensitive);
}
