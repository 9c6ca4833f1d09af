#pragma once

#include "Core/Design/LatTheme.h"
#include "Core/Services/LatFeedback.h"
#include "Kit/LatWindowRouter.h"

#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class LatCheckBox;
class LatDisclosureButton;
class LatPillButton;
class LatSegmentedPicker;
class LatTitle;
class QLabel;
class QPlainTextEdit;
class QSpacerItem;

// The feedback form: the kind, the message, whether the diagnostics report and the engine log
// go with it (and a preview of the report), what happened to the last send when it didn't
// reach a mail client directly, and Cancel and "Open email". It is the window itself.
class LatFeedbackView : public QWidget
{
    Q_OBJECT
public:
    using Composer = std::function<LatFeedback::ComposeResult(LatFeedbackKind kind, const QString& message,
                                                              bool includeDiagnostics)>;
    using DiagnosticsSource = std::function<QString()>;

    // The window's size, and its least while the open preview needs more room (it grows).
    static constexpr QSize contentSize{460, 420};
    // The message box's least height, rounded up to whole lines, in every state. The box is
    // always a whole number of lines high, so no line is cut through.
    static constexpr int messageMinimumHeight = 110;
    static constexpr int messagePadding = 8;
    static constexpr int previewHeight = 90;

    explicit LatFeedbackView(QWidget* parent = nullptr);

    // What sends the message (LatFeedback::compose) and what the preview shows
    // (LatDiagnostics::current().text()); tests put in their own.
    void setComposer(Composer composer) { m_compose = std::move(composer); }
    void setDiagnosticsSource(DiagnosticsSource source) { m_diagnosticsSource = std::move(source); }

    LatFeedbackKind kind() const { return m_kind; }
    QString message() const;
    bool includeDiagnostics() const;
    bool showDetails() const;
    QString diagnostics() const { return m_diagnostics; }
    std::optional<QString> fallbackLog() const { return m_fallbackLog; }
    bool fellBack() const { return m_fellBack; }
    bool failed() const { return m_failed; }
    // The message holds something besides white space.
    bool canSend() const;

    // The text of the preview under "What's included".
    QString previewText() const;
    // The size the form asks for: contentSize, taller while the open preview (and the status
    // row) need more than the room above the buttons.
    QSize wantedSize() const;

    LatSegmentedPicker* kindPicker() const { return m_kindPicker; }
    QLabel* promptLabel() const { return m_prompt; }
    QPlainTextEdit* messageEditor() const { return m_editor; }
    LatCheckBox* diagnosticsToggle() const { return m_includeToggle; }
    LatDisclosureButton* detailsDisclosure() const { return m_disclosure; }
    QPlainTextEdit* preview() const { return m_preview; }
    QLabel* statusLabel() const { return m_statusText; }
    LatPillButton* revealButton() const { return m_reveal; }
    LatPillButton* cancelButton() const { return m_cancel; }
    LatPillButton* sendButton() const { return m_send; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // "Open email".
    void send();
    void setKind(LatFeedbackKind kind);
    void updateDiagnosticsBlock();
    void updateStatus();
    void applyColors();
    // The height of a line of the message box, as its document lays it out.
    int messageLineHeight() const;
    // Sizes the message box to the whole lines that fit the room the form leaves it.
    void fitMessageToLines();
    // Makes the window as high as the form wants (see wantedSize) and keeps it on screen.
    void fitWindowToForm();

    Composer m_compose;
    DiagnosticsSource m_diagnosticsSource;

    LatFeedbackKind m_kind = LatFeedbackKind::bug;
    QString m_diagnostics;
    std::optional<QString> m_fallbackLog;
    bool m_fellBack = false;
    bool m_failed = false;

    QWidget* m_form;
    LatTitle* m_title;
    LatSegmentedPicker* m_kindPicker;
    QLabel* m_prompt;
    QWidget* m_editorCard;
    QPlainTextEdit* m_editor;
    LatCheckBox* m_includeToggle;
    LatDisclosureButton* m_disclosure;
    QPlainTextEdit* m_preview;
    QSpacerItem* m_slack;
    QWidget* m_statusRow;
    QLabel* m_statusText;
    LatPillButton* m_reveal;
    LatPillButton* m_cancel;
    LatPillButton* m_send;
};

// The feedback window "lat-feedback": "Send feedback", a fixed 460 × 420 (taller while the open
// preview needs it).
LatWindowFactory latFeedbackWindow();
