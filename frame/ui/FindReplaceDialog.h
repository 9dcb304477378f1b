#pragma once
// The modeless Find and Replace dialog of a text view.
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace frame {

class CTextEditView;
struct FindOptions;

class CFindReplaceDialog : public QDialog {
public:
    CFindReplaceDialog(CTextEditView& view, bool replace);

    void SetReplaceMode(bool replace);
    void SetFindText(const QString& text);
    FindOptions options() const;

    QLineEdit* findEdit() const { return m_find; }
    QLineEdit* replaceEdit() const { return m_replace; }
    QCheckBox* matchCase() const { return m_matchCase; }
    QCheckBox* wholeWord() const { return m_wholeWord; }
    QRadioButton* upButton() const { return m_up; }

    void OnFindNext();
    void OnReplace();
    void OnReplaceAll();

private:
    CTextEditView& m_view;
    QLineEdit* m_find = nullptr;
    QLineEdit* m_replace = nullptr;
    QCheckBox* m_matchCase = nullptr;
    QCheckBox* m_wholeWord = nullptr;
    QRadioButton* m_up = nullptr;
    QRadioButton* m_down = nullptr;
    QWidget* m_direction = nullptr;
    QWidget* m_replaceRow = nullptr;
    QPushButton* m_replaceButton = nullptr;
    QPushButton* m_replaceAllButton = nullptr;
};

} // namespace frame
