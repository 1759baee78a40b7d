// What a build of the program leaves out, shown where a modder looks for it. The voice
// windows need Qt Multimedia and libsndfile; a build made without them (VELMORA_VOICE
// off, as the Windows build is) keeps their menu items, disabled, with a tool tip that
// says why (called by wireVoice in such a build).
#include "app/vek2.h"

#include <QAction>
#include <QMenu>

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
