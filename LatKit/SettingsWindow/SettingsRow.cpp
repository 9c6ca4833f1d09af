#include "SettingsWindow/SettingsRow.h"

#include "Core/Design/LatTheme.h"
#include "Kit/LatSymbolView.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

SettingsRow::SettingsRow(const QString& title, const QString& caption, const QString& symbol, const QString& badge,
                         QWidget* trailing, QWidget* parent)
    : QWidget(parent)
    , m_layout(new QHBoxLayout(this))
    , m_title(new LatLabel(title, LatTheme::sans(13, QFont::Medium), LatTheme::ink))
    , m_caption(new LatLabel(caption, LatTheme::sans(11.5, QFont::Normal), LatTheme::muted))
{
    m_layout->setContentsMargins(0, verticalPadding, 0, verticalPadding);
    m_layout->setSpacing(spacing);
    // The row's least height, as an item without width (a spacer gets no spacing beside it).
    m_layout->addItem(
        new QSpacerItem(0, minimumRowHeight - 2 * verticalPadding, QSizePolicy::Fixed, QSizePolicy::Fixed));

    if (!symbol.isEmpty()) {
        m_symbol = new LatSymbolView(symbol, 13, QFont::Normal, LatTheme::muted, this);
        m_symbol->setFixedSize(symbolFrameWidth, m_symbol->sizeHint().height());
        m_layout->addWidget(m_symbol, 0, Qt::AlignVCenter);
    }

    // Title line and caption, centred in the row by the stretches around them.
    auto* texts = new QVBoxLayout;
    texts->setSpacing(captionSpacing);
    texts->addStretch(1);
    m_titleLine = new QHBoxLayout;
    m_titleLine->setSpacing(titleBadgeSpacing);
    // The title takes no more than its text, so the badge sits right beside it.
    m_title->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    m_titleLine->addWidget(m_title);
    m_titleLine->addStretch(1);
    texts->addLayout(m_titleLine);
    texts->addWidget(m_caption);
    texts->addStretch(1);
    m_layout->addLayout(texts, 1);
    setBadge(badge);
    m_caption->setVisible(!caption.isEmpty());

    // The room before the trailing control: at least 12, with the row's spacing on both sides.
    m_trailingRoom = new QSpacerItem(spacing * 2, 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_layout->addItem(m_trailingRoom);
    setTrailing(trailing);
}

QString SettingsRow::title() const { return m_title->text(); }

void SettingsRow::setTitle(const QString& title) { m_title->setText(title); }

QString SettingsRow::caption() const { return m_caption->text(); }

void SettingsRow::setCaption(const QString& caption)
{
    m_caption->setText(caption);
    m_caption->setVisible(!caption.isEmpty());
}

QString SettingsRow::badge() const { return m_badge ? m_badge->text() : QString(); }

void SettingsRow::setBadge(const QString& badge)
{
    if (!m_badge) {
        // Made when there is one to show: most rows have none.
        if (badge.isEmpty())
            return;
        m_badge = new SettingsBadge(badge, this);
        m_titleLine->insertWidget(1, m_badge, 0, Qt::AlignVCenter);
    }
    m_badge->setText(badge);
    m_badge->setVisible(!badge.isEmpty());
}

void SettingsRow::setTrailingShown(bool shown)
{
    if (m_trailing)
        m_trailing->setVisible(shown);
    m_trailingRoom->changeSize(shown ? spacing * 2 : 0, 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_layout->invalidate();
}

void SettingsRow::setTrailing(QWidget* trailing)
{
    if (trailing == m_trailing)
        return;
    if (m_trailing) {
        m_layout->removeWidget(m_trailing);
        delete m_trailing;
    }
    m_trailing = trailing;
    if (trailing)
        m_layout->addWidget(trailing, 0, Qt::AlignVCenter);
}
