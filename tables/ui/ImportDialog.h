#pragma once
// "Import model data from text files": the buttons of ImportChoices and the
// two delimiter fields (a TAB shown as \t); OK hands them to the caller's
// import and closes once the import touched the data.
#include "tables/ImportChoices.h"
#include "tables/ModelDataImport.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <map>
#include <string>

class QLineEdit;
class QRadioButton;

namespace modeldata {

class CImportDialog : public QDialog {
public:
    static constexpr uint32_t kDialogId = 4321;
    using Import = std::function<ImportOutcome(const ImportChoices& choices, const std::string& headerDelimiters,
                                               const std::string& valueDelimiters)>;
    // `headerDelimiters` and `valueDelimiters`: the sets kept now.
    CImportDialog(const ImportSituation& situation, const std::string& headerDelimiters,
                  const std::string& valueDelimiters, Import import, QWidget* parent = nullptr);

    QRadioButton* button(ImportChoices::Button id) const { return m_buttons.at(id); }
    QLineEdit* headerDelimiters() const { return m_header; }
    QLineEdit* valueDelimiters() const { return m_values; }

    void accept() override;

private:
    void Show();

    ImportChoices m_choices;
    Import m_import;
    std::map<ImportChoices::Button, QRadioButton*> m_buttons;
    QLineEdit* m_header = nullptr;
    QLineEdit* m_values = nullptr;
};

} // namespace modeldata
