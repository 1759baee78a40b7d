/*
 * Picks the grammar table path. A given path is returned unchecked. VELMORA_HOME is used only when
 * Daedalus.cgt exists there. The shipped path is returned without that check, so a load that fails
 * there is reported through cliGrammarTableMissing.
 */
#include "cli/grammartable.h"

#include "base/programfolder.h"

#include <QDir>
#include <QFileInfo>

QString cliGrammarTable(const QString& given)
{
    if (!given.isEmpty())
        return given;
    const QString home = qEnvironmentVariable("VELMORA_HOME");
    if (!home.isEmpty() && QFileInfo::exists(home + QStringLiteral("/Daedalus.cgt")))
        return home + QStringLiteral("/Daedalus.cgt");
    const QString shipped = ProgramFolder::shippedDataFolder();
    return shipped.isEmpty() ? QString() : shipped + QStringLiteral("/Daedalus.cgt");
}

QString cliGrammarTableMissing(const QString& path, const QString& why)
{
    // The reason is joined with ": " only when given, so an empty `why` ends the message at the
    // path.
    return QStringLiteral("Daedalus.CGT nicht gefunden! (%1%2)\n")
        .arg(QDir::toNativeSeparators(path), why.isEmpty() ? QString() : QStringLiteral(": ") + why);
}
