#pragma once
// Texts with tabs in the model function list: the list's items keep their
// tabs, which a list view draws at its tab stops, so that the names after
// the numbers start in one column; its heading takes the same stops.
#include <QWidget>

class QAbstractItemView;

// How far right of a list's edge its items' texts begin: a heading indented
// as much puts its tab stops over theirs.
int ListTextIndent(const QAbstractItemView& list);

// A one-line text whose tabs stop where a list view's do, such as a list's
// heading.
class CTabStopLabel : public QWidget {
public:
    CTabStopLabel(QString text, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
};
