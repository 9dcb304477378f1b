#pragma once
// "Precision of f(x,t) functions values" (dialog 180): the list of stored
// quantities with their precision, toggled by the button, a double click or
// the list's popup item "Change precision".
#include "frame/PrecisionList.h"

#include <QDialog>
#include <QListWidget>

class QPushButton;

namespace frame {

class CPrecisionDialog;

// The list box of the dialog: a click selects a line and offers the button,
// a double click toggles the line, the right button offers the popup.
class CPrecList : public QListWidget {
public:
    explicit CPrecList(CPrecisionDialog& dialog);

    // Command 32810, the popup's "Change precision".
    void OnChangePrecision();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    CPrecisionDialog& m_dialog;
};

class CPrecisionDialog : public QDialog {
public:
    // Works on `flags`, one per name; the caller keeps them on OK.
    CPrecisionDialog(std::vector<std::string> names, std::vector<int32_t>& flags,
                     std::optional<PrecisionChoice::CoupledEntries> coupled, QWidget* parent = nullptr);

    CPrecList& list() const { return *m_list; }
    QPushButton& changeButton() const { return *m_changeButton; }

    // Selects the line `row` and offers the button.
    void SelectEntry(int row);
    // Button 8: toggles the selected line; afterwards nothing is selected.
    void OnChangePrecision();

private:
    void OnInitDialog();

    PrecisionChoice m_choice;
    CPrecList* m_list = nullptr;
    QPushButton* m_changeButton = nullptr;
};

} // namespace frame
