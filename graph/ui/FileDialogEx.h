#pragma once
// The file dialog of the free-curve import: a file-open dialog for several
// existing text files with the panel of the import settings below its list.
// The panel edits the application's import settings and the active graph's
// hide limit as the user changes its controls, and checks them once more
// when the user confirms the selection.
#include <QFileDialog>

#include <cstdint>
#include <string>
#include <vector>

class AppSettings;
class QCheckBox;
class QLineEdit;
class QRadioButton;

// A file dialog's name filters ("Text files (*.txt);;All files (*.*)") from a
// filter text of name and pattern pairs ("Text files (*.txt)|*.txt|All files
// (*.*)|*.*||").
QString NameFiltersOf(const std::string& filter);

class CFileDialogEx : public QFileDialog {
public:
    static constexpr uint32_t kDialogId = 4211;
    // `hideLimit` is the active graph's hide limit: >= 0 hides new curves
    // from that many plotted curves on, its complement (< 0) hides all.
    // `linkOffered`: the X dataset link dialog can be opened.
    CFileDialogEx(QWidget* parent, AppSettings& settings, int32_t& hideLimit, bool linkOffered = false);

    // Before every showing: no file name, and the link box as the link mode
    // has it (ticked when positive, fixed while the link dialog shows the
    // dialog with modes 2 and -2).
    void InitImportFileDialogControls();

    // The paths chosen, in the order the dialog gives them.
    std::vector<std::string> selectedPaths() const;

    // What the X dataset dialog chose for the import: the X dataset (-1
    // none), the column use (plotdata::ColumnMode) and the reverse order of
    // Y values.
    int32_t m_xDataset = -1;
    int32_t m_linkMode = 0;
    int32_t m_reverse = 0;

    // OK, after the file dialog took the names (a folder typed as the name
    // is opened instead): the options are checked and kept, or the dialog
    // stays open after their message.
    void done(int result) override;

private:
    QWidget* BuildPanel();
    // Checks the options of the panel and keeps them; false after a message.
    bool TakeOptions();
    void OnInitDone();
    void OnHideAllNewCurves();
    void OnHideFromLimit();
    void OnChangeHideLimit();
    void OnChangeSkipLines();
    // Reads a whole number within 0..upper from `edit`; false after the number
    // entry's message.
    bool ReadBoundedNumber(QLineEdit* edit, double upper, const char* upperText, int32_t& value);

    AppSettings& m_settings;
    int32_t& m_hideLimit;
    bool m_linkOffered;
    bool m_initializing = true;
    QCheckBox* m_headerLine = nullptr;
    QCheckBox* m_linkDialog = nullptr;
    QLineEdit* m_headerDelimiters = nullptr;
    QLineEdit* m_valueDelimiters = nullptr;
    QLineEdit* m_skipLines = nullptr;
    QCheckBox* m_fileNameInCurveNames = nullptr;
    QCheckBox* m_fileNameInXName = nullptr;
    QRadioButton* m_hideAll = nullptr;
    QRadioButton* m_hideFrom = nullptr;
    QLineEdit* m_hideLimitEdit = nullptr;
};
