#pragma once
// CParmList: the list of the "Parameter values" dialog. A left click on a
// row selects it, or takes the selection away when it was the selected row;
// a click below the rows does nothing; a double click on a row selects it
// and edits it. The dialog keeps the selection.
#include <QListWidget>

#include <functional>

class CParmList : public QListWidget {
public:
    explicit CParmList(QWidget* parent);

    // Called with the row to select, -1 for none.
    void setOnSelect(std::function<void(int row)> select) { m_select = std::move(select); }
    // Called after a double click selected a row.
    void setOnEdit(std::function<void()> edit) { m_edit = std::move(edit); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    std::function<void(int row)> m_select;
    std::function<void()> m_edit;
};
