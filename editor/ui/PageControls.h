#pragma once
// The controls the editor's pages are built of: the edit of one parameter
// with its kill-focus check, the narrow selector combo box that widens to its
// list, and the one place that runs a page's modal dialogs.
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>

#include <cstdint>
#include <functional>
#include <string>

#include "editor/ParameterFields.h"

namespace frame {
class LeavingCheck;
}

// A list line of a numbered set: "number:   name".
inline QString LongForm(int number, const std::string& name)
{
    return QString("%1:   %2").arg(number).arg(QString::fromStdString(name));
}

// Names a control by its dialog control id, by which tests find it.
template <typename T> T* Named(T* widget, uint32_t id)
{
    widget->setObjectName(QString::number(id));
    return widget;
}

// An edit whose text is checked and taken when the focus leaves it for another
// control of its window (frame/ui/FieldLeaving.h): the check runs once the
// focus change has been delivered, so that a message box it shows never
// interrupts a click; a check in progress is never entered again (the box
// itself takes the focus); and a page that is left or a sheet that is closed
// runs a pending check at once (CommitNow).
class CParmEdit : public QLineEdit, public editor::ParameterField {
public:
    explicit CParmEdit(int controlId, QWidget* parent = nullptr);

    // The kill-focus handler, and what gaining the focus shows.
    std::function<void()> onKillFocus;
    std::function<void()> onSetFocus;

    // Runs the kill-focus check now when the edit has the focus or its check
    // is pending. False when no check was due.
    bool CommitNow();
    // Runs a check that waits for the event loop (the field was left by a
    // click), so that a click whose handler shows the stored values again
    // first takes what was typed.
    void RunPendingCheck();
    // True while any edit's kill-focus check runs.
    static bool CheckRunning();

    std::string Text() const override;
    void SetText(const std::string& text) override;
    bool IsModified() const override;
    void SetModified(bool modified) override;
    void SelectAllAndFocus() override;

    // Replaces the text and keeps the modified state; a pending check runs first.
    void ShowText(const QString& text);

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    frame::LeavingCheck& m_leaving;
};

// A selector whose closed form shows only the number of its entry ("%d")
// and whose list shows "%d:   %s"; while the list is open the box widens
// leftwards to the list's width, over the label beside it, which is hidden.
class CSelectorCombo : public QComboBox {
public:
    explicit CSelectorCombo(int controlId, QWidget* parent = nullptr);

    // The label that the widened box covers; it keeps its room while hidden.
    void SetCoveredLabel(QWidget* label);
    // The width of the open list (at least the box's own).
    void SetDroppedWidth(int width);
    // A selector that keeps its width while open.
    void SetWidens(bool widens) { m_widens = widens; }
    // The long text of entry `index` while the list is open; the short one otherwise.
    std::function<QString(int index)> longText;
    std::function<QString(int index)> shortText;
    bool isDropped() const { return m_dropped; }

    void showPopup() override;
    void hidePopup() override;

private:
    QWidget* m_label = nullptr;
    int m_droppedWidth = 0;
    bool m_widens = true;
    QRect m_saved;
    bool m_dropped = false;
};

// Widens `combo` to the width of its open list, its right edge staying where
// `saved` has it, so that a wide list does not run past the page's right side.
void WidenComboToDropWidth(QComboBox* combo, const QRect& saved, int droppedWidth);

// Every modal dialog of the pages runs through here; tests answer the
// dialogs instead of showing them.
using ModalHandler = std::function<int(QDialog& dialog)>;
int RunModal(QDialog& dialog);
ModalHandler SetModalHandler(ModalHandler handler);
