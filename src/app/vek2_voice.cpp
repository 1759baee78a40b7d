// Connects the main window to the voice recorders: "SVMs aufnehmen" and "AI_Outputs
// aufnehmen" open their windows, and after a run of the parser window the AI_Output
// recorder lists the spoken lines anew. A build without audio support keeps both menu
// items disabled and says why.
#include "app/vek2.h"

#ifdef VELMORA_VOICE
#include "voice/ai_output.h"
#include "voice/svm_aufnahme.h"
#endif

#include <QAction>
#include <QMenu>
#include <QTimer>

#ifdef VELMORA_VOICE
namespace {

void bringUp(QWidget* w)
{
    w->show();
    w->raise();
    w->activateWindow();
}

// The one AI_Output window: made, shown and filled when first asked for, unloaded when
// closed.
AI_Output* aiOutput(VEK2* main, bool* made)
{
    auto* w = main->findChild<AI_Output*>(QString(), Qt::FindDirectChildrenOnly);
    *made = !w;
    if (!w) {
        w = new AI_Output(main);
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        w->Form_Load();
    }
    return w;
}

} // namespace
#endif

void VEK2::wireVoice()
{
#ifdef VELMORA_VOICE
    QAction* svm = action(QStringLiteral("mnuToolsSVM"));
    QAction* aio = action(QStringLiteral("mnuParserAIO"));
    svm->setEnabled(true);
    aio->setEnabled(true);
    connect(svm, &QAction::triggered, this, [this] {
        auto* w = findChild<SVM_Aufnahme*>(QString(), Qt::FindDirectChildrenOnly);
        if (w) {
            bringUp(w);
            return;
        }
        w = new SVM_Aufnahme(this);
        w->setAttribute(Qt::WA_DeleteOnClose);
        bringUp(w);
        // The window asks for the SVM file once it is on the screen.
        QTimer::singleShot(0, w, &SVM_Aufnahme::Form_Load);
    });
    connect(aio, &QAction::triggered, this, [this] {
        bool made = false;
        bringUp(aiOutput(this, &made));
    });
    connect(this, &VEK2::grammarChecked, this, [this] {
        bool made = false;
        AI_Output* w = aiOutput(this, &made);
        if (!made)
            w->dekl_Click();
    });
#else
    markVoiceLeftOut();
#endif
}

// A build made without Qt Multimedia and libsndfile (VELMORA_VOICE off, as the Windows
// build is) keeps the two items, disabled, with a tool tip that says why.
void VEK2::markVoiceLeftOut()
{
    const QString why = tr("Nicht verfügbar: Diese Ausgabe von Velmora enthält keine Sprachaufnahme, "
                           "weil sie ohne Qt Multimedia und libsndfile gebaut wurde.");
    for (const char* name : {"mnuParserAIO", "mnuToolsSVM"}) {
        QAction* a = action(QString::fromLatin1(name));
        if (!a)
            continue;
        a->setEnabled(false);
        a->setToolTip(why);
        a->setStatusTip(why);
        // A menu shows its items' tool tips only when asked to.
        for (QObject* o : a->associatedObjects())
            if (auto* m = qobject_cast<QMenu*>(o))
                m->setToolTipsVisible(true);
    }
}
