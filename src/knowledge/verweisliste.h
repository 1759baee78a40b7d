#pragma once
// The list "Verweise": every place of a name, with file, folder, line and the line's
// text, as the hits of "Suchen in Dateien" are shown. A click opens the place.
#include "knowledge/symbolindex.h"

#include <QWidget>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

class Verweisliste : public QWidget {
    Q_OBJECT
public:
    explicit Verweisliste(QWidget* parent = nullptr);

    struct Hit {
        QString path;
        quint32 offset = 0;
        int length = 0;
        int line = 0; // from 0
        QString lineText;
        bool declaration = false;
    };

    // Shows the places of `what` (a caption such as "B_GiveInvItems (Funktion)").
    void showHits(const QString& what, const QList<Hit>& hits);
    static QList<Hit> hitsOf(const std::vector<Symbols::Reference>& refs);

    int count() const { return int(m_hits.size()); }
    const Hit& hit(int k) const { return m_hits.at(k); }
    QTreeWidget* liste() const { return m_liste; }
    QString summary() const;

signals:
    void openHit(const QString& path, quint32 offset, int length);

private:
    void itemChosen(QTreeWidgetItem* item);

    QLabel* m_titel;
    QTreeWidget* m_liste;
    QList<Hit> m_hits;
};
