// Stand-in for the window-management engine: speaks the engine's command lines so that
// Lattimo runs and is tested on Linux. For now it only accepts "launch" and waits.
#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

#include <csignal>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.value(0) == QLatin1String("launch")) {
        std::signal(SIGTERM, [](int) { std::_Exit(0); });
        QTextStream(stdout) << "lat-engine: running" << Qt::endl;
        return app.exec();
    }
    QTextStream(stderr) << "Error: unsupported command: " << args.join(u' ') << Qt::endl;
    return 2;
}
