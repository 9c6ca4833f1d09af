#pragma once

#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

// A file of user defaults in QSettings' INI format (the keys in its [General] section), as
// QSettings reads and writes it, so "Lattimo.conf" stays the file it always was. It is written
// by the background writer (LatFileWriter) through LatAtomicFile like every file the app
// writes: QSettings' sync() flushed the file to disk on the GUI thread, and at a first launch
// that cost a start its fdatasync. A change is in memory at once; its write reads the file as
// it then is and applies every change not yet written, so what another writer of the file put
// there stays. Reads see the file with the changes still on their way laid over it; a write
// superseded before its turn is left to the next, which carries its change too. The quit's
// flush of the writer lands the last change. One object per file (jobs of one file supersede
// each other, whoever queued them). GUI thread only.
class LatUserDefaults
{
public:
    // The application's own: "Lattimo.conf" under the configuration folder, organisation and
    // application "Lattimo" (where QSettings keeps it).
    static LatUserDefaults& shared();

    explicit LatUserDefaults(QString path);
    ~LatUserDefaults();

    QString path() const;

    // The value as QSettings reads it: a string (a bool reads back as "true" or "false",
    // which QVariant::toBool() takes); invalid when absent.
    QVariant value(const QString& key) const;
    // A bool is written as QSettings writes it ("true", "false"), anything else as its text.
    void setValue(const QString& key, const QVariant& value);
    void remove(const QString& key);

    // The shared file's: absent counts as false.
    static bool boolValue(const QString& key);
    static void setBoolValue(const QString& key, bool value);
    static void removeValue(const QString& key);

    struct State;

private:
    void queue(const QString& key, std::optional<QString> value);

    std::shared_ptr<State> m_state;
};
