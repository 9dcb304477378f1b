#include "frame/ui/HyperLink.h"

#include "frame/MessageBoxes.h"
#include "frame/ui/DialogTexts.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMouseEvent>
#include <QUrl>

namespace frame {

namespace {

constexpr uint32_t kCannotOpen = 1;

const platform::StringEntry kHyperLinkStrings[] = {
    {kCannotOpen,
     "Unable to open hyperlink:\n\nThere is no application associated\nwith the given filename "
     "extension."},
};

const DialogTexts HyperLinkText(CHyperLink::kDialogId, kHyperLinkStrings);

const QColor kLinkColor(0, 0, 238);
const QColor kVisitedColor(85, 26, 139);

// The desktop opens the address with the user's own program; nothing of the
// address reaches a command line.
bool openWithDesktop(const std::string& target)
{
    return QDesktopServices::openUrl(QUrl::fromUserInput(QString::fromStdString(target)));
}

} // namespace

CHyperLink::CHyperLink(const std::string& text, const std::string& target, const std::string& defaultAddress,
                       QWidget* parent)
    : QLabel(QString::fromStdString(text.empty() ? defaultAddress : text), parent)
    , m_target(target.empty() ? defaultAddress : target)
    , m_opener(openWithDesktop)
{
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QString::fromStdString(defaultAddress));
    FitToText();
    UpdateColor();
}

QColor CHyperLink::textColor() const
{
    if (m_overLink)
        return palette().color(QPalette::Highlight);
    return m_visited ? kVisitedColor : kLinkColor;
}

void CHyperLink::UpdateColor()
{
    QPalette colors = palette();
    colors.setColor(QPalette::WindowText, textColor());
    setPalette(colors);
}

void CHyperLink::FitToText()
{
    // The link covers its text only, so the hand shows only over the text;
    // a centred or right-aligned link keeps its centre or right edge.
    const QSize text = fontMetrics().size(Qt::TextSingleLine, this->text());
    QRect place = geometry();
    if (alignment() & Qt::AlignHCenter)
        place.setLeft(place.center().x() - text.width() / 2);
    else if (alignment() & Qt::AlignRight)
        place.setLeft(place.right() + 1 - text.width());
    place.setWidth(text.width());
    if (alignment() & Qt::AlignVCenter)
        place.setTop(place.center().y() - text.height() / 2);
    place.setHeight(text.height());
    setGeometry(place);
}

void CHyperLink::OpenLink()
{
    if (m_opener && m_opener(m_target)) {
        m_visited = true;
        UpdateColor();
        return;
    }
    QApplication::beep();
    // Why a link fails is not told by the desktop: the message is the one for
    // an address that no program is associated with.
    ShowMessageBox(platform::languageStrings().get(), window(), HyperLinkText(kCannotOpen).toStdString(), nullptr,
                   platform::mb::Ok | platform::mb::IconExclamation);
}

void CHyperLink::enterEvent(QEnterEvent* event)
{
    QLabel::enterEvent(event);
    m_overLink = true;
    UpdateColor();
}

void CHyperLink::leaveEvent(QEvent* event)
{
    QLabel::leaveEvent(event);
    m_overLink = false;
    UpdateColor();
}

void CHyperLink::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        OpenLink();
}

} // namespace frame
