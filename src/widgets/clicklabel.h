#pragma once
#include <QLabel>

// A label that reports clicks (the parameter hint is shown on a click).
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
};
