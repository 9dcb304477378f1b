// The widget map as a Qt plug-in of the kind a program loads at start when
// the environment names it (QT_QPA_GENERIC_PLUGINS=widgetmap:SOCKET, with
// its folder on QT_PLUGIN_PATH): the window walk loads it into the program it
// drives, and the program itself carries nothing of it.
#include "tools/walk/widgetmap/WidgetMapServer.h"

#include <QGenericPlugin>

class WidgetMapPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "widgetmap.json")

public:
    // Qt keeps the object made here and deletes it with the application.
    QObject* create(const QString& key, const QString& socketPath) override
    {
        if (key != QLatin1String("widgetmap") || socketPath.isEmpty())
            return nullptr;
        return new WidgetMapServer(socketPath.toStdString());
    }
};

#include "WidgetMapPlugin.moc"
