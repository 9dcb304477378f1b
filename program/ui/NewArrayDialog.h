#pragma once
// "Array properties" (CNewArrayDialog): a thin shell over
// program::ArrayPropertiesDialogLogic: the edits hand their text over when
// they are left, the type buttons their clicks, and Apply, Initialize,
// "Import from a file..." and OK run ApplyDefinition.
#include "frame/ui/FileChoice.h"
#include "program/ArrayPropertiesDialogLogic.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

class CNewArrayDialog : public QDialog {
public:
    static constexpr uint32_t kDialogId = 4307;
    // `format`: the number format of the first element's value by type.
    CNewArrayDialog(program::ArrayOperations& operations, const formula::ARRAYDATA& record, int insertAt,
                    std::function<std::string(int32_t type)> format, QWidget* parent);
    CNewArrayDialog(program::ArrayOperations& operations, int position, std::function<std::string(int32_t type)> format,
                    QWidget* parent);
    // The fields lose the focus as the dialog goes: their checks no longer
    // reach it then.
    ~CNewArrayDialog() override;

    program::ArrayPropertiesDialogLogic& model() { return m_model; }
    QLineEdit* nameEdit() const { return m_name; }
    QLineEdit* dimensionsEdit() const { return m_dimensions; }
    QLineEdit* indexNamesEdit() const { return m_indexNames; }
    QLineEdit* initializerEdit() const { return m_initializer; }
    QLabel* messageLine() const { return m_message; }
    QLabel* firstValue() const { return m_firstValue; }
    QRadioButton* typeButton(program::TypeButton button) const;

    // The edits' texts handed over (as leaving them does), then
    // ApplyDefinition; the results of the buttons.
    int OnApply(bool initialise, const std::string& importPath = {});
    // "Import from a file...": the file dialog starts in `folder`; the folder
    // of the file chosen becomes the next start.
    void OnImport();
    const std::string& importFolder() const { return m_importFolder; }
    void setImportFolder(std::string folder) { m_importFolder = std::move(folder); }
    FileChooser m_chooseFile = BrowseForExistingFile;
    void accept() override;

private:
    void Build();
    void LeaveEdits();
    void ShowType();
    void ShowRecord();

    program::ArrayPropertiesDialogLogic m_model;
    std::function<std::string(int32_t type)> m_format;
    std::string m_importFolder;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_dimensions = nullptr;
    QLineEdit* m_indexNames = nullptr;
    QLineEdit* m_initializer = nullptr;
    QCheckBox* m_sameValue = nullptr;
    QLabel* m_firstValue = nullptr;
    QLabel* m_message = nullptr;
    QRadioButton* m_types[9] = {};
};
