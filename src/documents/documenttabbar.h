#pragma once
// The tab strip oD2. With hundreds of documents open the stock tab bar measures the
// text of every tab on each layout; this one remembers the size of each caption.
#include <QHash>
#include <QTabBar>

class DocumentTabBar : public QTabBar {
    Q_OBJECT
public:
    explicit DocumentTabBar(QWidget* parent = nullptr);

protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override;
    void changeEvent(QEvent* e) override;

private:
    mutable QHash<QString, QSize> m_sizes;
};
