#pragma once
// "New X value" (dialog 181): the x of new or moved model curves at a fixed
// coordinate, read within the bounds given.
#include "graph/FixedXDialogLogic.h"

#include <QDialog>

#include <string>

class QLineEdit;

class CNewXDialog : public QDialog {
public:
    static constexpr uint32_t kDialogId = 181;
    static constexpr uint32_t kEditId = 1191;

    // Edits `value`, shown in `numberFormat`; a typed value outside `bounds`
    // is refused with a message and the dialog stays open.
    CNewXDialog(double& value, const std::string& numberFormat, graph::NumberBounds bounds, QWidget* parent = nullptr);

    QLineEdit& edit() const { return *m_edit; }
    void accept() override;

private:
    double& m_value;
    std::string m_numberFormat;
    graph::NumberBounds m_bounds;
    QLineEdit* m_edit = nullptr;
};
