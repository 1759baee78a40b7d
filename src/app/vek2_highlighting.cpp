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
    h.setBeforeBuild([this] { CurrLine = -1; });
    HighlightTargets targets;
    targets.wordFile = [this] { return wordfileText(); };
    targets.editor = ausgabe();
    // The snippet bar keeps its Npc box sorted and reads the chosen entry back from
    // its own copy of the list: hand it the lists.
    targets.lists = [this](const QList<ComboItem>&, const QList<ComboItem>&, const StoreNames& names) {
        if (!m_snippetBar)
            return;
        QList<Snippets::NpcEntry> npcs;
        npcs.reserve(names.npcs.size());
        for (const auto& n : names.npcs)
            npcs.append({n.first, n.second});
        m_snippetBar->setNpcList(npcs);
        m_snippetBar->setTopicList(names.topics);
    };

    auto* completion = new CompletionController(ausgabe(), vorschlag(), this);
    m_completion = completion;
    completion->setObjectName(QStringLiteral("WordCompletion"));
    completion->completion().setKeyBusyFlag(&keyBusy);
    completion->setSuppressSource([this] { return wortErgUnterdrueckt(); });

    // The label Parameter belongs to the snippet bar, which hands it over when it is
    // built (app/vek2_generators.cpp).
    buildDefinitions = [targets] { Highlighting::instance().buildDefinitions(targets); };
    setLanguageHook([](ScriptEditor* editor, bool ini) {
        Highlighting::instance().setLanguage(editor, ini ? Highlighting::Language::Ini : Highlighting::Language::Daedalus);
    });
    h.setLanguage(ausgabe(), Highlighting::Language::Daedalus);

    if (QAction* a = action(QStringLiteral("mnuToolKeyWord"))) {
        a->setEnabled(true);
        connect(a, &QAction::triggered, this, [this] { buildDefinitions(); });
    }
}
