#include "Feedback/LatFeedbackWindow.h"

#include "Core/App/LatApp.h"
#include "Core/Design/LatAppearance.h"
#include "Core/Services/LatDiagnostics.h"
#include "Core/Design/LatFonts.h"
#include "Core/App/LatWindowId.h"
#include "Kit/LatPillButtonStyle.h"
#include "Kit/LatViewKit.h"
#include "Platform/Workspace.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QShortcut>
#include <QHash>
#include <QShowEvent>
#include <QSpacerItem>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>
#include <cmath>

namespace {

QString tr_(const char* english) { return QCoreApplication::translate("LatFeedbackWindow", english); }

QFont geist(qreal size, QFont::Weight weight) { return LatFonts::font(QStringLiteral("Geist"), size, weight); }

constexpr qreal kDimmedOpacity = 0.45;

// The token's colour for the widget's text; dimmed, like the rest of a disabled group, while
// the widget is disabled.
void setTextColor(QWidget* widget, QPalette::ColorRole role, const LatColor& color)
{
    QPalette p = widget->palette();
    const QColor c = color.resolve();
    QColor dimmed = c;
    dimmed.setAlphaF(float(c.alphaF() * kDimmedOpacity));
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

// A thin scroll bar without arrows or track, like the overlay bars of the original: the
// Fusion bar with its arrows overwhelms a text box a few lines high.
void styleScrollBar(QScrollBar* bar)
{
    QColor handle = LatTheme::muted;
    handle.setAlphaF(0.45f);
    bar->setStyleSheet(QStringLiteral("QScrollBar:vertical { background: transparent; width: 8px; margin: 0; }"
                                      "QScrollBar::handle:vertical { background: %1; border-radius: 3px;"
                                      " min-height: 20px; margin: 1px 1px 1px 1px; }"
                                      "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
                                      "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical"
                                      " { background: transparent; }")
                           .arg(handle.name(QColor::HexArgb)));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// LatSegmentedPicker

namespace {
constexpr int kSegmentHeight = 24;
constexpr int kSegmentPadding = 14;
constexpr qreal kTrackRadius = 7;
constexpr qreal kThumbInset = 2;
QFont segmentFont() { return geist(13, QFont::Normal); }
} // namespace

namespace {

// One segment to a screen reader: a radio button named after its text, checked while chosen.
// It has no object of its own; the picker's interface owns it.
class SegmentAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    SegmentAccessible(LatSegmentedPicker* picker, int index) : m_picker(picker), m_index(index) {}

    int index() const { return m_index; }

    bool isValid() const override { return m_picker && m_index < m_picker->count(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_picker ? m_picker->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override
    {
        return m_picker ? QAccessible::queryAccessibleInterface(m_picker.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && isValid() ? m_picker->segmentText(m_index) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect r = m_picker->segmentRect(m_index);
        return {m_picker->mapToGlobal(r.topLeft()), r.size()};
    }
    QAccessible::Role role() const override { return QAccessible::RadioButton; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        const bool chosen = m_picker->currentIndex() == m_index;
        s.checkable = true;
        s.checked = chosen;
        s.focusable = m_picker->focusPolicy() != Qt::NoFocus;
        s.focused = chosen && m_picker->hasFocus();
        s.disabled = !m_picker->isEnabled();
        s.invisible = !m_picker->isVisible();
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction(), setFocusAction()}; }
    void doAction(const QString& action) override
    {
        if (!isValid() || !m_picker->isEnabled())
            return;
        if (action == pressAction() || action == toggleAction())
            m_picker->setCurrentIndex(m_index);
        else if (action == setFocusAction())
            m_picker->setFocus(Qt::OtherFocusReason);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<LatSegmentedPicker> m_picker;
    int m_index;
};

// The picker to a screen reader: a named group of its segments. The focus, to a screen
// reader, is on the chosen segment.
class SegmentedPickerAccessible : public QAccessibleWidget
{
public:
    explicit SegmentedPickerAccessible(LatSegmentedPicker* picker) : QAccessibleWidget(picker, QAccessible::Grouping) {}
    ~SegmentedPickerAccessible() override
    {
        for (const QAccessible::Id id : std::as_const(m_segments))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return picker()->count(); }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        if (const auto found = m_segments.constFind(index); found != m_segments.cend())
            return QAccessible::accessibleInterface(*found);
        auto* segment = new SegmentAccessible(picker(), index);
        m_segments.insert(index, QAccessible::registerAccessibleInterface(segment));
        return segment;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (auto it = m_segments.cbegin(); it != m_segments.cend(); ++it)
            if (QAccessible::accessibleInterface(it.value()) == child)
                return it.key();
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const QPoint local = picker()->mapFromGlobal(QPoint(x, y));
        for (int i = 0; i < childCount(); ++i)
            if (picker()->segmentRect(i).contains(local))
                return child(i);
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override
    {
        return picker()->hasFocus() ? child(picker()->currentIndex()) : nullptr;
    }

private:
    LatSegmentedPicker* picker() const { return static_cast<LatSegmentedPicker*>(widget()); }

    mutable QHash<int, QAccessible::Id> m_segments;
};

QAccessibleInterface* segmentedPickerAccessibleFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("LatSegmentedPicker") && object && object->isWidgetType())
        return new SegmentedPickerAccessible(static_cast<LatSegmentedPicker*>(object));
    return nullptr;
}

} // namespace

LatSegmentedPicker::LatSegmentedPicker(const QStringList& segments, QWidget* parent)
    : QWidget(parent)
    , m_segments(segments)
{
    static const bool accessible = [] {
        QAccessible::installFactory(segmentedPickerAccessibleFactory);
        return true;
    }();
    Q_UNUSED(accessible);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&LatAppearance::shared(), &LatAppearance::changed, this, qOverload<>(&QWidget::update));
}

void LatSegmentedPicker::setCurrentIndex(int index)
{
    if (index < 0 || index >= count() || index == m_current)
        return;
    const int previous = m_current;
    m_current = index;
    update();
    if (QAccessible::isActive()) {
        QAccessible::State checked;
        checked.checked = true;
        for (const int segment : {previous, index}) {
            QAccessibleStateChangeEvent change(this, checked);
            change.setChild(segment);
            QAccessible::updateAccessibility(&change);
        }
        if (hasFocus()) {
            QAccessibleEvent focus(this, QAccessible::Focus);
            focus.setChild(index);
            QAccessible::updateAccessibility(&focus);
        }
    }
    emit currentIndexChanged(index);
}

int LatSegmentedPicker::segmentWidth() const
{
    const QFontMetricsF fm(segmentFont());
    qreal widest = 0;
    for (const QString& s : m_segments)
        widest = std::max(widest, fm.horizontalAdvance(s));
    return int(std::ceil(widest)) + 2 * kSegmentPadding;
}

QSize LatSegmentedPicker::sizeHint() const { return {segmentWidth() * count(), kSegmentHeight}; }

QRect LatSegmentedPicker::segmentRect(int index) const
{
    const int w = segmentWidth();
    return QRect(index * w, 0, w, height());
}

void LatSegmentedPicker::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect());
    p.fillPath(LatTheme::continuousRect(track, kTrackRadius), QColor(LatTheme::fillStrong));

    // The separators between two segments that are both unchosen.
    for (int i = 1; i < count(); ++i) {
        if (i == m_current || i - 1 == m_current)
            continue;
        const qreal x = segmentRect(i).left();
        p.fillRect(QRectF(x - 0.5, 6, 1, height() - 12), QColor(LatTheme::line));
    }

    if (m_current >= 0 && m_current < count()) {
        const QRectF thumb = QRectF(segmentRect(m_current)).adjusted(kThumbInset, kThumbInset, -kThumbInset, -kThumbInset);
        // Raised: lighter than the track in both appearances.
        LatSurface::fill(p, thumb, kTrackRadius - kThumbInset,
                         LatAppearance::shared().isDark() ? LatTheme::chip : LatTheme::raised);
        LatSurface::strokeBorder(p, thumb, kTrackRadius - kThumbInset, LatTheme::line);
    }

    p.setFont(segmentFont());
    for (int i = 0; i < count(); ++i) {
        p.setPen(QColor(i == m_current ? LatTheme::ink : LatTheme::muted));
        p.drawText(segmentRect(i), Qt::AlignCenter, m_segments[i]);
    }
    if (hasFocus()) {
        QPen focus(QColor(palette().color(QPalette::Highlight)), 2);
        p.setPen(focus);
        p.setBrush(Qt::NoBrush);
        p.drawPath(LatTheme::continuousRect(track.adjusted(1, 1, -1, -1), kTrackRadius - 1));
    }
}

void LatSegmentedPicker::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    for (int i = 0; i < count(); ++i) {
        if (segmentRect(i).contains(event->position().toPoint())) {
            setCurrentIndex(i);
            return;
        }
    }
}

void LatSegmentedPicker::keyPressEvent(QKeyEvent* event)
{
    // As in a group of radio buttons: the arrows move the choice, and stop at either end.
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        setCurrentIndex(m_current - 1);
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        setCurrentIndex(m_current + 1);
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void LatSegmentedPicker::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // A screen reader announces the chosen segment, not only the group. The application tells
    // it that the group has the focus after this handler, so the segment follows from the
    // event loop.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!hasFocus() || !QAccessible::isActive())
                return;
            QAccessibleEvent focus(this, QAccessible::Focus);
            focus.setChild(m_current);
            QAccessible::updateAccessibility(&focus);
        },
        Qt::QueuedConnection);
}

// ---------------------------------------------------------------------------------------------
// LatCheckBox

namespace {
constexpr qreal kBoxSide = 14;
constexpr qreal kBoxRadius = 4;
constexpr int kBoxGap = 7;
} // namespace

LatCheckBox::LatCheckBox(const QString& text, QWidget* parent)
    : QCheckBox(text, parent)
{
    setFont(geist(13, QFont::Normal));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&LatAppearance::shared(), &LatAppearance::changed, this, qOverload<>(&QWidget::update));
}

QSize LatCheckBox::sizeHint() const
{
    const QFontMetricsF fm(font());
    return {int(std::ceil(kBoxSide + kBoxGap + fm.horizontalAdvance(text()))) + 1,
            int(std::ceil(std::max(kBoxSide, fm.height())))};
}

bool LatCheckBox::hitButton(const QPoint& pos) const { return rect().contains(pos); }

void LatCheckBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        p.setOpacity(kDimmedOpacity);
    const QRectF box(0.5, (height() - kBoxSide) / 2, kBoxSide, kBoxSide);
    if (isChecked()) {
        LatSurface::fill(p, box, kBoxRadius, LatTheme::buttonBg);
        QPainterPath check;
        check.moveTo(box.left() + 3.5, box.center().y() + 0.2);
        check.lineTo(box.left() + 6, box.bottom() - 3.8);
        check.lineTo(box.right() - 3.2, box.top() + 4);
        QPen pen(QColor(LatTheme::buttonInk), 1.7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.strokePath(check, pen);
    } else {
        LatSurface::fill(p, box, kBoxRadius, LatTheme::raised);
        LatSurface::strokeBorder(p, box, kBoxRadius, LatTheme::muted, 1);
    }
    if (isDown())
        LatSurface::fill(p, box, kBoxRadius, LatTheme::fillStrong);
    if (hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawPath(LatTheme::continuousRect(box.adjusted(-1.5, -1.5, 1.5, 1.5), kBoxRadius + 1.5));
    }
    p.setFont(font());
    p.setPen(QColor(LatTheme::ink));
    p.drawText(QRectF(kBoxSide + kBoxGap, 0, width() - kBoxSide - kBoxGap, height()), Qt::AlignLeft | Qt::AlignVCenter,
               text());
}

// ---------------------------------------------------------------------------------------------
// LatDisclosureButton

namespace {
constexpr qreal kChevronBox = 10;
constexpr int kChevronGap = 5;
QFont disclosureFont() { return geist(12, QFont::Normal); }
} // namespace

namespace {

// The disclosure header to a screen reader: a toggle button named after its title that is
// expanded or collapsed (not a check box, which a checkable button would otherwise be).
class DisclosureAccessible : public QAccessibleWidget
{
public:
    explicit DisclosureAccessible(LatDisclosureButton* button) : QAccessibleWidget(button, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return button()->text();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        const bool open = button()->isChecked();
        s.expandable = true;
        s.expanded = open;
        s.collapsed = !open;
        // A toggle that is on while open, as other toolkits' disclosure headers are; the
        // button's own announcement of a check change then says the truth.
        s.checkable = true;
        s.checked = open;
        return s;
    }
    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
    void doAction(const QString& action) override
    {
        if (action == pressAction() || action == toggleAction()) {
            if (button()->isEnabled())
                button()->click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    LatDisclosureButton* button() const { return static_cast<LatDisclosureButton*>(widget()); }
};

QAccessibleInterface* disclosureAccessibleFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("LatDisclosureButton") && object && object->isWidgetType())
        return new DisclosureAccessible(static_cast<LatDisclosureButton*>(object));
    return nullptr;
}

} // namespace

LatDisclosureButton::LatDisclosureButton(const QString& text, QWidget* parent)
    : QAbstractButton(parent)
{
    static const bool accessible = [] {
        QAccessible::installFactory(disclosureAccessibleFactory);
        return true;
    }();
    Q_UNUSED(accessible);
    setText(text);
    setCheckable(true);
    setFont(disclosureFont());
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&LatAppearance::shared(), &LatAppearance::changed, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::toggled, this, [this] {
        if (!QAccessible::isActive())
            return;
        QAccessible::State changed;
        changed.expanded = true;
        changed.collapsed = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    });
}

QSize LatDisclosureButton::sizeHint() const
{
    const QFontMetricsF fm(font());
    return {int(std::ceil(kChevronBox + kChevronGap + fm.horizontalAdvance(text()))) + 1,
            int(std::ceil(std::max(kChevronBox, fm.height())))};
}

void LatDisclosureButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        p.setOpacity(kDimmedOpacity);
    const QColor color = LatTheme::muted;
    const QPointF c(kChevronBox / 2, height() / 2.0);
    QPainterPath chevron;
    if (isChecked()) { // pointing down
        chevron.moveTo(c.x() - 3.5, c.y() - 1.75);
        chevron.lineTo(c.x(), c.y() + 1.75);
        chevron.lineTo(c.x() + 3.5, c.y() - 1.75);
    } else { // pointing right
        chevron.moveTo(c.x() - 1.75, c.y() - 3.5);
        chevron.lineTo(c.x() + 1.75, c.y());
        chevron.lineTo(c.x() - 1.75, c.y() + 3.5);
    }
    p.strokePath(chevron, QPen(color, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (hasFocus()) {
        QFont f = font();
        f.setUnderline(true);
        p.setFont(f);
    } else {
        p.setFont(font());
    }
    p.setPen(color);
    p.drawText(QRectF(kChevronBox + kChevronGap, 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter, text());
}

// ---------------------------------------------------------------------------------------------
// LatFeedbackView

LatFeedbackView::LatFeedbackView(QWidget* parent)
    : QWidget(parent)
    , m_compose(&LatFeedback::compose)
    , m_diagnosticsSource([] { return LatDiagnostics::current().text(); })
{
    setWindowTitle(tr_("Send feedback"));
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
    m_kindPicker->setAccessibleName(tr_("Kind"));

    // 3. The message.
    m_prompt = new QLabel;
    m_prompt->setTextFormat(Qt::PlainText);
    m_prompt->setFont(geist(13, QFont::Medium));
    // Room that the message box leaves goes above the buttons, not to its prompt.
    m_prompt->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_editor = new QPlainTextEdit;
    m_editor->setObjectName(QStringLiteral("feedbackMessage"));
    m_editor->setFont(geist(13, QFont::Normal));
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
    m_includeToggle = new LatCheckBox(tr_("Include diagnostics and logs"));
    m_includeToggle->setObjectName(QStringLiteral("includeDiagnostics"));
    m_includeToggle->setChecked(true);
    m_disclosure = new LatDisclosureButton(tr_("What's included"));
    m_disclosure->setObjectName(QStringLiteral("whatsIncluded"));
    m_preview = new QPlainTextEdit;
    m_preview->setObjectName(QStringLiteral("diagnosticsPreview"));
    m_preview->setReadOnly(true);
    m_preview->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_preview->setFont(LatFonts::font(QStringLiteral("Geist Mono"), 10, QFont::Normal));
    m_preview->setFixedHeight(90);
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
    m_statusText->setFont(geist(12, QFont::Normal));
    m_reveal = new LatPillButton(LatPillButtonStyle::latSecondary, tr_("Logs: Reveal in Finder"));
    m_reveal->setObjectName(QStringLiteral("revealLog"));
    statusLayout->addWidget(m_statusText, 1);
    statusLayout->addWidget(m_reveal, 0, Qt::AlignVCenter);
    m_statusRow->hide();

    // 7. Buttons.
    m_cancel = new LatPillButton(LatPillButtonStyle::latSecondary, tr_("Cancel"));
    m_cancel->setObjectName(QStringLiteral("cancel"));
    m_send = new LatPillButton(LatPillButtonStyle::latPrimary, tr_("Open email"));
    m_send->setObjectName(QStringLiteral("openEmail"));
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_send);

    auto* root = new QVBoxLayout(this);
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

    // The keyboard goes through the form top to bottom, then to the buttons.
    QWidget* const order[] = {m_kindPicker, m_editor, m_includeToggle, m_disclosure, m_preview,
                              m_statusText, m_reveal, m_cancel,        m_send};
    for (size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

    connect(m_kindPicker, &LatSegmentedPicker::currentIndexChanged, this,
            [this](int index) { setKind(LatFeedbackKind::allCases().value(index)); });
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] { m_send->setEnabled(canSend()); });
    connect(m_includeToggle, &QCheckBox::toggled, this, &LatFeedbackView::updateDiagnosticsBlock);
    connect(m_disclosure, &QAbstractButton::toggled, this, [this](bool open) {
        // The window doesn't grow: the open preview takes its room from the message box, as
        // far as needed. It keeps at least a line, so that with the status row shown too the
        // form still fits the window whole.
        m_preview->setVisible(open);
        fitMessageToLines();
    });
    connect(m_reveal, &QAbstractButton::clicked, this, [this] {
        if (m_fallbackLog)
            LatWorkspaceService::shared().revealFile(*m_fallbackLog);
    });
    connect(m_cancel, &QAbstractButton::clicked, this, &QWidget::close);
    connect(m_send, &QAbstractButton::clicked, this, &LatFeedbackView::send);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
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
    const int leastLines = m_disclosure->isChecked() ? 1 : std::max(1, (messageMinimumHeight - frame) / line);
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
        if (QLayout* root = layout(); root && isVisible())
            root->activate();
    }
}

bool LatFeedbackView::event(QEvent* event)
{
    // The layout has just placed the form (the application hands it the request first):
    // anything that changed the room, such as the status row or the preview, is seen here.
    const bool done = QWidget::event(event);
    if (event->type() == QEvent::LayoutRequest)
        fitMessageToLines();
    return done;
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
        m_statusText->setText(m_fallbackLog ? tr_("Opened your email app. Attach the log yourself.")
                                            : tr_("Opened your email app."));
        m_statusText->setTextInteractionFlags(Qt::NoTextInteraction);
        m_reveal->setVisible(m_fallbackLog.has_value());
    } else if (m_failed) {
        m_statusText->setText(tr_("Couldn't open an email app. Write to %1.").arg(LatApp::feedbackEmail()));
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
    styleScrollBar(m_editor->verticalScrollBar());
    styleScrollBar(m_preview->verticalScrollBar());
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
    case LatFeedback::ComposeResult::Kind::failed:
        m_failed = true;
        break;
    }
    updateStatus();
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
    m_editor->setFocus(Qt::OtherFocusReason);
}

LatWindowScene latFeedbackWindow()
{
    return {LatWindowId::feedback, [] { return new LatFeedbackView; }};
}
