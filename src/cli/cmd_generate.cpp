// velmora-cli generate NAME: writes the text a generator of the snippet bar places,
// from its inputs given as one JSON object on standard input, as Windows-1252 bytes.
#include "cli/command.h"
#include "cli/generate_item.h"
#include "cli/generate_dialog.h"
#include "cli/jsoninput.h"
#include "base/textcodec.h"
#include "generators/snippets.h"
#include "generators/standarddialogs.h"
#include "generators/teacherjson.h"

#include <optional>

int runGenerateNpc(const QStringList& args); // cli/generate_npc.cpp

namespace {

// The fields every generator of the snippet bar reads (each uses the ones it needs).
const QStringList kSnippetFields = {
    QStringLiteral("npcName"),  QStringLiteral("npcInstance"), QStringLiteral("npcText"),
    QStringLiteral("dialog"),   QStringLiteral("choices"),     QStringLiteral("counter"),
    QStringLiteral("selection"), QStringLiteral("topic"),      QStringLiteral("location"),
    QStringLiteral("level"),
};

// The bar's state as the JSON object describes it. The NPC is either an entry of the
// NPC list (npcName / npcInstance, as the Npc box's item names them) or the typed text
// of the box (npcText); the lookups of the bar turn either into the two names.
bool readSnippetInput(const JsonInput& json, SnippetInput* in, QString* error)
{
    // Only the ten field names above are allowed; a misspelt key is an error, not silently
    // ignored.
    if (!json.onlyKnownKeys(kSnippetFields, error))
        return false;
    Snippets::NpcEntry entry;
    QString typed;
    if (!json.string(QStringLiteral("npcName"), &entry.displayName, error)
        || !json.string(QStringLiteral("npcInstance"), &entry.instanceName, error)
        || !json.string(QStringLiteral("npcText"), &typed, error))
        return false;
    // Giving the list entry and the typed text together is refused because they would name two
    // different NPCs.
    const bool chosen = json.has(QStringLiteral("npcName")) || json.has(QStringLiteral("npcInstance"));
    if (chosen && json.has(QStringLiteral("npcText"))) {
        *error = QStringLiteral("Entweder npcName/npcInstance (ein Eintrag der NPC-Liste) oder npcText (getippter "
                                "Text) angeben, nicht beides.");
        return false;
    }
    Snippets::NpcComboState box;
    box.text = typed;
    // A given entry makes the box look like an item is chosen, with index 0 and item data 1. The
    // lookup ignores its index and always yields the entry read from the JSON.
    if (chosen) {
        box.currentIndex = 0;
        box.itemData = 1;
    }
    const Snippets::NpcLookup lookup = [&entry](int) { return std::optional(entry); };
    in->npc = Snippets::npcName(box, lookup);
    in->instance = Snippets::npcInstance(box, lookup);

    QString dia;
    in->location = QStringLiteral("Location"); // the field's initial text
    // Range examples: choices must be 0..32767 and counter 0..2147483647. An out-of-range value
    // stops the reading with `error` set.
    if (!json.string(QStringLiteral("dialog"), &dia, error)
        || !json.integer(QStringLiteral("choices"), &in->choices, 0, 32767, error)
        || !json.integer(QStringLiteral("counter"), &in->counter, 0, 2147483647, error)
        || !json.string(QStringLiteral("selection"), &in->selection, error)
        || !json.string(QStringLiteral("topic"), &in->topic, error)
        || !json.string(QStringLiteral("location"), &in->location, error))
        return false;
    // The dialog name field never holds a space.
    in->dia = Snippets::dialogNameEdited(dia, 0).text;

    // Level is optional here, but when given it must be a multiple of 20 from 20 to 120, so 50 is
    // refused after the range check passes.
    if (json.has(QStringLiteral("level"))) {
        int level = 0;
        if (!json.integer(QStringLiteral("level"), &level, 20, 120, error))
            return false;
        if (level % 20 != 0) {
            *error = QStringLiteral("Das Feld \"level\" muss 20, 40, 60, 80, 100 oder 120 sein.");
            return false;
        }
        in->level = level;
    }
    return true;
}

// A generator as the command runs it: from the input to the text, or nullopt with a
// message in *error.
using GenerateRun = std::optional<QString> (*)(const JsonInput& json, QString* error);

// One instance per generator: it reads the common snippet fields and hands them to the generator
// named by the template argument.
template <QString (*Generate)(const SnippetInput&)>
std::optional<QString> snippet(const JsonInput& json, QString* error)
{
    SnippetInput in;
    if (!readSnippetInput(json, &in, error))
        return std::nullopt;
    return Generate(in);
}

// Pickpocket is the one snippet generator for which level is required; readSnippetInput alone
// would accept input without it.
std::optional<QString> pickpocket(const JsonInput& json, QString* error)
{
    if (!json.has(QStringLiteral("level"))) {
        *error = QStringLiteral("Das Feld \"level\" fehlt (20, 40, 60, 80, 100 oder 120).");
        return std::nullopt;
    }
    return snippet<&StandardDialogs::pickpocketDialog>(json, error);
}

// `summary` is UTF-8 text for the name list; `name` is matched against the command's argument.
struct GenerateName {
    const char* name;
    GenerateRun run;
    const char* summary;
};

// One line per NAME.
const GenerateName kNames[] = {
    {"simple", &snippet<&Snippets::simpleDialog>, "einfacher Dialog: NPC, dialog, choices"},
    {"end", &snippet<&Snippets::endDialog>, "Ende-Dialog: NPC"},
    {"self", &snippet<&Snippets::spokenLineSelf>, "AI_Output des NPCs: NPC, dialog, counter"},
    {"other", &snippet<&Snippets::spokenLineOther>, "AI_Output des Helden: NPC, dialog, counter"},
    {"attack", &snippet<&Snippets::attackCall>, "B_Attack-Aufruf"},
    {"give", &snippet<&Snippets::giveItemsCall>, "B_GiveInvItems-Aufruf"},
    {"create", &snippet<&Snippets::createItemsCall>, "CreateInvItems-Aufruf"},
    {"stop", &snippet<&Snippets::stopProcessInfosCall>, "AI_StopProcessInfos-Aufruf"},
    {"has-items", &snippet<&Snippets::hasItemsCondition>, "Npc_HasItems-Bedingung um selection"},
    {"knows-info", &snippet<&Snippets::knowsInfoCondition>, "Npc_KnowsInfo-Bedingung um selection"},
    {"diary-first", &snippet<&Snippets::diaryFirst>, "Tagebuch, erster Eintrag: topic"},
    {"diary-further", &snippet<&Snippets::diaryFurther>, "Tagebuch, weiterer Eintrag: topic"},
    {"diary-last", &snippet<&Snippets::diaryLast>, "Tagebuch, letzter Eintrag: topic"},
    {"pickpocket", &pickpocket, "Taschendiebstahl-Dialog: NPC, level"},
    {"trade", &snippet<&StandardDialogs::tradeDialog>, "Handelsdialog: NPC"},
    {"gate-guard", &snippet<&StandardDialogs::gateGuardDialog>, "Torwachen-Dialog: NPC"},
    {"debt-collector", &snippet<&StandardDialogs::debtCollectorDialog>, "Petzmaster-Dialoge: NPC, location"},
    {"teacher", [](const JsonInput& j, QString* e) { return generateTeacherText(j.object(), e); }, "Lehrer-Dialog: NPC, categories, items"},
};

QString nameList()
{
    QString t;
    for (const GenerateName& g : kNames)
        t += QStringLiteral("  %1  %2\n").arg(QString::fromLatin1(g.name), -15).arg(QString::fromUtf8(g.summary));
    t += QStringLiteral("  %1  %2\n").arg(QStringLiteral("item"), -15).arg(QStringLiteral("Itemmanager: Schritte im Formular (steps), [--derived]"));
    t += QStringLiteral("  %1  %2\n").arg(QStringLiteral("dialog"), -15).arg(QStringLiteral("Dialogmanager: Schritte im Formular (steps)"));
    // The NPC editor replays steps instead (cli/generate_npc.cpp).
    t += QStringLiteral("  %1  %2\n").arg(QStringLiteral("npc"), -15).arg(QStringLiteral("NPC-Editor: Text von Ausgabe, Eingaben als {\"steps\": [...]}"));
    t += QStringLiteral("  %1  %2\n").arg(QStringLiteral("routine"), -15).arg(QStringLiteral("Tagesablauf: Routinen-Editor, [--list | --grid]"));
    return t;
}

int runGenerate(const QStringList& args)
{
    // item, npc and routine handle their own arguments, including their own help, so they are
    // dispatched before the argument count is checked.
    if (!args.isEmpty() && args[0] == QLatin1String("item"))
        return runGenerateItem(args.mid(1));
    if (!args.isEmpty() && (args[0] == QLatin1String("npc") || args[0] == QLatin1String("routine")))
        return runGenerateNpc(args);
    // Help prints to standard output with exit code 0; a wrong call prints the same text to
    // standard error with exit code 1.
    if (args.size() == 1 && (args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h"))) {
        cliOut(QStringLiteral("Aufruf: velmora-cli generate NAME < eingaben.json\n\nNamen:\n") + nameList());
        return 0;
    }
    if (args.size() != 1) {
        cliErr(QStringLiteral("Aufruf: velmora-cli generate NAME < eingaben.json\n\nNamen:\n") + nameList());
        return 1;
    }
    // The dialog editor's form has exit codes of its own (generate_dialog.cpp).
    if (args[0] == QLatin1String("dialog"))
        return runGenerateDialog();
    // The name is looked up in kNames only after the special names above, so it cannot select
    // item, npc, routine or dialog.
    const GenerateName* found = nullptr;
    for (const GenerateName& g : kNames)
        if (args[0] == QLatin1String(g.name))
            found = &g;
    if (!found) {
        cliErr(QStringLiteral("Unbekannter Generator: %1\n\nNamen:\n").arg(args[0]) + nameList());
        return 1;
    }
    JsonInput json;
    QString error;
    // Standard input is parsed only after the name is known, so an unknown name never waits for
    // input.
    if (!json.parse(cliReadStdin(), &error)) {
        cliErr(error + u'\n');
        return 1;
    }
    const std::optional<QString> text = found->run(json, &error);
    if (!text) {
        cliErr(error + u'\n');
        return 1;
    }
    // The text is encoded in full before output, so any character Windows-1252 lacks means no
    // bytes are written at all; the message quotes the first such character.
    qsizetype bad = -1;
    const QByteArray bytes = TextCodec::encode(*text, &bad);
    if (bad >= 0) {
        cliErr(QStringLiteral("Das Zeichen \"%1\" gibt es in Windows-1252 nicht; es wurde nichts ausgegeben.\n")
                   .arg(TextCodec::characterAt(*text, bad)));
        return 1;
    }
    // Bytes are written as they are, with no conversion by the console encoding.
    cliWrite(bytes);
    return 0;
}

const CliRegistrar reg({"generate", "generate NAME < eingaben.json",
                        "Schreibt den Text eines Dialog-Generators (Windows-1252); Eingaben als JSON-Objekt.",
                        &runGenerate});

} // namespace
