/*
 * Reads the script tree named by a path into a symbol index, writing the scan's messages to
 * standard error. shownPath then prints file paths the way the tree was named: relative when the
 * user gave a relative path.
 */
#include "cli/symbolargs.h"

#include "cli/command.h"
#include "knowledge/scandriver.h"

#include <QDir>
#include <QFileInfo>

namespace CliSymbols {

bool readTree(const QString& path, bool withExternals, Tree* tree)
{
    if (!QFileInfo(path).isFile()) {
        cliErr(ScanDriver::missingMessage(path) + u'\n');
        return false;
    }
    // Only a single script or a source list is accepted; the suffix test ignores case.
    if (!path.endsWith(QLatin1String(".src"), Qt::CaseInsensitive)
        && !path.endsWith(QLatin1String(".d"), Qt::CaseInsensitive)) {
        cliErr(ScanDriver::unsupportedMessage() + u'\n');
        return false;
    }
    tree->relative = QDir::isRelativePath(path);
    // Without externals the engine path stays empty for both the scripts list and the index.
    const QString engine = withExternals ? Symbols::engineFile() : QString();
    tree->scripts = Symbols::scriptsOf(path, engine);
    QStringList unreadable;
    tree->index = Symbols::buildIndex(tree->scripts, engine, nullptr, &unreadable);
    // Unreadable scripts are only reported; the tree is still returned as read.
    for (const QString& u : unreadable)
        cliErr(QStringLiteral("Fehler beim Parsen von \n") + u + u'\n');
    return true;
}

QString shownPath(const Tree& tree, const QString& path)
{
    if (!tree.relative)
        return path;
    // Relative below the current folder (as the tree was named); a file elsewhere, such
    // as the engine's Externals.d, keeps its full path.
    const QString rel = QDir::current().relativeFilePath(path);
    // A relative result that climbs out ("../x.d") or stays absolute (another drive) is shown with
    // its full path instead.
    return rel.startsWith(QLatin1String("../")) || QDir::isAbsolutePath(rel) ? path : rel;
}

} // namespace CliSymbols
