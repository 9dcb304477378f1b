#pragma once
#include <QStatusBar>

#include <string>

namespace frame {

// A status bar whose one pane draws its frame's status text in black on the
// bar's own background, two pixels in from the pane's left edge, at its top.
class CColoredStatusBarCtrl : public QStatusBar {
public:
    explicit CColoredStatusBarCtrl(QWidget* parent = nullptr);
    void SetText(const std::string& text);
    const std::string& text() const { return m_text; }

private:
    class Pane;
    std::string m_text;
    Pane* m_pane;
};

} // namespace frame
