#include "widgets/captions.h"

#include "base/captionfile.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QListWidget>
#include <QMenu>
#include <QWidget>

namespace {

const char kApplied[] = "velmoraCaptionsApplied";

// The entry `name` = "List_n" of a list or combo box named "List".
bool setListEntry(QWidget* window, const QString& name, const QString& text)
{
    const qsizetype cut = name.lastIndexOf(u'_');
    if (cut <= 0)
        return false;
    bool ok = false;
    const int index = name.mid(cut + 1).toInt(&ok);
    if (!ok || index < 0)
        return false;
    const QString list = name.left(cut);
    for (QWidget* w : window->findChildren<QWidget*>(list)) {
        if (w->window() != window)
            continue;
        if (auto* l = qobject_cast<QListWidget*>(w)) {
            if (QListWidgetItem* it = l->item(index)) {
                it->setText(text);
                return true;
            }
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            if (index < c->count()) {
                c->setItemText(index, text);
                return true;
            }
        }
    }
    return false;
}

// The window a control shows in: a menu or menu item belongs to the window that holds
// the menu, not to the menu's own pop-up.
QWidget* ownerWindow(QObject* o)
{
    for (QObject* p = o; p; p = p->parent()) {
        auto* w = qobject_cast<QWidget*>(p);
        if (w && !qobject_cast<QMenu*>(w))
            return w->window();
    }
    return nullptr;
}

void setText(QWidget* window, const QString& name, const QString& text)
{
    QObject* o = nullptr;
    for (QObject* c : window->findChildren<QObject*>(name)) {
        // The tool windows the main window owns have controls of the same names.
        if (ownerWindow(c) != window)
            continue;
        o = c;
        if (qobject_cast<QMenu*>(c))
            break; // a menu's title, not its action
    }
    if (!o) {
        setListEntry(window, name, text);
        return;
    }
    // Menus, menu items, buttons and frames read "&" as a shortcut mark; a caption means
    // the character. Labels and text boxes show it as it is.
    QString shown = text;
    if (qobject_cast<QMenu*>(o) || qobject_cast<QAction*>(o) || qobject_cast<QAbstractButton*>(o)
        || qobject_cast<QGroupBox*>(o))
        shown.replace(u'&', QStringLiteral("&&"));
    if (auto* m = qobject_cast<QMenu*>(o))
        m->setTitle(shown);
    else if (auto* a = qobject_cast<QAction*>(o))
        a->setText(shown);
    else if (auto* g = qobject_cast<QGroupBox*>(o))
        g->setTitle(shown);
    else if (o->property("title").isValid() && !o->property("text").isValid())
        o->setProperty("title", shown);
    else if (o->property("text").isValid())
        o->setProperty("text", shown);
}

class NewWindowWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (w->isWindow() && !w->property(kApplied).toBool())
                Captions::apply(w);
        }
        return false;
    }
};

} // namespace

namespace Captions {

void apply(QWidget* window)
{
    if (!window)
        return;
    const QStringList& lines = CaptionFile::applied();
    if (lines.isEmpty())
        return;
    const QByteArray name = window->objectName().toLatin1();
    const CaptionFile::Target* t = CaptionFile::targets();
    bool any = false;
    for (qsizetype i = 0; i < lines.size() && i < CaptionFile::kLines; ++i) {
        if (name != t[i].window)
            continue;
        setText(window, QString::fromLatin1(t[i].control), lines[i]);
        any = true;
    }
    if (any)
        window->setProperty(kApplied, true);
}

void applyToNewWindows()
{
    static NewWindowWatcher* watcher = nullptr;
    if (watcher || !qApp)
        return;
    watcher = new NewWindowWatcher(qApp);
    qApp->installEventFilter(watcher);
}

} // namespace Captions
