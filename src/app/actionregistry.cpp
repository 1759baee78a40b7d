/*
 * Keeps the window's actions in a hash keyed by object name, filled by add and addMenu and read by
 * action and menu. A menu is stored through its own menu action under the menu's name plus
 * "_Menu", and menu(name) looks up that same suffixed key. A name that was never added goes to
 * missing, which creates one disabled placeholder on first use, parents it to the owner given to
 * the constructor, and hands that same placeholder out for every later miss.
 */
#include "app/actionregistry.h"

#include <QAction>
#include <QMenu>
#include <QtGlobal>

ActionRegistry::ActionRegistry(QObject* owner) : m_owner(owner) {}

void ActionRegistry::add(QAction* action)
{
    const QString name = action->objectName();
    Q_ASSERT_X(!name.isEmpty(), "ActionRegistry::add", "an action without a name");
    Q_ASSERT_X(!m_actions.contains(name), "ActionRegistry::add", qPrintable(QStringLiteral("%1 added twice").arg(name)));
    // Where the asserts are compiled out, the fault is only reported, and insert then replaces the
    // earlier action of the same name.
    if (name.isEmpty() || m_actions.contains(name))
        qCritical("ActionRegistry: the action \"%s\" is unnamed or added twice", qPrintable(name));
    m_actions.insert(name, action);
}

void ActionRegistry::addMenu(QMenu* menu)
{
    QAction* a = menu->menuAction();
    // The menu action's objectName is overwritten with the key, so add's checks apply to it like
    // to any action.
    a->setObjectName(menu->objectName() + QStringLiteral("_Menu"));
    add(a);
}

QAction* ActionRegistry::action(const QString& name) const
{
    if (QAction* a = m_actions.value(name))
        return a;
    return missing(name);
}

QMenu* ActionRegistry::menu(const QString& name) const
{
    // An unknown name yields the placeholder, whose menu() is null, so a release build returns
    // null here.
    QMenu* m = action(name + QStringLiteral("_Menu"))->menu();
    Q_ASSERT_X(m, "ActionRegistry::menu", qPrintable(name));
    return m;
}

QAction* ActionRegistry::missing(const QString& name) const
{
    Q_ASSERT_X(false, "ActionRegistry::action", qPrintable(QStringLiteral("no action named %1").arg(name)));
    qCritical("ActionRegistry: no action named \"%s\"", qPrintable(name));
    if (!m_placeholder) {
        m_placeholder = new QAction(m_owner);
        m_placeholder->setObjectName(QStringLiteral("ActionRegistryPlaceholder"));
    }
    // The placeholder is shared by every miss, so it is disabled again each time in case a caller
    // enabled it.
    m_placeholder->setEnabled(false);
    return m_placeholder;
}
