#pragma once
// The dialog "Umbenennen": asks for the new name and shows, before anything changes,
// every file and line the rename will change. "Umbenennen" is offered only for the
// preview of the name in the box.
#include "knowledge/symbolrename.h"

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

class Umbenennen : public QDialog {
    Q_OBJECT
public:
    // `planner` makes the plan for a new name; `isOpen` tells the documents open in the
    // editor (they are changed there, not on disk).
    Umbenennen(const QString& oldName, const QString& kind,
               std::function<Symbols::RenamePlan(const QString&)> planner,
               std::function<bool(const QString& path)> isOpen, QWidget* parent = nullptr);

    QLineEdit* neuerName() const { return m_name; }
    QTreeWidget* vorschau() const { return m_preview; }
    QPushButton* vorschauButton() const { return m_previewButton; }
    QPushButton* umbenennenButton() const { return m_apply; }

    // Makes the preview of the name in the box; false when the plan is refused (the
    // reason is shown in a message).
    bool Vorschau_Click();
    // The plan of the last preview.
    const Symbols::RenamePlan& plan() const { return m_plan; }

private:
    void nameEdited();

    std::function<Symbols::RenamePlan(const QString&)> m_planner;
    std::function<bool(const QString&)> m_isOpen;
    QLineEdit* m_name;
    QLabel* m_info;
    QTreeWidget* m_preview;
    QPushButton* m_previewButton;
    QPushButton* m_apply;
    Symbols::RenamePlan m_plan;
    QString m_planned; // the name the preview was made for
};
