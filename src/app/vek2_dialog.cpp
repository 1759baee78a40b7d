// Connects the main window to the dialog editor: "Einen Dialog erstellen" (menu
// "Bearbeiten") opens the window "Dialogmanager" while the main window waits
// disabled; "OK" there inserts the dialog, records its names in the keyword store and
// rebuilds the highlighting, so the new names are coloured and completed at once.
#include "app/vek2.h"
#include "editor/scripteditor.h"
#include "editors/dialogmanager.h"
#include "knowledge/highlighting.h"
#include "knowledge/keywordstore.h"

#include <QAction>
#include <QPointer>
#include <QWindow>

void VEK2::wireDialog()
{
    dialogEditorFactory = [](VEK2* main) -> QWidget* {
        const QPointer<VEK2> m = main;
        Dialogmanager::Context ctx;
        ctx.setDialog = [m](const QString& text) {
            if (m)
                m->setDialog(text);
        };
        // A full list takes no more entries; the names are then left out quietly.
        ctx.recordNames = [](const QString& instance, const QString& condition, const QString& info) {
            KeywordStore& store = KeywordStore::instance();
            store.addInstance(instance, QStringLiteral("C_INFO"));
            store.addFunc(condition, QStringLiteral("INT"), QString());
            store.addFunc(info, QStringLiteral("VOID"), QString());
        };
        ctx.buildDefinitions = [m] {
            if (m && m->buildDefinitions)
                m->buildDefinitions();
        };
        ctx.useDaedalus = [](ScriptEditor* editor) {
            Highlighting::instance().setLanguage(editor, Highlighting::Language::Daedalus);
        };
        // Without a parent: the main window is disabled while the editor is open, and a
        // child window would be disabled with it. It stays above the main window and
        // goes with it.
        auto* editor = new Dialogmanager(std::move(ctx));
        editor->winId();
        if (editor->windowHandle() && main->windowHandle())
            editor->windowHandle()->setTransientParent(main->windowHandle());
        editor->move(main->frameGeometry().center() - editor->rect().center());
        // (Its own signals to the main window are cut first: that one is being torn down.)
        connect(main, &QObject::destroyed, editor, [main, editor] {
            QObject::disconnect(editor, nullptr, main, nullptr);
            delete editor;
        });
        return editor;
    };
    action(QStringLiteral("PasteDialog"))->setEnabled(true);
}
