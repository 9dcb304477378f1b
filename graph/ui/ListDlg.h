#pragma once
// CListDlg: "Function list", the choice of one model function or free curve
// from a list (FunctionListContent); a resizable dialog that keeps its
// layout while the program runs.
#include "frame/ui/SizingDialog.h"
#include "graph/FunctionList.h"

class QListWidget;
class WindowState;

class CListDlg : public frame::CSizingDialog {
public:
    // Its captions are the function list's, in the graph strings.
    static constexpr uint32_t kDialogId = 4209;
    static constexpr int kListId = 1080;

    CListDlg(const FunctionListContent& content, SIZINGLAYOUT& layout, QWidget* parent);

    // Runs the list modally: the chosen row, -1 for none or Cancel.
    static int Choose(const FunctionListContent& content, WindowState& windows, QWidget* parent);

    QListWidget& list() const { return *m_list; }
    // The row OK or a double click chose, -1 for none.
    int chosen() const { return m_chosen; }

    void accept() override;
    void reject() override;

private:
    QListWidget* m_list;
    int m_chosen = -1;
};
