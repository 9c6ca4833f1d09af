#include "Feedback/LatFeedbackWindow.h"

#include "Core/App/LatApp.h"
#include "Core/App/LatWindowId.h"
#include "Core/Design/LatAppearance.h"
#include "Core/Design/LatTheme.h"
#include "Core/Services/LatDiagnostics.h"
#include "Kit/LatAccessibleAnnouncement.h"
#include "Kit/LatAccessibleRegistration.h"
#include "Kit/LatAccessibleWindow.h"
#include "Kit/LatCheckBox.h"
#include "Kit/LatDisclosureButton.h"
#include "Kit/LatFitScroll.h"
#include "Kit/LatPillButton.h"
#include "Kit/LatPillButtonStyle.h"
#include "Kit/LatSegmentedPicker.h"
#include "Kit/LatSurface.h"
#include "Kit/LatThinScrollBar.h"
#include "Kit/LatTitle.h"
#include "Kit/LatWindowRouter.h"
#include "Platform/Workspace.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QShortcut>
#include <QShowEvent>
#include <QSpacerItem>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>
#include <cmath>

namespace {

// The token's colour for the widget's text; dimmed, like the rest of a disabled group, while
// the widget is disabled.
void setTextColor(QWidget* widget, QPalette::ColorRole role, const LatColor& color)
{
    QPalette p = widget->palette();
    const QColor c = color.resolve();
    QColor dimmed = c;
    dimmed.setAlphaF(float(c.alphaF() * LatTheme::disabledOpacity));
    p.setColor(QPalette::Active, role, c);
    p.setColor(QPalette::Inactive, role, c);
    p.setColor(QPalette::Disabled, role, dimmed);
    widget->setPalette(p);
}

// A plain-text area that draws no background or frame of its own: the surface around it does.
void makeBare(QPlainTextEdit* edit)
{
    edit->setFrameShape(QFrame::NoFrame);
    edit->setBackgroundVisible(false);
    edit->viewport()->setAutoFillBackground(false);
    edit->setAutoFillBackground(false);
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, Qt::transparent);
    edit->setPalette(p);
    edit->document()->setDocumentMargin(0);
}

// The form inside the window; after each layout it has placed (the layout sees the request
// before the widget does) the window sizes the message box and itself to it.
class FeedbackForm : public QWidget
{
public:
    std::function<void()> laidOut;

protected:
    bool event(QEvent* event) override
    {
        const bool done = QWidget::event(event);
        if (event->type() == QEvent::LayoutRequest && laidOut)
            laidOut();
        return done;
    }
};

} // namespace

// ---------------------------------------------------------------------------------------------
// LatFeedbackView

LatFeedbackView::LatFeedbackView(QWidget* parent)
    : QWidget(parent)
    , m_compose(&LatFeedback::compose)
    , m_diagnosticsSource([] { return LatDiagnostics::current().text(); })
{
    static const LatAccessibleRegistration registration{
        {"LatFeedbackView", latAccessibleWindow<QAccessible::Dialog>},
    };
    setWindowTitle(tr("Send feedback"));
    setFixedSize(contentSize);
    latWindowBackground(this);

    // 1. Title; the texts inside the form are plain, not looked up.
    m_title = new LatTitle(QStringLiteral("Send feedback"), 22);

    // 2. Kind.
    QStringList kinds;
    for (const LatFeedbackKind k : LatFeedbackKind::allCases())
        kinds << k.rawValue();
    m_kindPicker = new LatSegmentedPicker(kinds);
    m_kindPicker->setObjectName(QStringLiteral("feedbackKind"));
    m_kindPicker->setAccessibleName(tr("Kind"));

    // 3. The message.
    m_prompt = new QLabel;
    m_prompt->setTextFormat(Qt::PlainText);
    m_prompt->setFont(LatTheme::sans(13, QFont::Medium));
    // Room that the message box leaves goes above the buttons, not to its prompt.
    m_prompt->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_editor = new QPlainTextEdit;
    m_editor->setObjectName(QStringLiteral("feedbackMessage"));
    m_editor->setFont(LatTheme::sans(13, QFont::Normal));
    m_editor->setTabChangesFocus(true);
    makeBare(m_editor);
    // At least a line; the card around it sets the box's own least and greatest height.
    m_editor->setMinimumHeight(messageLineHeight());
    m_editorCard = new QWidget;
    auto* cardLayout = new QVBoxLayout(m_editorCard);
    cardLayout->setContentsMargins(messagePadding, messagePadding, messagePadding, messagePadding);
    cardLayout->addWidget(m_editor);
    latCard(m_editorCard, 10);

    auto* messageBlock = new QVBoxLayout;
    messageBlock->setSpacing(6);
    messageBlock->addWidget(m_prompt);
    messageBlock->addWidget(m_editorCard, 1);

    // 4. Diagnostics.
    m_includeToggle = new LatCheckBox(tr("Include diagnostics and logs"));
    m_includeToggle->setObjectName(QStringLiteral("includeDiagnostics"));
    m_includeToggle->setChecked(true);
    m_disclosure = new LatDisclosureButton(tr("What's included"));
    m_disclosure->setObjectName(QStringLiteral("whatsIncluded"));
    m_preview = new QPlainTextEdit;
    m_preview->setObjectName(QStringLiteral("diagnosticsPreview"));
    // Nothing on screen labels the box: "What's included" above it is the button that shows it.
    m_preview->setAccessibleName(tr("Diagnostics"));
    m_preview->setReadOnly(true);
    m_preview->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_preview->setFont(LatTheme::mono(10, QFont::Normal));
    m_preview->setFixedHeight(previewHeight);
    m_preview->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_preview->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_preview->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    makeBare(m_preview);
    m_preview->hide();

    auto* diagnosticsBlock = new QVBoxLayout;
    diagnosticsBlock->setSpacing(6);
    diagnosticsBlock->addWidget(m_includeToggle);
    diagnosticsBlock->addWidget(m_disclosure);
    diagnosticsBlock->addWidget(m_preview);

    // 5. The outcome of the last send, when it needs saying.
    m_statusRow = new QWidget;
    auto* statusLayout = new QHBoxLayout(m_statusRow);
    statusLayout->setContentsMargins(0, 0, 0, 0);
    statusLayout->setSpacing(8);
    m_statusText = new QLabel;
    m_statusText->setObjectName(QStringLiteral("feedbackStatus"));
    m_statusText->setTextFormat(Qt::PlainText);
    m_statusText->setWordWrap(true);
    m_statusText->setFont(LatTheme::sans(12, QFont::Normal));
    m_reveal = new LatPillButton(LatPillButtonStyle::latSecondary, tr("Logs: Reveal in Finder"));
    m_reveal->setObjectName(QStringLiteral("revealLog"));
    statusLayout->addWidget(m_statusText, 1);
    statusLayout->addWidget(m_reveal, 0, Qt::AlignVCenter);
    m_statusRow->hide();

    // 7. Buttons.
    m_cancel = new LatPillButton(LatPillButtonStyle::latSecondary, tr("Cancel"));
    m_cancel->setObjectName(QStringLiteral("cancel"));
    m_send = new LatPillButton(LatPillButtonStyle::latPrimary, tr("Open email"));
    m_send->setObjectName(QStringLiteral("openEmail"));
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_send);

    auto* form = new FeedbackForm;
    m_form = form;
    auto* root = new QVBoxLayout(form);
    root->setContentsMargins(24, 24, 24, 24);
    root->setSpacing(14);
    root->addWidget(m_title);
    root->addWidget(m_kindPicker, 0, Qt::AlignLeft);
    root->addLayout(messageBlock, 1);
    root->addLayout(diagnosticsBlock);
    root->addWidget(m_statusRow);
    // 6. Whatever room is left sits above the buttons (the message box takes it first, in
    // whole lines).
    m_slack = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding);
    root->addSpacerItem(m_slack);
    root->addLayout(buttons);
    // A screen too small for the window (see LatWindowRouter) scrolls the form.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new LatFitScroll(form, this));
    form->laidOut = [this] {
        fitMessageToLines();
        fitWindowToForm();
    };

    // The keyboard goes through the form top to bottom, then to the buttons.
    QWidget* const order[]
        = {m_kindPicker, m_editor, m_includeToggle, m_disclosure, m_preview, m_statusText, m_reveal, m_cancel, m_send};
    for (size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

    connect(m_kindPicker, &LatSegmentedPicker::currentIndexChanged, this,
            [this](int index) { setKind(LatFeedbackKind::allCases().value(index)); });
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] { m_send->setEnabled(canSend()); });
    connect(m_includeToggle, &QCheckBox::toggled, this, &LatFeedbackView::updateDiagnosticsBlock);
    connect(m_disclosure, &QAbstractButton::toggled, this, [this](bool open) {
        // The open preview takes the room above the buttons first; what it needs beyond that
        // the window grows by, so the message box keeps its least height.
        m_preview->setVisible(open);
        fitMessageToLines();
        fitWindowToForm();
    });
    connect(m_reveal, &QAbstractButton::clicked, this, [this] {
        if (m_fallbackLog)
            LatWorkspaceService::shared().revealFile(*m_fallbackLog);
    });
    connect(m_cancel, &QAbstractButton::clicked, this, &QWidget::close);
    connect(m_send, &QAbstractButton::clicked, this, &LatFeedbackView::send);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    // The desktop's own close-window keys too (Ctrl+W here; every binding of the standard key).
    auto* closeKeys = new QShortcut(QKeySequence::Close, this);
    connect(closeKeys, &QShortcut::activated, this, &QWidget::close);
    connect(&LatAppearance::shared(), &LatAppearance::changed, this, &LatFeedbackView::applyColors);

    setKind(m_kind);
    m_send->setEnabled(false);
    updateDiagnosticsBlock();
    updateStatus();
    applyColors();
    fitMessageToLines();
}

int LatFeedbackView::messageLineHeight() const
{
    // A scratch document with the box's font and layout: its one line is as high as each line
    // of the box (the layout rounds line heights up to whole pixels).
    QTextDocument probe;
    auto* layout = new QPlainTextDocumentLayout(&probe);
    probe.setDocumentLayout(layout);
    probe.setDefaultFont(m_editor->font());
    probe.setDocumentMargin(0);
    probe.setPlainText(QStringLiteral("X"));
    return std::max(1, int(std::ceil(layout->blockBoundingRect(probe.firstBlock()).height())));
}

void LatFeedbackView::fitMessageToLines()
{
    const int line = messageLineHeight();
    const int frame = 2 * messagePadding + 2 * int(m_editor->document()->documentMargin());
    // The fewest whole lines that make the box its least height.
    const int leastLines = std::max(1, (messageMinimumHeight - frame + line - 1) / line);
    // The room the layout leaves the box: its own height and whatever sits unused above the
    // buttons. Until the first layout that is too little, and the box keeps its least size.
    const int room = m_editorCard->height() + m_slack->geometry().height();
    const int lines = std::max(leastLines, (room - frame) / line);
    const int least = frame + leastLines * line;
    const int most = frame + lines * line;
    if (m_editorCard->minimumHeight() != least || m_editorCard->maximumHeight() != most) {
        // A new greatest height asks for another layout, which finds the same room, so this
        // settles at once.
        m_editorCard->setMinimumHeight(least);
        m_editorCard->setMaximumHeight(most);
        if (QLayout* root = m_form->layout(); root && isVisible())
            root->activate();
    }
}

QSize LatFeedbackView::wantedSize() const
{
    const QLayout* root = m_form->layout();
    const int least = root->hasHeightForWidth() ? root->totalMinimumHeightForWidth(contentSize.width())
                                                : root->totalMinimumSize().height();
    return {contentSize.width(), std::max(contentSize.height(), least)};
}

void LatFeedbackView::fitWindowToForm()
{
    const int wanted = wantedSize().height();
    if (maximumHeight() == wanted)
        return;
    // Squeezed by a small screen, the window may stay smaller than it wants (its form
    // scrolls); otherwise it is exactly as high as it wants.
    const bool squeezed = minimumHeight() < maximumHeight();
    const int least = squeezed ? std::min(minimumHeight(), wanted) : wanted;
    if (wanted > maximumHeight()) {
        setMaximumHeight(wanted);
        setMinimumHeight(least);
    } else {
        setMinimumHeight(least);
        setMaximumHeight(wanted);
    }
    resize(width(), wanted);
    // Grown at the bottom of the screen, or taller than the screen: back inside.
    if (isVisible())
        LatWindowRouter::shared().keepOnScreen(this);
}

QString LatFeedbackView::message() const { return m_editor->toPlainText(); }
bool LatFeedbackView::includeDiagnostics() const { return m_includeToggle->isChecked(); }
bool LatFeedbackView::showDetails() const { return m_disclosure->isChecked(); }
bool LatFeedbackView::canSend() const { return !message().trimmed().isEmpty(); }

QString LatFeedbackView::previewText() const
{
    return m_diagnostics + QStringLiteral("\n\nPlus the last ") + QString::number(LatFeedback::logLineLimit)
           + QStringLiteral(" lines of engine.log as an attachment.");
}

void LatFeedbackView::setKind(LatFeedbackKind kind)
{
    m_kind = kind;
    m_kindPicker->setCurrentIndex(int(LatFeedbackKind::allCases().indexOf(kind)));
    m_prompt->setText(kind.prompt());
    // The prompt is the box's label, also to a screen reader.
    m_editor->setAccessibleName(kind.prompt());
}

void LatFeedbackView::updateDiagnosticsBlock()
{
    // The group keeps whether it is open; it only can't be opened or closed while nothing
    // would be included.
    m_disclosure->setEnabled(includeDiagnostics());
    m_preview->setEnabled(includeDiagnostics());
}

void LatFeedbackView::updateStatus()
{
    if (m_fellBack) {
        m_statusText->setText(m_fallbackLog ? tr("Opened your email app. Attach the log yourself.")
                                            : tr("Opened your email app."));
        m_statusText->setTextInteractionFlags(Qt::NoTextInteraction);
        m_reveal->setVisible(m_fallbackLog.has_value());
    } else if (m_failed) {
        m_statusText->setText(tr("Couldn't open an email app. Write to %1.").arg(LatApp::feedbackEmail()));
        // The address is there to be copied.
        m_statusText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        m_reveal->hide();
    }
    m_statusRow->setVisible(m_fellBack || m_failed);
    setTextColor(m_statusText, QPalette::WindowText, m_fellBack || !m_failed ? LatTheme::muted : LatTheme::warning);
}

void LatFeedbackView::applyColors()
{
    setTextColor(m_prompt, QPalette::WindowText, LatTheme::ink);
    setTextColor(m_editor, QPalette::Text, LatTheme::ink);
    setTextColor(m_preview, QPalette::Text, LatTheme::muted);
    setTextColor(m_statusText, QPalette::WindowText, m_fellBack || !m_failed ? LatTheme::muted : LatTheme::warning);
    latThinScrollBar(m_editor->verticalScrollBar());
    latThinScrollBar(m_preview->verticalScrollBar());
}

void LatFeedbackView::send()
{
    if (!canSend())
        return;
    const LatFeedback::ComposeResult result = m_compose(m_kind, message(), includeDiagnostics());
    switch (result.kind) {
    case LatFeedback::ComposeResult::Kind::mail:
        m_editor->clear();
        close();
        return;
    case LatFeedback::ComposeResult::Kind::mailto:
        // The window stays, with the message, so it can be copied or sent again.
        m_fallbackLog = result.logCopy;
        m_fellBack = true;
        m_failed = false;
        break;
    case LatFeedback::ComposeResult::Kind::failed: m_failed = true; break;
    }
    updateStatus();
    // The line appears below the form while the focus stays on the button: said as it appears.
    latAccessibleAnnounce(this, m_statusText->text());
}

void LatFeedbackView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A window coming back from the minimised state is not a new showing.
    if (event->spontaneous())
        return;
    m_diagnostics = m_diagnosticsSource();
    m_preview->setPlainText(previewText());
    m_fellBack = false;
    m_failed = false;
    updateStatus();
    fitMessageToLines();
    fitWindowToForm();
    m_editor->setFocus(Qt::OtherFocusReason);
}

LatWindowFactory latFeedbackWindow()
{
    return {LatWindowId::feedback, [] { return new LatFeedbackView; }};
}
