/*
 * Defines the shortcuts the onboarding teaches and a trainer that listens for them.
 * TrainingShortcut::all() is a fixed table in training order, and current() offers its first move
 * not yet in m_done. start() expands the table into expectations (a key code, a direction, and the
 * modifiers of the chosen modifier set, plus shift where the shortcut needs it). It then installs
 * a global and a local key monitor that match presses against that list, and each match reaches
 * registerPress on a later turn of the event loop. registerPress records the press, emitting
 * pressCountChanged for each press and doneChanged only for a move's first.
 */
#include "Onboarding/ShortcutTrainer.h"

#include "Core/Settings/LatKeyCombo.h"
#include "Core/Settings/LatKeyNames.h"
#include "Platform/KeyMonitor.h"

#include <QPointer>
#include <QTimer>

// Each LatKeyDown modifier bit must equal its LatModifierFlag bit, so masks built from either can
// be compared bit for bit.
static_assert(LatKeyDown::shift == quint32(LatModifierFlag::shift));
static_assert(LatKeyDown::control == quint32(LatModifierFlag::control));
static_assert(LatKeyDown::option == quint32(LatModifierFlag::option));
static_assert(LatKeyDown::command == quint32(LatModifierFlag::command));

namespace {

// The modifiers a modifier set holds, without shift.
quint32 modifiersOf(LatSettings::ModKey modKey)
{
    switch (modKey) {
    case LatSettings::ModKey::alt: return LatKeyDown::option;
    case LatSettings::ModKey::ctrlAlt: return LatKeyDown::control | LatKeyDown::option;
    case LatSettings::ModKey::cmdAlt: return LatKeyDown::command | LatKeyDown::option;
    }
    // Reached only for a value outside the three cases above.
    return LatKeyDown::option;
}

// The engine's code of the pressed key: from the physical key where the platform names it,
// else from the Qt key read as on a US layout.
std::optional<quint16> engineKeyCode(const LatKeyDown& key)
{
    // A nonzero XKB keycode names the physical key, and that wins over the Qt key.
    if (key.xkbKeycode != 0)
        return LatKeyNames::keyCodeForXkbKeycode(key.xkbKeycode);
    // With neither a keycode nor a Qt key there is nothing to read, so the press matches no
    // expectation.
    if (key.qtKey == 0)
        return std::nullopt;
    // The keypad flag goes in as Qt::KeypadModifier so that keypad keys map apart from the main
    // keys.
    return LatKeyNames::keyCodeForQtKey(key.qtKey, key.keypad ? Qt::KeypadModifier : Qt::NoModifier);
}

} // namespace

TrainingShortcut::TrainingShortcut(Move move, QString title, QString detail, QList<QString> legends,
                                   std::optional<QString> alternate, QList<Key> keys, bool shift)
    : m_move(move)
    , m_title(std::move(title))
    , m_detail(std::move(detail))
    , m_legends(std::move(legends))
    , m_alternate(std::move(alternate))
    , m_keys(std::move(keys))
    , m_shift(shift)
{}

QList<QString> TrainingShortcut::legends(LatSettings::ModKey modKey) const
{
    QList<QString> caps;
    // One cap for each character of the modifier symbol, then the shortcut's own legends: a
    // two-character symbol with ← and → gives four caps.
    const QString glyphs = modKey.symbol();
    for (QChar glyph : glyphs)
        caps.append(QString(glyph));
    caps.append(m_legends);
    return caps;
}

const QList<TrainingShortcut>& TrainingShortcut::all()
{
    // Left and right arrow (123, 124), H (4), L (37), R (15), F (3), C (8).
    static const QList<TrainingShortcut> table = [] {
        const QList<Key> sideways = {{123, -1}, {124, +1}, {4, -1}, {37, +1}};
        // The order of this list is the order of training, since current() takes the first move
        // not done. Focus and move share the sideways keys and differ only in shift.
        return QList<TrainingShortcut>{
            {Move::focus,
             QStringLiteral("Move between windows"),
             QStringLiteral("Focus left or right"),
             {QStringLiteral("←"), QStringLiteral("→")},
             QStringLiteral("H / L"),
             sideways,
             false},
            {Move::move,
             QStringLiteral("Move a window"),
             QStringLiteral("Carry it one place left or right"),
             {QStringLiteral("⇧"), QStringLiteral("←"), QStringLiteral("→")},
             std::nullopt,
             sideways,
             true},
            {Move::cycleWidth,
             QStringLiteral("Change the width"),
             QStringLiteral("Step through ½, ⅔ and full"),
             {QStringLiteral("R")},
             std::nullopt,
             {{15, 0}},
             false},
            {Move::fill,
             QStringLiteral("Fill the screen"),
             QStringLiteral("Make the window full width"),
             {QStringLiteral("F")},
             std::nullopt,
             {{3, 0}},
             false},
            {Move::center,
             QStringLiteral("Bring it to the centre"),
             QStringLiteral("Slide the window to the middle"),
             {QStringLiteral("C")},
             std::nullopt,
             {{8, 0}},
             false},
        };
    }();
    return table;
}

ShortcutTrainer::ShortcutTrainer(QObject* parent) : QObject(parent) {}

ShortcutTrainer::~ShortcutTrainer() { stop(); }

std::optional<TrainingShortcut> ShortcutTrainer::current() const
{
    // Returns nullopt once every move is done.
    for (const TrainingShortcut& shortcut : TrainingShortcut::all()) {
        if (!m_done.contains(shortcut.move()))
            return shortcut;
    }
    return std::nullopt;
}

QList<ShortcutTrainer::Expectation> ShortcutTrainer::expectations(LatSettings::ModKey modKey)
{
    const quint32 base = modifiersOf(modKey);
    QList<Expectation> list;
    for (const TrainingShortcut& shortcut : TrainingShortcut::all()) {
        const quint32 modifiers = shortcut.shift() ? base | LatKeyDown::shift : base;
        for (const TrainingShortcut::Key& key : shortcut.keys())
            list.append({shortcut.move(), key.code, key.direction, modifiers});
    }
    return list;
}

std::optional<ShortcutTrainer::Expectation> ShortcutTrainer::match(const QList<Expectation>& expected,
                                                                   const LatKeyDown& key)
{
    const std::optional<quint16> code = engineKeyCode(key);
    if (!code)
        return std::nullopt;
    // Only bits in modifierMask count, and they must equal the expectation's exactly: shift with ←
    // matches move, plain ← matches focus.
    const quint32 modifiers = key.modifiers & LatKeyDown::modifierMask;
    for (const Expectation& entry : expected) {
        if (entry.code == *code && entry.modifiers == modifiers)
            return entry;
    }
    return std::nullopt;
}

void ShortcutTrainer::start(LatSettings::ModKey modKey)
{
    // Stopping first keeps a second start from leaving the old monitors in place.
    stop();
    // One list for both monitors; they hold the trainer weakly and register a press on the
    // next turn of the event loop, with the trainer as the context (gone trainer, no call).
    const auto expected = std::make_shared<const QList<Expectation>>(expectations(modKey));
    const QPointer<ShortcutTrainer> self(this);
    // The matcher decides whether a monitor takes the press; the handler matches again to get the
    // entry's move and direction.
    const LatKeyMonitorService::Matcher matches
        = [expected](const LatKeyDown& key) { return match(*expected, key).has_value(); };
    const LatKeyMonitorService::Handler handler = [expected, self](const LatKeyDown& key) {
        const std::optional<Expectation> entry = match(*expected, key);
        // Drops the press when nothing matches or the trainer is gone.
        if (!entry || !self)
            return;
        const TrainingShortcut::Move move = entry->move;
        const int direction = entry->direction;
        QTimer::singleShot(0, self.data(), [self, move, direction] {
            if (self)
                self->registerPress(move, direction);
        });
    };
    LatKeyMonitorService& service = LatKeyMonitorService::shared();
    // A monitor is kept only when the service returns one; isListening() is true while at least
    // one is held.
    if (auto global = service.addGlobalMonitor(matches, handler))
        m_monitors.push_back(std::move(global));
    if (auto local = service.addLocalMonitor(matches, handler))
        m_monitors.push_back(std::move(local));
}

void ShortcutTrainer::stop() { m_monitors.clear(); }

bool ShortcutTrainer::isListening() const { return !m_monitors.empty(); }

void ShortcutTrainer::registerPress(TrainingShortcut::Move move, int direction)
{
    // The page reads the move and its direction when the count changes: set them first.
    m_lastPressed = move;
    m_lastDirection = direction;
    ++m_pressCount;
    // Checked before the insert, so that only a move's first press emits doneChanged.
    const bool added = !m_done.contains(move);
    m_done.insert(move);
    emit pressCountChanged();
    if (added)
        emit doneChanged();
}
