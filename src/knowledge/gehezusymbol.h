#pragma once
// The box "Gehe zu Symbol": every name of the tree, filtered as one types (by its start,
// by a part, or by its letters in order), with kind and file; Enter or a double click
// jumps to the chosen declaration.
#include "knowledge/namefilter.h"

#include <QDialog>

class QLineEdit;
class QTreeView;
class SymbolListModel;

class GeheZuSymbol : public QDialog {
    Q_OBJECT
public:
    explicit GeheZuSymbol(QWidget* parent = nullptr);
    ~GeheZuSymbol() override;

    // The names to choose from; the filter text is kept.
    void setEntries(std::vector<Symbols::NameFilter::Entry> entries);
    bool hasEntries() const;
    // Clears the filter and shows the box.
    void showFiltered();

    QLineEdit* filterBox() const { return m_filter; }
    QTreeView* liste() const { return m_liste; }
    int shownCount() const;
    // The entry in row `row` of the list.
    const Symbols::NameFilter::Entry* shownEntry(int row) const;

signals:
    void chosen(const QString& path, quint32 offset, int length);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refilter();
    void choose();

    QLineEdit* m_filter;
    QTreeView* m_liste;
    SymbolListModel* m_model;
    Symbols::NameFilter m_names;
};
