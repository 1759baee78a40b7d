/*
 * Caches each tab's size hint by caption text. The cache is cleared on font or style changes, and
 * also once it holds more than 4096 captions.
 */
#include "documents/documenttabbar.h"

#include <QEvent>

DocumentTabBar::DocumentTabBar(QWidget* parent)
    : QTabBar(parent)
{
    setElideMode(Qt::ElideNone);
}

QSize DocumentTabBar::tabSizeHint(int index) const
{
    const QString text = tabText(index);
    auto it = m_sizes.constFind(text);
    if (it != m_sizes.constEnd())
        return it.value();
    const QSize s = QTabBar::tabSizeHint(index);
    if (m_sizes.size() > 4096)
        m_sizes.clear();
    m_sizes.insert(text, s);
    return s;
}

QSize DocumentTabBar::minimumTabSizeHint(int index) const
{
    // The minimum equals the full hint, so tabs never shrink below their caption.
    return tabSizeHint(index);
}

void DocumentTabBar::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange)
        m_sizes.clear();
    QTabBar::changeEvent(e);
}
