#pragma once
// CTextEditorOptionsDlg ("Text editor options"), opened for the active
// program window: its font size, whether it shows its status bar and
// whether it remembers its size and position.
#include <QDialog>

#include <cstdint>

class CProgramDoc;
class QCheckBox;
class QComboBox;

class CTextEditorOptionsDlg : public QDialog {
public:
    static constexpr uint32_t kDialogId = 4310;
    CTextEditorOptionsDlg(CProgramDoc& document, QWidget* parent);

    QComboBox* fontSizes() const { return m_sizes; }
    QCheckBox* statusBar() const { return m_statusBar; }
    QCheckBox* remember() const { return m_remember; }

    // OK: a chosen size becomes the window's, the status bar shows or hides,
    // the remember setting is stored.
    void accept() override;

private:
    CProgramDoc& m_doc;
    QComboBox* m_sizes;
    QCheckBox* m_statusBar;
    QCheckBox* m_remember;
};
