#pragma once
// The main window's menu items, toolbar buttons and menus, by name. Every action is
// added once under its objectName; asking for a name that was never added is a wiring
// fault: a debug build stops there, a release build says so on standard error and
// hands out a detached, disabled action, so a misspelt name never passes in silence.
#include <QHash>
#include <QString>

class QAction;
class QMenu;
class QObject;

class ActionRegistry {
public:
    explicit ActionRegistry(QObject* owner);

    // Adds `action` under its objectName, which must be set and not taken yet.
    void add(QAction* action);
    // Adds the menu's own action under the menu's objectName + "_Menu".
    void addMenu(QMenu* menu);

    QAction* action(const QString& name) const;
    QMenu* menu(const QString& name) const;
    bool contains(const QString& name) const { return m_actions.contains(name); }
    QStringList names() const { return m_actions.keys(); }

private:
    QAction* missing(const QString& name) const;

    QObject* m_owner;
    QHash<QString, QAction*> m_actions;
    mutable QAction* m_placeholder = nullptr;
};
