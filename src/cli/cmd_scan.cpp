// velmora-cli scan: fills the keyword store from a source list, a script or a keywords
// file, exactly as the scan window does, and prints the store.
#include "cli/command.h"

#include <QDir>

#include "knowledge/keywordstore.h"
#include "knowledge/scandriver.h"
#include "knowledge/storedump.h"

namespace {

int runScan(const QStringList& args)
{
    bool counts = false;
    bool externals = true;
    QString path;
    bool havePath = false;
    for (const QString& a : args) {
        if (a == QLatin1String("--counts")) {
            counts = true;
        } else if (a == QLatin1String("--no-externals")) {
            externals = false;
        } else if (!havePath) {
            path = a;
            havePath = true;
        } else {
            cliErr(QStringLiteral("Aufruf: velmora-cli scan [--counts] [--no-externals] PFAD\n"));
            return 1;
        }
    }
    if (!havePath) {
        cliErr(QStringLiteral("Aufruf: velmora-cli scan [--counts] [--no-externals] PFAD\n"));
        return 1;
    }
    KeywordStore& store = KeywordStore::instance();
    store.clearAll();
    ScanDriver driver(store);
    driver.withExternals = externals;
    driver.shortPathScansNothing = false;
    driver.hooks.error = [](const QString& text) { cliErr(text + u'\n'); };
    bool leftOut = false;
    driver.hooks.problem = [&leftOut](const QString& text) {
        cliErr(text + u'\n');
        leftOut = true;
    };
    driver.hooks.truncated = [](const QString& file, int line) {
        cliErr(QStringLiteral("%1: der Scan endet nach Zeile %2; der Rest der Datei wird nicht gelesen.\n")
                   .arg(QDir::toNativeSeparators(file))
                   .arg(line));
    };
    switch (driver.run(path)) {
    case ScanDriver::Outcome::Missing:
    case ScanDriver::Outcome::Unsupported:
    case ScanDriver::Outcome::ListMissing:
    case ScanDriver::Outcome::ListUnreadable:
        return 1;
    default:
        break;
    }
    cliOut(StoreDump::dump(store, counts));
    // The store of a whole tree is tens of thousands of small strings: leave them to
    // the operating system instead of freeing them one by one.
    cliQuickExit(leftOut ? 2 : 0);
}

CliRegistrar reg({"scan", "scan [--counts] [--no-externals] PFAD",
                  "Liest eine Gothic.src (mit allen Unterlisten), ein Script oder eine Keywords.vek und gibt die "
                  "gefundenen Namen aus", &runScan});

} // namespace
