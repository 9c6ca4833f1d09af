#include "SettingsWindow/LatAboutContent.h"

#include "Brand/LatLogoMark.h"
#include "Core/App/LatApp.h"
#include "Core/App/LatWindowId.h"
#include "Core/Design/LatTheme.h"
#include "Core/Services/LatUpdater.h"
#include "Kit/LatAccessibleLeaf.h"
#include "Kit/LatAccessibleRegistration.h"
#include "Kit/LatHairline.h"
#include "Kit/LatLabel.h"
#include "Kit/LatListLayout.h"
#include "Kit/LatPillButton.h"
#include "Kit/LatPillButtonStyle.h"
#include "Kit/LatTitle.h"
#include "Kit/LatWindowRouter.h"
#include "Platform/Workspace.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLayout>
#include <QPainter>
#include <QSpacerItem>
#include <QVBoxLayout>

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

} // namespace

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

#include "LatAboutContent.moc"
