#pragma once
// The spectral component dialogs of the photogeneration page, each working
// on a copy the page hands over: "Spectral components" (dialog 138) chooses
// the components that stimulate a process, "Quantum yields of spectral
// components" (dialog 136) lists their quantum yields in an aligned column
// and changes one at a time through "Quantum yield value" (dialog 137).
#include <QDialog>
#include <QListWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CParmEdit;
class QMenu;
class QPushButton;

class CActiveSpectDialog : public QDialog {
public:
    static constexpr int kList = 1469;

    // `stimulates`: one byte per component, 1 when it stimulates the process.
    CActiveSpectDialog(std::vector<uint8_t>& stimulates, const std::vector<std::string>& names,
                       QWidget* parent = nullptr);

    QListWidget* list() const { return m_list; }
    // OK: the selected lines become the stimulating components.
    void OnOK();

private:
    std::vector<uint8_t>& m_stimulates;
    QListWidget* m_list = nullptr;
};

class CNewValDialog : public QDialog {
public:
    static constexpr int kEdit = 1381;
    // Ends with 1 when a new value was stored in `yield`, 2 otherwise.
    explicit CNewValDialog(double& yield, QWidget* parent = nullptr);

    CParmEdit* edit() const { return m_edit; }
    void OnOK();
    void reject() override;

private:
    double& m_yield;
    CParmEdit* m_edit = nullptr;
};

// The yield list: a click on a line selects it and offers the change, a
// right click on a line also opens the change menu, a double click changes it.
class CSpectList : public QListWidget {
public:
    explicit CSpectList(QWidget* parent = nullptr);
    std::function<void()> onSelected;
    std::function<void()> onChange;
    // Runs the context menu at a global position; tests answer it.
    static std::function<QAction*(QMenu&, const QPoint&)> runMenu;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool SelectAt(const QPoint& point);
};

class CSpectPGDialog : public QDialog {
public:
    static constexpr int kList = 1469, kChange = 1124;

    // `yields`: one per component, changed in place as each is confirmed;
    // `names` no longer than the list's 33 characters.
    CSpectPGDialog(std::vector<double>& yields, const std::vector<std::string>& names, QWidget* parent = nullptr);

    CSpectList* list() const { return m_list; }
    QPushButton* changeButton() const { return m_change; }
    // "Change the selected quantum yield".
    void OnChange();

    // The list's font, 9 points of FixedPitchFamily among the installed
    // families, so that the yields stand in one column.
    static QFont ListFont();
    // The first of "Courier New", "Lucida Console", the system's fixed
    // family and then any of `installed` that `fixedPitch` finds of fixed
    // pitch; the system's fixed family when none is.
    static QString FixedPitchFamily(const QStringList& installed, const QString& systemFixed,
                                    const std::function<bool(const QString&)>& fixedPitch);

private:
    std::vector<double>& m_yields;
    std::vector<std::string> m_names;
    std::vector<int> m_blanks;
    CSpectList* m_list = nullptr;
    QPushButton* m_change = nullptr;
};
