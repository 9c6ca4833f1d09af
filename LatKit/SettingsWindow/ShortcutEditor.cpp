#include "SettingsWindow/ShortcutEditor.h"

#include "Core/Design/LatTheme.h"
#include "Core/Settings/LatKeyNames.h"
#include "Core/Settings/LatSettingsStore.h"
#include "Kit/KeyCombo.h"
#include "Kit/LatAccessibleAnnouncement.h"
#include "Kit/LatAccessibleRefocus.h"
#include "Kit/LatComboKeycap.h"
#include "SettingsWindow/SettingsPillButton.h"
#include "SettingsWindow/SettingsPillButtonStyle.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <algorithm>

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
