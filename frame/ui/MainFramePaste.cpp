// The paste items of the graph menus and context menus.
#include "frame/ui/MainFrame.h"

#include "core/ClipboardFormats.h"
#include "frame/CommandIds.h"
#include "frame/PasteMenuItems.h"
#include "frame/ui/DocView.h"
#include "frame/ui/TextById.h"
#include "platform/StringTable.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>

namespace frame {

namespace {

// Marks the entries AppendPasteMenuItems made, so a popup that is shown
// again can lose them first.
constexpr const char* kPasteItemProperty = "pasteItem";

bool offers(const QMimeData& data, ClipboardFormat format)
{
    const std::string_view name = ClipboardFormatNames()[static_cast<size_t>(format)];
    return data.hasFormat(QString::fromStdString(ClipboardMimeType(name)));
}

// The clipboard text up to its first line end, copied before it is looked at.
std::string firstLineOf(const QMimeData& data)
{
    const QByteArray text = data.text().toLocal8Bit();
    qsizetype end = 0;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n')
        ++end;
    return std::string(text.constData(), static_cast<size_t>(end));
}

} // namespace

bool CMainFrame::AppendPasteMenuItems(QMenu* popup, bool separator)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!popup || !data)
        return false;
    const std::string firstLine = data->hasText() ? firstLineOf(*data) : std::string();
    ClipboardOffer offer;
    offer.text = data->hasText();
    offer.firstTextLine = firstLine;
    offer.curveFormat = offers(*data, ClipboardFormat::CurveFormat);
    offer.formulaData = offers(*data, ClipboardFormat::FormulaData);
    offer.textLabel = offers(*data, ClipboardFormat::TextLabel);
    offer.line = offers(*data, ClipboardFormat::Line);
    offer.objectGroup = offers(*data, ClipboardFormat::ObjectGroup);

    const CView* graph = GraphView(m_graphs.activeGraph());
    const bool tableActive = m_activeKind == ChildKind::DataTable;
    const std::vector<PasteMenuItem> items = PasteMenuItems(offer, tableActive, graph && graph->HasXDatasets());
    if (items.empty())
        return false;
    if (separator)
        popup->addSeparator()->setProperty(kPasteItemProperty, true);
    for (const PasteMenuItem& item : items) {
        // An entry of the popup's own: its text shows the key that the graph
        // handles itself, which must not become a second shortcut here.
        auto* entry = new QAction(frame::TextById(item.text), popup);
        entry->setProperty(kPasteItemProperty, true);
        connect(entry, &QAction::triggered, this, [this, id = item.command] { ExecuteCommand(id); });
        popup->addAction(entry);
    }
    return true;
}

void CMainFrame::RemovePasteMenuItems(QMenu& popup)
{
    for (QAction* entry : popup.actions()) {
        if (entry->property(kPasteItemProperty).toBool()) {
            popup.removeAction(entry);
            if (entry->parent() == &popup)
                delete entry;
        }
    }
}

} // namespace frame
