#pragma once
// "Export model data to text files": the buttons of ExportChoices, and OK,
// which hands the chosen mode to the caller's export and closes only once
// that export is complete.
#include "tables/ExportChoices.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <map>

class QAbstractButton;

namespace modeldata {

class CExportDialog : public QDialog {
public:
    static constexpr uint32_t kDialogId = 4320;
    // `exportMode` writes the files of a mode; false keeps the dialog open.
    CExportDialog(const ExportSituation& situation, std::function<bool(int32_t mode)> exportMode,
                  QWidget* parent = nullptr);

    QAbstractButton* button(ExportChoices::Button id) const { return m_buttons.at(id); }
    const ExportChoices& choices() const { return m_choices; }

    void accept() override;

private:
    void Show();

    ExportChoices m_choices;
    std::function<bool(int32_t)> m_export;
    std::map<ExportChoices::Button, QAbstractButton*> m_buttons;
};

} // namespace modeldata
