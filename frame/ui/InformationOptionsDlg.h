#pragma once
// "Text editor options" of the information window: its font size, whether it
// remembers its size and position, and whether both become the defaults of
// new projects; "Reset" shows the built-in values.
#include "frame/InformationEditorOptions.h"

#include <QDialog>

#include <cstdint>

class AppSettings;
class QCheckBox;
class QComboBox;

namespace frame {

class CInformationOptionsDlg : public QDialog {
public:
    static constexpr uint32_t kDialogId = 4126;
    static void RegisterStrings();

    CInformationOptionsDlg(AppSettings& settings, QWidget* parent);

    QComboBox* fontSizes() const { return m_sizes; }
    QCheckBox* remember() const { return m_remember; }
    QCheckBox* newProjects() const { return m_newProjects; }
    void OnReset();
    // OK: the settings take the values shown.
    void accept() override;

private:
    void Show(const InformationEditorOptions& options);
    InformationEditorOptions Shown() const;

    AppSettings& m_settings;
    QComboBox* m_sizes;
    QCheckBox* m_remember;
    QCheckBox* m_newProjects;
};

} // namespace frame
