#pragma once
// The modeless Find and Replace dialog of a text view, and what it searches
// and replaces in.
#include <QDialog>

#include <cstdint>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace frame {

struct FindOptions {
    QString text;
    bool matchCase = false;
    bool wholeWord = false;
    bool up = false;
};

// What the dialog searches and replaces in (see CTextEditView).
class FindTarget {
public:
    virtual bool FindNext(const FindOptions& options) = 0;
    virtual bool Replace(const FindOptions& options, const QString& with) = 0;
    virtual int ReplaceAll(const FindOptions& options, const QString& with) = 0;

protected:
    ~FindTarget() = default;
};

class CFindReplaceDialog : public QDialog {
public:
    static constexpr uint32_t kDialogId = 4120;
    static void RegisterStrings();

    CFindReplaceDialog(QWidget* parent, FindTarget& target, bool replace);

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
    FindTarget& m_target;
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

// Tells the user that `text` was not found.
void ShowTextNotFound(QWidget* owner, const QString& text);

} // namespace frame
