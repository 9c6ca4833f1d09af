#include "SettingsWindow/ShortcutEditor.h"

#include "Core/Design/LatAppearance.h"
#include "Core/Design/LatTheme.h"
#include "Core/Engine/LatConfigGenerator.h"
#include "Core/Settings/LatKeyNames.h"
#include "Core/Settings/LatSettingsStore.h"
#include "Kit/LatAccessibility.h"
#include "Kit/LatKeyCombos.h"
#include "Kit/LatLabel.h"
#include "Kit/LatSurface.h"
#include "Kit/LatSymbols.h"
#include "Platform/DesktopShortcuts.h"
#include "SettingsWindow/SettingsColors.h"
#include "SettingsWindow/SettingsPillButton.h"
#include "SettingsWindow/SettingsPillButtonStyle.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

namespace {

int& activeSessions()
{
    static int count = 0;
    return count;
}

// The recorder box: one button (the combination, prompt and symbol it draws are said in its
// description, not reached one by one), pressed as a click.
class RecorderBoxAccessible : public LatAccessibleLeaf
{
public:
    explicit RecorderBoxAccessible(QWidget* box) : LatAccessibleLeaf(box, QAccessible::Button) {}

    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
    void doAction(const QString& action) override
    {
        if (action != pressAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        if (widget()->isEnabled())
            static_cast<QAbstractButton*>(widget())->click();
    }
};

} // namespace

// Recording session

ShortcutRecordingSession::ShortcutRecordingSession(KeyHandler handler) : m_handler(std::move(handler))
{
    if (activeSessions()++ == 0)
        LatConfigGenerator::setPausesBindings(true);
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

ShortcutRecordingSession::~ShortcutRecordingSession()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
    if (--activeSessions() == 0)
        LatConfigGenerator::setPausesBindings(false);
}

int ShortcutRecordingSession::activeCount() { return activeSessions(); }

bool ShortcutRecordingSession::isModifierKey(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_Mode_switch: return true;
    default: return false;
    }
}

bool ShortcutRecordingSession::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Accepted: the key goes on as a key press (to this filter) instead of a shortcut.
        event->accept();
        return true;
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (isModifierKey(key->key()))
            return true;
        // The handler may end the recording and with it this object: keep the handler on
        // the stack and touch nothing of ours afterwards.
        const KeyHandler handler = m_handler;
        handler(*key);
        return true;
    }
    default: return false;
    }
}

// Message line

ShortcutMessageLine::ShortcutMessageLine(const QString& text, const QString& symbol, const LatColor& color,
                                         QWidget* parent)
    : QWidget(parent)
    , m_symbol(new LatSymbolView(symbol, 11.5, QFont::Medium, color))
    , m_text(new LatLabel(text, LatTheme::sans(11.5, QFont::Normal), LatTheme::ink))
{
    static const LatAccessibleRegistration registration{
        {"ShortcutMessageLine", latAccessibleLeaf<QAccessible::StaticText>},
    };
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(m_symbol, 0, Qt::AlignTop);
    layout->addWidget(m_text, 1, Qt::AlignTop);
    setAccessibleName(ShortcutEditor::spokenText(text));
}

QString ShortcutMessageLine::text() const { return m_text->text(); }

QString ShortcutMessageLine::symbol() const { return m_symbol->name(); }

void ShortcutMessageLine::setMessage(const QString& text, const QString& symbol, const LatColor& color)
{
    m_text->setText(text);
    m_symbol->setName(symbol);
    m_symbol->setColor(color);
    setAccessibleName(ShortcutEditor::spokenText(text));
    // The text's new height reaches this line's own layout only; the editor's layout keeps
    // asking the line's remembered height until the line itself says it changed.
    updateGeometry();
}

// Recorder box

ShortcutRecorderBox::ShortcutRecorderBox(QWidget* parent)
    : QAbstractButton(parent)
    , m_prompt(new LatLabel(QCoreApplication::translate("ShortcutEditor", "Press the new shortcut\u2026"),
                            LatTheme::sans(12.5, QFont::Normal), LatTheme::accent))
    , m_combos(new ShortcutCombos({}))
    , m_symbol(new LatSymbolView(QStringLiteral("keyboard"), 13, QFont::Normal, LatTheme::muted))
{
    static const LatAccessibleRegistration registration{
        {"ShortcutRecorderBox", latAccessible<RecorderBoxAccessible>},
    };
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(boxHeight);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(horizontalPadding, 0, horizontalPadding, 0);
    layout->setSpacing(6);
    layout->addWidget(m_prompt, 0, Qt::AlignVCenter);
    layout->addWidget(m_combos, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    layout->addSpacing(8);
    layout->addWidget(m_symbol, 0, Qt::AlignVCenter);
    for (QWidget* child :
         {static_cast<QWidget*>(m_prompt), static_cast<QWidget*>(m_combos), static_cast<QWidget*>(m_symbol)})
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_prompt->hide();
    connect(&LatAppearance::shared(), &LatAppearance::changed, this, qOverload<>(&QWidget::update));
}

void ShortcutRecorderBox::showRecording()
{
    m_recordingShown = true;
    m_combos->hide();
    m_prompt->show();
    m_symbol->setName(QStringLiteral("record.circle.fill"));
    m_symbol->setColor(LatTheme::accent);
    m_shown = m_prompt->text();
    describe();
    update();
}

void ShortcutRecorderBox::showCombos(const QList<LatKeyCombo>& combos)
{
    m_recordingShown = false;
    m_prompt->hide();
    m_combos->setCombos(combos);
    m_combos->show();
    m_symbol->setName(QStringLiteral("keyboard"));
    m_symbol->setColor(LatTheme::muted);
    m_shown = ShortcutCombos::spokenText(combos) + QLatin1Char('.');
    describe();
    update();
}

void ShortcutRecorderBox::describe()
{
    const QString description = (QStringList{m_shown} + m_details).join(QLatin1Char(' '));
    if (description != accessibleDescription())
        setAccessibleDescription(description);
}

QSize ShortcutRecorderBox::sizeHint() const { return {layout()->sizeHint().width(), boxHeight}; }

void ShortcutRecorderBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF shape(rect());
    LatSurface::fill(p, shape, cornerRadius, LatTheme::fill);
    const bool accentBorder = m_recordingShown || m_keyboardFocus;
    LatSurface::strokeBorder(p, shape, cornerRadius, accentBorder ? QColor(LatTheme::accent) : QColor(LatTheme::line),
                             accentBorder ? 1.5 : 1);
}

void ShortcutRecorderBox::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void ShortcutRecorderBox::focusInEvent(QFocusEvent* event)
{
    m_keyboardFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    update();
    QAbstractButton::focusInEvent(event);
}

void ShortcutRecorderBox::focusOutEvent(QFocusEvent* event)
{
    m_keyboardFocus = false;
    update();
    QAbstractButton::focusOutEvent(event);
}

// Editor

ShortcutEditor::ShortcutEditor(LatShortcutAction action, std::function<void()> onClose, QWidget* parent)
    : QWidget(parent)
    , m_action(std::move(action))
    , m_onClose(std::move(onClose))
    , m_box(new ShortcutRecorderBox)
    , m_hint(new LatLabel({}, LatTheme::sans(11.5, QFont::Normal), LatTheme::muted))
    , m_problemLine(new ShortcutMessageLine({}, QStringLiteral("exclamationmark.circle"), LatTheme::danger))
    , m_conflictBox(new QVBoxLayout)
    , m_turnOff(new SettingsPillButton(SettingsPillButtonStyle::Kind::secondary, tr("Turn Off")))
    , m_reset(new SettingsPillButton(SettingsPillButtonStyle::Kind::secondary, tr("Reset")))
    , m_cancel(new SettingsPillButton(SettingsPillButtonStyle::Kind::secondary, tr("Cancel")))
    , m_primary(new SettingsPillButton(SettingsPillButtonStyle::Kind::primary, tr("Save")))
{
    setFixedWidth(editorWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->setSpacing(spacing);

    auto* title = new LatLabel(m_action.title, LatTheme::sans(14, QFont::Medium), LatTheme::ink);
    layout->addWidget(title);
    m_box->setAccessibleName(m_action.title);
    // Heard alone (tabbing along the bar), "Turn Off" and "Reset" need the action they act on.
    m_turnOff->setAccessibleName(tr("Turn Off \u201C%1\u201D").arg(m_action.title));
    m_reset->setAccessibleName(tr("Reset \u201C%1\u201D").arg(m_action.title));
    layout->addWidget(m_box);
    layout->addWidget(m_hint);
    layout->addWidget(m_problemLine);
    m_conflictBox->setContentsMargins(0, 0, 0, 0);
    m_conflictBox->setSpacing(spacing);
    layout->addLayout(m_conflictBox);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(8);
    bar->addWidget(m_turnOff, 0, Qt::AlignVCenter);
    bar->addWidget(m_reset, 0, Qt::AlignVCenter);
    bar->addStretch(1);
    bar->addSpacing(8);
    bar->addWidget(m_cancel, 0, Qt::AlignVCenter);
    bar->addWidget(m_primary, 0, Qt::AlignVCenter);
    layout->addLayout(bar);

    connect(m_box, &QAbstractButton::clicked, this, [this] {
        if (m_recording)
            stopRecording();
        else
            startRecording();
    });
    connect(m_turnOff, &QAbstractButton::clicked, this, &ShortcutEditor::turnOff);
    connect(m_reset, &QAbstractButton::clicked, this, &ShortcutEditor::reset);
    connect(m_cancel, &QAbstractButton::clicked, this, &ShortcutEditor::cancel);
    connect(m_primary, &QAbstractButton::clicked, this, &ShortcutEditor::pressPrimary);
    connect(&LatSettingsStore::shared(), &LatSettingsStore::settingsChanged, this, &ShortcutEditor::refresh);
    // Quitting ends a recording too, so the bindings are written back before the application
    // exits (every way of quitting ends the event loop first): the settings window, and this
    // editor with it, is not destroyed before the process ends.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &ShortcutEditor::stopRecording);
    setFocusProxy(m_box);
    refresh();
}

ShortcutEditor::~ShortcutEditor()
{
    // Destroyed without being hidden first: the key filter and the pause go all the same.
    m_session.reset();
}

QString ShortcutEditor::unusableKeyText()
{
    return tr("Lattimo can't use that key. Try a letter, number, arrow or F-key.");
}

QString ShortcutEditor::needsModifierText()
{
    return tr("Add \u2303, \u2325 or \u2318 so the shortcut doesn't get in the way of typing.");
}

QString ShortcutEditor::spokenText(const QString& text)
{
    QString spoken = text;
    // "Settings › Keyboard › Shortcuts": a reader names the chevron or skips it; a comma pauses.
    spoken.replace(QStringLiteral(" \u203A "), QStringLiteral(", "));
    for (const QString& glyph : LatComboKeycap::symbols())
        spoken.replace(glyph, KeyCombo::spokenText({}, false, {glyph}));
    return spoken;
}

QString ShortcutEditor::conflictText(const LatShortcuts::Conflict& conflict)
{
    if (conflict.kind() == LatShortcuts::Conflict::Kind::system)
        return SystemHotkeys::conflictText(conflict.name(), conflict.place());
    if (conflict.changeable())
        return tr("Already used by \u201C%1\u201D.").arg(conflict.title());
    return tr("Already used by \u201C%1\u201D, which can't be changed. Pick other keys.").arg(conflict.title());
}

ShortcutEditor::PrimaryButton ShortcutEditor::primaryButtonFor(bool hasRecorded,
                                                               const QList<LatShortcuts::Conflict>& conflicts)
{
    bool blocked = false;
    bool system = false;
    QStringList changeable;
    for (const LatShortcuts::Conflict& c : conflicts) {
        if (c.kind() == LatShortcuts::Conflict::Kind::system)
            system = true;
        else if (c.changeable())
            changeable << c.title();
        else
            blocked = true;
    }
    // A binding that can't be changed wins over every clash that could be resolved.
    if (changeable.isEmpty() || blocked)
        return {system ? tr("Save Anyway") : tr("Save"), hasRecorded && !blocked, false};
    if (changeable.size() == 1)
        return {tr("Turn Off \u201C%1\u201D and Save").arg(changeable.first()), true, true};
    return {tr("Turn Off Others and Save"), true, true};
}

QList<LatShortcuts::Conflict> ShortcutEditor::conflicts() const
{
    if (!m_recorded)
        return {};
    return LatShortcuts::conflicts(*m_recorded, m_action.id, LatSettingsStore::shared().settings(),
                                   SystemHotkeys::current());
}

bool ShortcutEditor::blocked() const
{
    const auto all = conflicts();
    return std::any_of(all.begin(), all.end(), [](const LatShortcuts::Conflict& c) {
        return c.kind() == LatShortcuts::Conflict::Kind::lattimo && !c.changeable();
    });
}

QList<QPair<QString, QString>> ShortcutEditor::latConflicts() const
{
    QList<QPair<QString, QString>> result;
    for (const LatShortcuts::Conflict& c : conflicts()) {
        if (c.kind() == LatShortcuts::Conflict::Kind::lattimo && c.changeable())
            result.append({c.id(), c.title()});
    }
    return result;
}

QStringList ShortcutEditor::systemConflicts() const
{
    QStringList result;
    for (const LatShortcuts::Conflict& c : conflicts()) {
        if (c.kind() == LatShortcuts::Conflict::Kind::system)
            result << c.name();
    }
    return result;
}

void ShortcutEditor::startRecording()
{
    if (m_session)
        return;
    m_problem.reset();
    m_recording = true;
    m_session = std::make_unique<ShortcutRecordingSession>([this](const QKeyEvent& event) { handle(event); });
    refresh();
    emit recordingChanged(true);
}

void ShortcutEditor::stopRecording()
{
    const bool was = m_recording;
    m_session.reset();
    m_recording = false;
    if (was) {
        refresh();
        emit recordingChanged(false);
    }
}

void ShortcutEditor::handle(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers held
        = event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (event.key() == Qt::Key_Escape && held == Qt::NoModifier) {
        stopRecording();
        return;
    }
    const std::optional<LatKeyCombo> combo = LatKeyCombo::fromKeyEvent(event);
    if (!combo) {
        m_problem = unusableKeyText();
    } else if (combo->hasCommandModifier() || LatKeyNames::isFunctionKey(combo->key)) {
        m_problem.reset();
        m_recorded = combo;
        stopRecording();
    } else {
        m_problem = needsModifierText();
    }
    const QStringList linesBefore = m_lines;
    refresh();
    // A new problem is told by the refresh; the same one a second time is told again here, so
    // that every refused key is answered.
    if (m_problem && m_lines == linesBefore)
        latAccessibleAnnounce(announcer(), spokenText(*m_problem));
}

void ShortcutEditor::save()
{
    if (!m_recorded || blocked())
        return;
    const LatKeyCombo combo = *m_recorded;
    const QString id = m_action.id;
    LatSettingsStore::shared().update([&](LatSettings& s) { LatShortcuts::set({combo}, id, s); });
    stopRecording();
    close_();
}

void ShortcutEditor::turnOff()
{
    const QString id = m_action.id;
    LatSettingsStore::shared().update([&](LatSettings& s) { LatShortcuts::turnOff(id, s); });
    stopRecording();
    close_();
}

void ShortcutEditor::reset()
{
    const QString id = m_action.id;
    LatSettingsStore::shared().update([&](LatSettings& s) { LatShortcuts::reset(id, s); });
    stopRecording();
    close_();
}

void ShortcutEditor::cancel()
{
    stopRecording();
    close_();
}

void ShortcutEditor::pressPrimary()
{
    const PrimaryButton form = primaryButtonFor(m_recorded.has_value(), conflicts());
    if (!form.enabled)
        return;
    if (form.turnsOffOthers) {
        // One write per action, so each is saved and announced on its own.
        for (const auto& [id, title] : latConflicts()) {
            Q_UNUSED(title);
            LatSettingsStore::shared().update([&](LatSettings& s) { LatShortcuts::turnOff(id, s); });
        }
    }
    save();
}

void ShortcutEditor::close_()
{
    if (m_onClose)
        m_onClose();
}

void ShortcutEditor::hideEvent(QHideEvent* event)
{
    stopRecording();
    QWidget::hideEvent(event);
}

void ShortcutEditor::keyPressEvent(QKeyEvent* event)
{
    // Esc is Cancel; while recording it never gets here (the recording takes every key).
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cancel();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ShortcutEditor::refresh()
{
    const QString shownBefore = m_box->shownText();
    const QStringList linesBefore = m_lines;
    const LatSettings& s = LatSettingsStore::shared().settings();
    m_hint->setText(m_recording ? tr("Your Lattimo shortcuts are paused while you record. Press Esc to stop.")
                                : tr("Click the box, then press the keys you want to use."));

    m_problemLine->setMessage(m_problem.value_or(QString()), QStringLiteral("exclamationmark.circle"),
                              LatTheme::danger);
    m_problemLine->setVisible(m_problem.has_value());

    const QList<LatShortcuts::Conflict> all = conflicts();
    while (m_conflictLines.size() > all.size())
        delete m_conflictLines.takeLast();
    for (qsizetype i = 0; i < all.size(); ++i) {
        const QString text = conflictText(all[i]);
        if (i < m_conflictLines.size()) {
            m_conflictLines[i]->setMessage(text, QStringLiteral("exclamationmark.triangle"), LatTheme::warning);
        } else {
            auto* line = new ShortcutMessageLine(text, QStringLiteral("exclamationmark.triangle"), LatTheme::warning);
            m_conflictBox->addWidget(line);
            line->show(); // now, so that the popup's size below counts it
            m_conflictLines.append(line);
        }
    }

    // The box keeps the focus while lines come and go under it: its description carries them,
    // what went wrong before what to do. The clashes belong to the recorded keys, which the box
    // doesn't show while it records.
    m_lines.clear();
    if (m_problem)
        m_lines << spokenText(*m_problem);
    QStringList details = m_lines;
    for (const LatShortcuts::Conflict& conflict : all) {
        m_lines << spokenText(conflictText(conflict));
        if (!m_recording)
            details << m_lines.last();
    }
    m_box->setDetails(details << m_hint->text());
    if (m_recording)
        m_box->showRecording();
    else if (m_recorded)
        m_box->showCombos({*m_recorded});
    else
        m_box->showCombos(LatShortcuts::combos(m_action, s));

    m_reset->setVisible(LatShortcuts::isCustomized(m_action.id, s));
    const PrimaryButton form = primaryButtonFor(m_recorded.has_value(), all);
    m_primary->setText(form.title);
    m_primary->setEnabled(form.enabled);
    // Laid out now (the buttons' new widths, lines that came or went), and the popup follows
    // the editor's height.
    layout()->activate();
    if (QWidget* window = this->window(); window != this)
        window->adjustSize();
    tell(shownBefore, linesBefore);
}

void ShortcutEditor::tell(const QString& shownBefore, const QStringList& linesBefore)
{
    // A reader hears neither a new description nor a focus event for the object it is on: the
    // focused box that shows something else is read again whole (its lines included).
    if (m_box->shownText() != shownBefore && m_box->hasFocus()) {
        latAccessibleRefocus(m_box);
        return;
    }
    QStringList fresh;
    for (const QString& line : m_lines) {
        if (!linesBefore.contains(line))
            fresh << line;
    }
    latAccessibleAnnounce(announcer(), fresh.join(QLatin1Char(' ')));
}

QWidget* ShortcutEditor::announcer()
{
    // A reader speaks a notification inside a dialog after the dialog's window, the dialog and
    // all its texts (the line just announced among them); one in the settings window itself,
    // alone.
    QWidget* popup = window();
    return popup != this && popup->parentWidget() ? popup->parentWidget() : this;
}

// Popup

ShortcutEditorPopup::ShortcutEditorPopup(const LatShortcutAction& action, std::function<void()> onClose,
                                         QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint), m_editor(new ShortcutEditor(action, std::move(onClose)))
{
    static const LatAccessibleRegistration registration{
        {"ShortcutEditorPopup", latAccessiblePopup<QAccessible::Dialog>},
    };
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(m_editor);
    setAccessibleName(action.title);
    connect(&LatAppearance::shared(), &LatAppearance::changed, this, qOverload<>(&QWidget::update));
}

void ShortcutEditorPopup::replaceEditor(const LatShortcutAction& action, std::function<void()> onClose)
{
    ShortcutEditor* old = m_editor;
    old->stopRecording();
    m_editor = new ShortcutEditor(action, std::move(onClose));
    // The layout's item for the old editor comes back to the caller to delete.
    delete layout()->replaceWidget(old, m_editor);
    delete old;
    setAccessibleName(action.title);
}

QRect ShortcutEditorPopup::placement(const QRect& anchor, const QSize& size, const QRect& available)
{
    QRect r(QPoint(0, 0), size);
    r.moveTop(anchor.center().y() - size.height() / 2);
    r.moveLeft(anchor.right() + 1 + gap);
    if (r.right() > available.right() && anchor.left() - gap - size.width() >= available.left())
        r.moveRight(anchor.left() - 1 - gap);
    // Kept inside the screen's usable area; a popup larger than it starts at its top left.
    r.moveLeft(std::max(available.left(), std::min(r.left(), available.right() + 1 - size.width())));
    r.moveTop(std::max(available.top(), std::min(r.top(), available.bottom() + 1 - size.height())));
    return r;
}

void ShortcutEditorPopup::popUp(const QRect& anchor)
{
    m_anchor = anchor;
    adjustSize();
    place();
    show();
    m_editor->recorderBox()->setFocus(Qt::PopupFocusReason);
    // The first read of the desktop's shortcuts in a process is slow (GNOME's loads GIO, 9 to
    // 17 ms; KDE Plasma's reads every application entry, a few ms): done once the popup is up,
    // so that the first recorded combination's check isn't.
    QTimer::singleShot(0, this, [] { LatDesktopShortcutsService::shared().current(); });
}

void ShortcutEditorPopup::place()
{
    QScreen* screen = QGuiApplication::screenAt(m_anchor.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(m_anchor.topLeft(), size());
    move(placement(m_anchor, size(), available).topLeft());
}

void ShortcutEditorPopup::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Grown or shrunk by lines that came or went: still beside the row, still on the screen.
    if (!m_anchor.isNull())
        place();
}

void ShortcutEditorPopup::mousePressEvent(QMouseEvent* event)
{
    // Outside: taken by the owner, or closing the popup (QWidget's own handling of a popup).
    if (!rect().contains(event->position().toPoint()) && m_outsidePress
        && m_outsidePress(event->globalPosition().toPoint())) {
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void ShortcutEditorPopup::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(LatTheme::raised));
    // The popup has the fill of the rows it covers, and no shadow (a plain window can't draw
    // outside itself): its edge alone tells where it ends.
    const QRectF r(rect());
    const QColor edge = SettingsColors::popupEdge;
    LatSurface::fillHairline(p, QRectF(r.left(), r.top(), r.width(), 1), edge);
    LatSurface::fillHairline(p, QRectF(r.left(), r.bottom() - 1, r.width(), 1), edge, true);
    LatSurface::fillHairline(p, QRectF(r.left(), r.top(), 1, r.height()), edge);
    LatSurface::fillHairline(p, QRectF(r.right() - 1, r.top(), 1, r.height()), edge, true);
}

void ShortcutEditorPopup::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    emit hidden();
}
