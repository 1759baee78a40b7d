// velmora-cli generate npc|routine: replays the steps of a user in the NPC editor on a
// freshly loaded form and writes the text of "Ausgabe" (npc) or of the routine editor
// (routine), the routine list (--list) or the routine grid (--grid).
#include "cli/command.h"
#include "cli/jsoninput.h"

#include "base/programfolder.h"
#include "base/textcodec.h"
#include "editors/npcsteps.h"
#include "knowledge/builddefinitions.h"
#include "knowledge/keywordstore.h"
#include "knowledge/scandriver.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>

namespace {

const char* const kUsage = "Aufruf: velmora-cli generate npc [--scan PFAD] < schritte.json\n"
                           "        velmora-cli generate routine [--list | --grid] [--scan PFAD] < schritte.json\n";

// The word file as the program reads it: the program folder named by VELMORA_HOME, else
// the shipped data of the install. Missing: no words.
QString wordFileText()
{
    QStringList candidates;
    const QString home = qEnvironmentVariable("VELMORA_HOME");
    if (!home.isEmpty())
        candidates << home + QStringLiteral("/Wordfile.txt");
    const QString shipped = ProgramFolder::shippedDataFolder();
    if (!shipped.isEmpty())
        candidates << shipped + QStringLiteral("/Wordfile.txt");
    for (const QString& path : candidates) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            return TextCodec::decode(f.read(16 * 1024 * 1024));
    }
    return QString();
}

int usage()
{
    cliErr(QString::fromUtf8(kUsage));
    return 1;
}

} // namespace

// Called by "generate" when its NAME is npc or routine; `args` starts with that name.
int runGenerateNpc(const QStringList& args)
{
    const bool routine = args.value(0) == QLatin1String("routine");
    bool list = false;
    bool grid = false;
    QString scan;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (routine && a == QLatin1String("--list") && !list && !grid)
            list = true;
        else if (routine && a == QLatin1String("--grid") && !list && !grid)
            grid = true;
        else if (a == QLatin1String("--scan") && i + 1 < args.size() && scan.isEmpty())
            scan = args[++i];
        else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            cliOut(QString::fromUtf8(kUsage));
            return 0;
        } else
            return usage();
    }

    JsonInput json;
    QString error;
    if (!json.parse(cliReadStdin(), &error)) {
        cliErr(error + u'\n');
        return 1;
    }

    // The completion words: the word file, and the names of a scanned tree when asked.
    StoreNames names;
    if (!scan.isEmpty()) {
        KeywordStore& store = KeywordStore::instance();
        store.clearAll();
        ScanDriver driver(store);
        driver.hooks.error = [](const QString& text) { cliErr(text + u'\n'); };
        if (driver.run(scan) == ScanDriver::Outcome::Missing)
            return 1;
        names = storeNamesOf(store);
    }
    const HighlightBuild build = buildHighlighting(wordFileText(), defaultColourTable(), names);

    NpcModel model(build.completionWords);
    model.Form_Load();
    const NpcSteps::Outcome outcome = NpcSteps::replay(json.object(), model);
    if (!outcome.ok) {
        cliErr(outcome.error + u'\n');
        return 1;
    }

    QString text;
    if (list)
        text = NpcSteps::listText(model);
    else if (grid)
        text = NpcSteps::gridText(model);
    else if (routine)
        text = model.rtf1();
    else
        text = outcome.okText ? *outcome.okText : model.ausgabe();

    qsizetype bad = -1;
    const QByteArray bytes = TextCodec::encode(text, &bad);
    if (bad >= 0) {
        cliErr(QStringLiteral("Das Zeichen \"%1\" gibt es in Windows-1252 nicht; es wurde nichts ausgegeben.\n")
                   .arg(TextCodec::characterAt(text, bad)));
        return 1;
    }
    cliWrite(bytes);
    if (outcome.message) {
        cliErr(NpcSteps::messageText(*outcome.message) + u'\n');
        return 3;
    }
    std::fflush(stdout);
    if (!scan.isEmpty()) {
        // The store of a whole tree: leave its many small strings to the operating system.
        std::fflush(stderr);
        std::_Exit(0);
    }
    return 0;
}
