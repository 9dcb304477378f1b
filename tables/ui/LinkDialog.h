#pragma once
// The X dataset link dialog in its four forms: it chooses the X dataset
// that imported or pasted free curves join, with the column use and the
// order of Y values (forms 0 and 1), and makes free curves from nothing on a
// chosen or a new X dataset (forms 2 and 3). Form 0 can choose the data
// files anew and import them itself.
#include "tables/XDatasetLinkChoice.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class AppSettings;
class CFileDialogEx;
class CGraphView;
class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace frame {
class CHideThresholdBox;
}

class CLinkDialog : public QDialog {
public:
    static constexpr uint32_t kDialogId = linkdialog::kDialogId;
    // Shows the import file dialog for form 0's own choice of files; the
    // chosen paths, nothing when cancelled. Tests answer in its place.
    using FileDialogRunner = std::function<std::optional<std::vector<std::string>>(CFileDialogEx& dialog)>;

    CLinkDialog(CGraphView& view, AppSettings& settings, XDatasetLinkRequest& request, QWidget* parent = nullptr);

    void setFileDialogRunner(FileDialogRunner runner) { m_runFileDialog = std::move(runner); }

    QTableWidget* table() const { return m_table; }
    QListWidget* linkedList() const { return m_linked; }
    QLabel* note() const { return m_note; }
    QPushButton* actionButton() const { return m_action; }
    QLineEdit* field(int id) const;
    QRadioButton* columnButton(int mode) const { return m_columnUse[static_cast<size_t>(mode)]; }
    QCheckBox* reverseBox() const { return m_reverse; }
    frame::CHideThresholdBox* threshold() const { return m_threshold; }
    const linkdialog::XDatasetLinkChoice& choice() const { return m_choice; }

    // A click on the table's row `row` (0 for the first dataset).
    void ClickRow(int row);
    void accept() override;
    // Button 5: "Import data" (form 0) or "Create" (form 2); the dialog stays.
    void OnAction();
    // Button 3 (form 0): other data files.
    void OnSelectFiles();

private:
    void BuildTable(QWidget* parent);
    void FillTable();
    void ShowChoice();
    void ShowFiles();
    // The common start of OK and button 5; false when a field was refused.
    bool ApplyStart();
    // Forms 2 and 3: the curves made; false when a field was refused.
    bool CreateCurves(bool underOk);
    // After button 5: the table and the list anew, the focus on the last
    // new dataset or on the last curve added to the chosen one; whether
    // anything was added.
    bool ShowAdded(int32_t datasetsBefore, size_t linkedBefore);
    // Form 0: the file dialog in link mode `linkMode`; false when cancelled.
    bool ChooseFiles(int32_t linkMode);
    bool ReadField(int id, const std::string& name, double lower, const std::string& lowerText, double upper,
                   const std::string& upperText, double& value);
    void Warn(const std::string& text);

    CGraphView& m_view;
    AppSettings& m_settings;
    XDatasetLinkRequest& m_request;
    linkdialog::XDatasetLinkChoice m_choice;
    FileDialogRunner m_runFileDialog;
    bool m_filesImported = false;

    QTableWidget* m_table = nullptr;
    QLabel* m_datasetsHeading = nullptr;
    QLabel* m_linkedHeading = nullptr;
    QListWidget* m_linked = nullptr;
    QLabel* m_freeCurveCount = nullptr;
    QLabel* m_formulaCount = nullptr;
    QLabel* m_note = nullptr;
    QListWidget* m_files = nullptr;
    QLabel* m_folder = nullptr;
    std::array<QRadioButton*, 3> m_columnUse = {};
    QCheckBox* m_reverse = nullptr;
    frame::CHideThresholdBox* m_threshold = nullptr;
    std::vector<std::pair<int, QLineEdit*>> m_fields;
    QPushButton* m_action = nullptr;
};

// What app/ wires into every graph window: the dialog run modally over `view`.
bool RunLinkDialog(CGraphView& view, AppSettings& settings, XDatasetLinkRequest& request);
