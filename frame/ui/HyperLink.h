#pragma once
// A static text that behaves as a web link: underlined, in the link colour
// (the visited colour once opened, the highlight colour under the cursor),
// with the pointing hand and a tooltip, opened by a click.
#include <QColor>
#include <QLabel>

#include <cstdint>
#include <functional>
#include <string>

namespace frame {

class CHyperLink : public QLabel {
public:
    // Its one text is the message of a link that does not open.
    static constexpr uint32_t kDialogId = 4128;

    // Opens a link target; false when nothing could open it.
    using Opener = std::function<bool(const std::string& target)>;

    // `defaultAddress` is the configured address: the target when none is
    // given, the text of a link without text, and the tooltip.
    CHyperLink(const std::string& text, const std::string& target, const std::string& defaultAddress,
               QWidget* parent = nullptr);

    const std::string& target() const { return m_target; }
    bool visited() const { return m_visited; }
    bool overLink() const { return m_overLink; }
    QColor textColor() const;
    // Replaces the desktop's opener (tests).
    void setOpener(Opener opener) { m_opener = std::move(opener); }

    // Opens the target: marks the link visited, or beeps and says why not.
    void OpenLink();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void FitToText();
    void UpdateColor();

    std::string m_target;
    bool m_overLink = false;
    bool m_visited = false;
    Opener m_opener;
};

} // namespace frame
