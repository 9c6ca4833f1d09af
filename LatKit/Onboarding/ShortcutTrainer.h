#pragma once

#include "Core/Settings/LatSettings.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class LatKeyMonitor;
struct LatKeyDown;

// One of the five shortcuts the practice page asks for, with the physical keys that count as
// it. Key codes are the engine's (the Mac virtual key codes of the ANSI positions), so a key
// counts by where it sits, whatever the layout prints on it.
class TrainingShortcut
{
public:
    // In practice order.
    enum class Move { focus, move, cycleWidth, fill, center };

    struct Key
    {
        quint16 code = 0;
        // -1 left, +1 right, 0 a key without a direction.
        int direction = 0;
        bool operator==(const Key&) const = default;
    };

    TrainingShortcut(Move move, QString title, QString detail, QList<QString> legends, std::optional<QString> alternate,
                     QList<Key> keys, bool shift);

    // The move it trains; also its identity.
    Move move() const { return m_move; }
    Move id() const { return m_move; }
    QString title() const { return m_title; }
    QString detail() const { return m_detail; }
    // The legends of the shortcut's own key caps, shown after the modifier caps.
    QList<QString> legends() const { return m_legends; }
    // A second way to type it, added to the detail in the checklist.
    std::optional<QString> alternate() const { return m_alternate; }
    // The keys that count as this shortcut, with their direction.
    QList<Key> keys() const { return m_keys; }
    // Shift belongs to the shortcut, on top of the modifier set.
    bool shift() const { return m_shift; }

    // The key caps to show under a modifier set: one per glyph of the set's symbol, then the
    // shortcut's own legends. `move` under ⌃⌥: ⌃ ⌥ ⇧ ← →.
    QList<QString> legends(LatSettings::ModKey modKey) const;

    bool operator==(const TrainingShortcut&) const = default;

    // The five, in practice order.
    static const QList<TrainingShortcut>& all();

private:
    Move m_move;
    QString m_title;
    QString m_detail;
    QList<QString> m_legends;
    std::optional<QString> m_alternate;
    QList<Key> m_keys;
    bool m_shift;
};

inline size_t qHash(TrainingShortcut::Move move, size_t seed = 0) { return qHash(int(move), seed); }

// Recognises the practised shortcuts while it listens: a local monitor consumes them in the
// application's own windows (so the settings window's shortcuts don't fire either) and a
// global one watches presses sent to other applications, where the engine acts on them. Each
// recognised press is registered on a later turn of the event loop, never inside a key
// handler. The modifier set comes from the owner; the trainer reads no settings, talks to no
// engine and runs no timer. Progress lives as long as the trainer.
class ShortcutTrainer : public QObject
{
    Q_OBJECT
public:
    explicit ShortcutTrainer(QObject* parent = nullptr);
    // Stops listening.
    ~ShortcutTrainer() override;

    // The moves recognised at least once.
    QSet<TrainingShortcut::Move> done() const { return m_done; }
    // The move and direction of the latest recognised press.
    std::optional<TrainingShortcut::Move> lastPressed() const { return m_lastPressed; }
    int lastDirection() const { return m_lastDirection; }
    // Recognised presses since the trainer was made, repeats of done moves included.
    int pressCount() const { return m_pressCount; }
    // The first shortcut in practice order not yet done; none once all five are.
    std::optional<TrainingShortcut> current() const;

    // Listens for the shortcuts under `modKey`, replacing any monitors of an earlier start;
    // the progress stays.
    void start(LatSettings::ModKey modKey);
    // Removes the monitors; nothing else changes.
    void stop();
    bool isListening() const;

    // One entry of what a start listens for: a key of a shortcut with the exact modifiers.
    struct Expectation
    {
        TrainingShortcut::Move move;
        quint16 code;
        int direction;
        quint32 modifiers;
    };
    // The entries for a modifier set: every key of every shortcut, in table order.
    static QList<Expectation> expectations(LatSettings::ModKey modKey);
    // The first entry that a key-down matches exactly on key and modifiers (shift, control,
    // option and command; every other bit is ignored).
    static std::optional<Expectation> match(const QList<Expectation>& expected, const LatKeyDown& key);

signals:
    // After each recognised press; lastPressed and lastDirection are already set.
    void pressCountChanged();
    // After a press added a move to done.
    void doneChanged();

private:
    void registerPress(TrainingShortcut::Move move, int direction);

    QSet<TrainingShortcut::Move> m_done;
    std::optional<TrainingShortcut::Move> m_lastPressed;
    int m_lastDirection = 0;
    int m_pressCount = 0;
    std::vector<std::unique_ptr<LatKeyMonitor>> m_monitors;
};
