#include "SettingsWindow/AboutContent.h"

#include "Brand/LatLogo.h"
#include "Core/App/LatApp.h"
#include "Core/App/LatWindowId.h"
#include "Core/Design/LatAppearance.h"
#include "Core/Design/LatTheme.h"
#include "Core/Services/LatUpdater.h"
#include "Kit/LatAccessibility.h"
#include "Kit/LatHoverButton.h"
#include "Kit/LatListLayout.h"
#include "Kit/LatPillButtonStyle.h"
#include "Kit/LatSymbols.h"
#include "Kit/LatViewKit.h"
#include "Kit/LatWindowRouter.h"
#include "Platform/Workspace.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLayout>
#include <QPainter>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <cmath>

namespace {

// The product's name at the top: a heading to a screen reader (a plain title is read as an
// unnamed filler).
class AboutTitle : public LatTitle
{
    Q_OBJECT
public:
    using LatTitle::LatTitle;
};

// The tag line: ink a little lighter than the title's. A text to a screen reader, which reads
// a dialog's texts with its name when it opens.
class AboutTagLine : public LatLabel
{
    Q_OBJECT
public:
    static constexpr qreal opacity = 0.86;

    explicit AboutTagLine(const QString& text) : LatLabel(text, font(), LatTheme::ink) {}

    static QFont font()
    {
        QFont f = LatTheme::sans(15, QFont::Normal);
        f.setLetterSpacing(QFont::AbsoluteSpacing, -0.2);
        return f;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setOpacity(opacity);
        p.setFont(QWidget::font());
        p.setPen(LatTheme::ink.resolve());
        p.drawText(QRectF(rect()), int(alignment()) | Qt::TextWordWrap, text());
    }
};

// The action pills side by side, left-aligned, `spacing` apart, each at its own size. A pill
// that doesn't fit beside the ones before it starts a new line, `spacing` below: the About
// window and a narrow settings window are too narrow for the three in a row, and a squeezed
// pill would cut its label.
class WrappingRow : public LatListLayout
{
public:
    explicit WrappingRow(int spacing)
    {
        setSpacing(spacing);
        setContentsMargins(0, 0, 0, 0);
    }

    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), false); }
    QSize sizeHint() const override
    {
        // Everything on one line.
        int width = 0, height = 0;
        for (QLayoutItem* item : items()) {
            if (item->isEmpty())
                continue;
            width += (width > 0 ? spacing() : 0) + item->sizeHint().width();
            height = std::max(height, item->sizeHint().height());
        }
        return {width, height};
    }
    QSize minimumSize() const override
    {
        // The widest pill, never squeezed.
        QSize size;
        for (QLayoutItem* item : items())
            if (!item->isEmpty())
                size = size.expandedTo(item->sizeHint());
        return size;
    }
    void setGeometry(const QRect& rect) override
    {
        QLayout::setGeometry(rect);
        arrange(rect, true);
    }

private:
    // Lays the items out in `rect` (when `apply`) and returns the height they take.
    int arrange(const QRect& rect, bool apply) const
    {
        int x = rect.x(), y = rect.y(), lineHeight = 0;
        QList<QPair<QLayoutItem*, QPoint>> line;
        auto finishLine = [&] {
            // Each line's pills are centred on the line's middle.
            for (const auto& [item, at] : line) {
                const QSize size = item->sizeHint();
                if (apply)
                    item->setGeometry(QRect(QPoint(at.x(), at.y() + (lineHeight - size.height()) / 2), size));
            }
            line.clear();
        };
        for (QLayoutItem* item : items()) {
            if (item->isEmpty())
                continue;
            const QSize size = item->sizeHint();
            if (!line.isEmpty() && x + size.width() > rect.right() + 1) {
                finishLine();
                x = rect.x();
                y += lineHeight + spacing();
                lineHeight = 0;
            }
            line.append({item, QPoint(x, y)});
            x += size.width() + spacing();
            lineHeight = std::max(lineHeight, size.height());
        }
        finishLine();
        return y + lineHeight - rect.y();
    }
};

class MakerLinkAccessible : public QAccessibleWidget
{
public:
    explicit MakerLinkAccessible(LatMakerLink* link) : QAccessibleWidget(link, QAccessible::Link) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return link()->text();
        if (t == QAccessible::Description && widget()->accessibleDescription().isEmpty())
            return link()->url().toString();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.linked = true;
        return s;
    }
    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
    void doAction(const QString& action) override
    {
        if (action == pressAction()) {
            if (link()->isEnabled())
                link()->click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    LatMakerLink* link() const { return static_cast<LatMakerLink*>(widget()); }
};

} // namespace

// Selectable text

LatSelectableText::LatSelectableText(const QString& text, const QFont& font, const LatColor& color, QWidget* parent)
    : QLabel(parent), m_color(color)
{
    // Outside texts (a maker's name, an attribution) are never read as markup.
    setTextFormat(Qt::PlainText);
    setText(text);
    setFont(font);
    // The policy first: setting one replaces the height-for-width flag that word wrap sets.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setContentsMargins(0, 0, 0, 0);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // QLabel leaves a selectable text to the mouse; Tab reaches it here so that the keyboard
    // can select and copy it too.
    setFocusPolicy(Qt::StrongFocus);
    applyColor();
    connect(&LatAppearance::shared(), &LatAppearance::changed, this, &LatSelectableText::applyColor);
}

void LatSelectableText::applyColor()
{
    QPalette p = palette();
    const QColor c = m_color.resolve();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(group, QPalette::WindowText, c);
    setPalette(p);
    update();
}

// Maker link

LatMakerLink::LatMakerLink(QWidget* parent) : QAbstractButton(parent)
{
    static const LatAccessibleRegistration registration{
        {"LatMakerLink", latAccessible<MakerLinkAccessible, LatMakerLink>},
    };
    setText(LatApp::madeBy());
    setToolTip(url().toString());
    setFont(LatTheme::sans(textSize, QFont::Medium));
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [this] { LatWorkspaceService::shared().openUrl(url()); });
    connect(&LatAppearance::shared(), &LatAppearance::changed, this, qOverload<>(&QWidget::update));
}

QUrl LatMakerLink::url() const { return LatApp::makerUrl(); }

QSize LatMakerLink::sizeHint() const
{
    const QFontMetricsF fm(font());
    const qreal side = LatSymbols::boxSide(symbolSize);
    const qreal width = fm.horizontalAdvance(text()) + spacing + side;
    const qreal height = std::max(fm.height(), side);
    return {int(std::ceil(width)), int(std::ceil(height))};
}

void LatMakerLink::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF r(rect());

    const bool keyboardFocus = hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange);
    if (keyboardFocus) {
        // No room around the link for a ring: a tint of the accent over the whole target.
        QColor tint = palette().color(QPalette::Active, QPalette::Highlight);
        tint.setAlphaF(0.22f);
        p.fillPath(LatTheme::continuousRect(r, 3), tint);
    }

    const QFontMetricsF fm(font());
    const qreal textWidth = fm.horizontalAdvance(text());
    const qreal top = (r.height() - fm.height()) / 2;
    p.setFont(font());
    p.setPen(LatTheme::ink.resolve());
    p.drawText(QRectF(0, top, textWidth + 1, fm.height()), Qt::AlignLeft | Qt::AlignTop, text());

    // Drawn by hand rather than by the font, whose underline takes the text's colour.
    const qreal thickness = std::max<qreal>(1, fm.lineWidth());
    const qreal y = std::round(std::min(top + fm.ascent() + fm.underlinePos(), r.height() - thickness));
    const QColor underline = m_hovering || keyboardFocus ? LatTheme::ink.resolve() : LatTheme::line.resolve();
    p.fillRect(QRectF(0, y, std::round(textWidth), thickness), underline);

    const qreal side = LatSymbols::boxSide(symbolSize);
    LatSymbols::paint(p, QRectF(textWidth + spacing, (r.height() - side) / 2, side, side),
                      QStringLiteral("arrow.up.right"), symbolSize, QFont::Medium, LatTheme::muted.resolve());
}

bool LatMakerLink::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::HoverEnter: setHovering(true); break;
    case QEvent::HoverLeave: setHovering(false); break;
    default: break;
    }
    return QAbstractButton::event(event);
}

void LatMakerLink::keyPressEvent(QKeyEvent* event)
{
    // QAbstractButton acts on Space; a link opens on Return and Enter too.
    if (LatHoverButton::isActivationKey(event)) {
        click();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void LatMakerLink::hideEvent(QHideEvent* event)
{
    setHovering(false);
    QAbstractButton::hideEvent(event);
}

void LatMakerLink::setHovering(bool hovering)
{
    if (hovering == m_hovering)
        return;
    m_hovering = hovering;
    update();
}

// Content

LatAboutContent::LatAboutContent(LatUpdater& updates, QWidget* parent) : QWidget(parent), m_updates(updates)
{
    static const LatAccessibleRegistration registration{
        {"AboutTitle", latAccessibleLeaf<QAccessible::Heading>},
        {"AboutTagLine", latAccessibleLeaf<QAccessible::StaticText>},
    };
    m_logo = new LatLogoMark(logoHeight, LatTheme::ink);
    m_title = new AboutTitle(LatApp::name(), titleSize);
    m_version = new LatSelectableText(tr("Version %1").arg(LatApp::version()), LatTheme::mono(12, QFont::Normal),
                                      LatTheme::muted);
    m_version->setObjectName(QStringLiteral("aboutVersion"));
    m_tagLine = new AboutTagLine(tr("Your windows, neatly in a row."));

    m_update = new LatPillButton(LatPillButtonStyle::latPrimary, tr("Check for Updates…"));
    m_update->setObjectName(QStringLiteral("checkForUpdates"));
    m_feedback = new LatPillButton(LatPillButtonStyle::latSecondary, tr("Send feedback"));
    m_feedback->setObjectName(QStringLiteral("sendFeedback"));
    m_website = new LatPillButton(LatPillButtonStyle::latSecondary, LatApp::domain());
    m_website->setObjectName(QStringLiteral("website"));
    m_website->setSymbol(QStringLiteral("arrow.up.right"), 10, QFont::Medium, Qt::RightEdge, 6);
    m_website->setAccessibleDescription(LatApp::websiteUrl().toString());

    m_hairline = new LatHairline;
    m_maker = new LatMakerLink;
    m_maker->setObjectName(QStringLiteral("makerLink"));
    m_credit = new LatSelectableText(LatApp::engineCredit(), LatTheme::sans(11, QFont::Normal), LatTheme::muted);
    m_credit->setObjectName(QStringLiteral("engineCredit"));

    auto* buttons = new WrappingRow(buttonSpacing);
    buttons->addWidget(m_update);
    buttons->addWidget(m_feedback);
    buttons->addWidget(m_website);

    // Added top to bottom, which is also the order Tab goes through them.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_logo, 0, Qt::AlignLeft);
    column->addSpacing(28);
    column->addWidget(m_title);
    column->addSpacing(6);
    column->addWidget(m_version);
    column->addSpacing(18);
    column->addWidget(m_tagLine);
    column->addSpacing(22);
    column->addLayout(buttons);
    column->addSpacerItem(new QSpacerItem(0, minimumSpacer, QSizePolicy::Minimum, QSizePolicy::Expanding));
    column->addWidget(m_hairline);
    column->addSpacing(14);
    column->addWidget(m_maker, 0, Qt::AlignLeft);
    column->addSpacing(4);
    column->addWidget(m_credit);

    m_update->setEnabled(m_updates.canCheckForUpdates());
    connect(&m_updates, &LatUpdater::canCheckForUpdatesChanged, this,
            [this] { m_update->setEnabled(m_updates.canCheckForUpdates()); });
    connect(m_update, &QAbstractButton::clicked, this, [this] {
        if (m_updates.canCheckForUpdates())
            m_updates.checkForUpdates();
    });
    // The router shows the feedback window (made on first use) and brings the application to
    // the front with it.
    connect(m_feedback, &QAbstractButton::clicked, this, [] { LatWindowRouter::shared().open(LatWindowId::feedback); });
    connect(m_website, &QAbstractButton::clicked, this,
            [] { LatWorkspaceService::shared().openUrl(LatApp::websiteUrl()); });
}

#include "AboutContent.moc"
