// Connects the main window to the highlighting subsystem: the highlighting build
// (BuildDefinitions) with its menu item, the language of each document, word
// completion on the editor and the suggestion list, and the parameter hint.
#include "app/vek2.h"

#include "editor/scripteditor.h"
#include "generators/snippetbar.h"
#include "knowledge/completioncontroller.h"
#include "knowledge/highlighting.h"

#include <QAction>
#include <QLabel>

void VEK2::wireHighlighting()
{
    Highlighting& h = Highlighting::instance();
    h.setColourSource([this] {
        ColourTable t = defaultColourTable();
        for (int i = 0; i < int(t.size()) && i < colourTable.size(); ++i)
            t[size_t(i)] = colourTable[i];
        return t;
    });
    h.setWordFileSource([this] { return wordfileText(); });
    h.setBeforeBuild([this] { CurrLine = -1; });
    // The snippet bar keeps its Npc box sorted and reads the chosen entry back from
    // its own copy of the list: hand it the lists.
    h.setComboFiller([this](const StoreNames& names) {
        auto* bar = findChild<SnippetBar*>();
        if (!bar)
            return false;
        QList<Snippets::NpcEntry> npcs;
        npcs.reserve(names.npcs.size());
        for (const auto& n : names.npcs)
            npcs.append({n.first, n.second});
        bar->setNpcList(npcs);
        bar->setTopicList(names.topics);
        return true;
    });

    auto* completion = new CompletionController(ausgabe(), vorschlag(), this);
    completion->setObjectName(QStringLiteral("WordCompletion"));
    completion->completion().setKeyBusyFlag(&keyBusy);
    completion->setSuppressSource([this] { return wortErgUnterdrueckt(); });

    // The label Parameter belongs to the snippet bar, which is built after this
    // file's wiring: it is looked up at each build until found.
    buildDefinitions = [this, completion] {
        Highlighting::instance().buildDefinitions(this);
        if (auto* label = findChild<QLabel*>(QStringLiteral("Parameter")); label && completion->parameterLabel() != label)
            completion->setParameterLabel(label);
    };
    setLanguageHook([](ScriptEditor* editor, bool ini) {
        Highlighting::instance().setLanguage(editor, ini ? Highlighting::Language::Ini : Highlighting::Language::Daedalus);
    });
    h.setLanguage(ausgabe(), Highlighting::Language::Daedalus);

    if (QAction* a = findChild<QAction*>(QStringLiteral("mnuToolKeyWord"))) {
        a->setEnabled(true);
        connect(a, &QAction::triggered, this, [this] { buildDefinitions(); });
    }
}
