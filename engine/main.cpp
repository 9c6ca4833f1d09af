// The stand-in for the window-management engine. It speaks the engine's command lines so
// that Lattimo runs and is tested on Linux; it arranges no windows. See README.md.
#include "EngineClient.h"
#include "EngineServer.h"
#include "StandIn.h"

#include <QCoreApplication>
#include <QStringList>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    StandIn::journalInvocation(args);

    const QString mode = args.value(0);
    if (mode == QLatin1String("launch") && args.size() == 1) {
        EngineServer server;
        return server.run();
    }
    if (mode == QLatin1String("subscribe"))
        return EngineClient::subscribe(args.mid(1));
    if (mode == QLatin1String("query"))
        return EngineClient::query(args.mid(1));
    if (mode == QLatin1String("send-cmd"))
        return EngineClient::sendCommand(args.mid(1));

    StandIn::sayError(QStringLiteral("Error: unknown command line: %1").arg(args.join(u' ')));
    StandIn::sayError(QStringLiteral("usage: lat-engine launch | subscribe --json | query active --json | "
                                     "send-cmd <words>"));
    return 2;
}
