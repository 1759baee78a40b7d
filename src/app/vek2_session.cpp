// What keeps the main window true to its documents at every moment: the enabled states
// of menu items and toolbar buttons, the window title, the tab strip, "Speichern unter…",
// and the completion list at the caret.
#include "app/vek2.h"

#include "base/settings.h"
#include "documents/documentmanager.h"
#include "editor/scripteditor.h"
#include "knowledge/completioncontroller.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QTabBar>

void VEK2::wireSession()
{
    connect(m_docs, &DocumentManager::documentsChanged, this, [this] {
        refreshActionStates();
        updateWindowTitle();
        // The tab strip takes its height once it holds a tab (and gives it back when
        // the last one goes): lay the window out anew then.
        const bool shown = m_oD2->count() > 0;
        if (shown != m_tabsShown) {
            m_tabsShown = shown;
            layoutMain();
        }
    });
    connect(m_ausgabe, &QsciScintilla::selectionChanged, this, &VEK2::refreshActionStates);
    connect(m_ausgabe, &QsciScintilla::textChanged, this, &VEK2::refreshActionStates);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
        refreshPasteState();
        refreshActionStates();
    });

    if (QAction* a = action(QStringLiteral("mnuDataSaveAs")))
        connect(a, &QAction::triggered, m_docs, &DocumentManager::speichernUnter);

    // The list at the caret: a check item of "Tools", kept in the settings.
    if (QAction* a = action(QStringLiteral("mnuWortErgAmCursor"))) {
        a->setChecked(Settings::CaretCompletion.value());
        if (m_completion)
            m_completion->setCaretList(a->isChecked());
        connect(a, &QAction::toggled, this, [this](bool on) {
            Settings::CaretCompletion.set(on);
            if (m_completion)
                m_completion->setCaretList(on);
        });
    }

    refreshPasteState();
    refreshActionStates();
    updateWindowTitle();
}

void VEK2::refreshPasteState()
{
    m_canPaste = m_ausgabe->canPaste();
}

bool VEK2::caretCompletion() const
{
    const QAction* a = action(QStringLiteral("mnuWortErgAmCursor"));
    return a && a->isChecked();
}

void VEK2::refreshActionStates()
{
    const bool create = m_docs->canCreate();
    const bool sel = m_docs->hasSelection();
    const bool active = m_docs->hasActive();
    const bool copy = m_ausgabe->canCopy();
    const bool cut = m_ausgabe->canCut();
    const bool paste = m_canPaste;
    const bool undo = m_ausgabe->canUndo();
    const bool redo = m_ausgabe->canRedo();
    const struct {
        const char* name;
        bool on;
    } states[] = {
        // The Datei menu and its buttons.
        {"mnuDataNew", create},       {"TB_new", create},         {"mnuDataOpen", create},   {"TB_open", create},
        {"mnuDataLoadnew", sel},      {"mnuDataClose", sel},      {"mnuDataSave", sel},      {"TB_save", sel},
        {"mnuDataSaveAs", sel},       {"mnuDataCloseAll", active}, {"mnuDataSaveAll", active},
        // The Bearbeiten menu and its buttons.
        {"mnuEditCopy", copy},        {"TB_copy", copy},          {"mnuEditCut", cut},       {"TB_cut", cut},
        {"mnuEditPaste", paste},      {"TB_paste", paste},        {"mnuEditUndo", undo},     {"TB_Undo", undo},
        {"mnuEditRedo", redo},        {"TB_Redo", redo},
    };
    for (const auto& s : states)
        if (QAction* a = action(QString::fromLatin1(s.name)))
            if (a->isEnabled() != s.on)
                a->setEnabled(s.on);
}

void VEK2::updateWindowTitle()
{
    const int i = m_docs->activeIndex();
    QString title = QStringLiteral("Velmora");
    if (i >= 0) {
        const DocumentManager::Document& d = m_docs->record(i);
        title = d.name + (d.modified ? QStringLiteral("*") : QString()) + QStringLiteral(" – ") + title;
    }
    if (windowTitle() != title)
        setWindowTitle(title);
}
