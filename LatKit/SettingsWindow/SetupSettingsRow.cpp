#include "SettingsWindow/SetupSettingsRow.h"

#include "Core/Design/LatTheme.h"
#include "Kit/LatAccessibleRegistration.h"
#include "Kit/LatLabel.h"
#include "Kit/LatSetupRows.h"
#include "Kit/LatStatusDot.h"
#include "Platform/SettingsLink.h"
#include "SettingsWindow/LatSelectableText.h"
#include "SettingsWindow/SettingsPillButton.h"
#include "SettingsWindow/SettingsPillButtonStyle.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

using Status = SetupCheckItem::Status;

// The row to a screen reader: one group, named after what it says, holding its pieces.
class SetupRowAccessible : public QAccessibleWidget
{
public:
    explicit SetupRowAccessible(SetupSettingsRow* row) : QAccessibleWidget(row, QAccessible::Grouping) {}

    QString text(QAccessible::Text t) const override
    {
        const QString own = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && own.isEmpty())
            return static_cast<SetupSettingsRow*>(widget())->spokenName();
        return own;
    }
};

void installAccessibleFactory()
{
    static const LatAccessibleRegistration registration{
        {"SetupSettingsRow", latAccessible<SetupRowAccessible, SetupSettingsRow>},
    };
}

} // namespace

SetupSettingsRow::SetupSettingsRow(const SetupCheckItem& item, QWidget* parent)
    : QWidget(parent)
    , m_item(item)
    , m_dot(new LatStatusDot(dotColor(item.status), item.status == Status::missing, dotSize, this))
    , m_title(new LatLabel(item.title, LatTheme::sans(13, QFont::Medium), LatTheme::ink, this))
    , m_fix(new LatSelectableText(item.fix, LatTheme::sans(11.5, QFont::Normal), LatTheme::muted, this))
{
    installAccessibleFactory();
    m_dot->setAccessibleName(statusName(item.status));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, verticalPadding, 0, verticalPadding);
    layout->setSpacing(spacing);

    auto* dotBox = new QVBoxLayout;
    dotBox->setContentsMargins(0, dotTopPadding, 0, 0);
    dotBox->addWidget(m_dot);
    dotBox->addStretch(1);
    layout->addLayout(dotBox);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(textSpacing);
    texts->addWidget(m_title);
    if (item.needsAttention()) {
        m_affects = new LatLabel(QStringLiteral("Affects: ") + item.affects, LatTheme::sans(11.5, QFont::Medium),
                                 LatTheme::muted, this);
        texts->addWidget(m_affects);
    }
    // The fix text stands in a box named like it. Orca, as the focus enters a group, reads the
    // labels inside that aren't named like their parent, the focused fix text among them, and
    // then reads the fix text again as the focus. The box is a filler, which it passes over.
    auto* fixBox = new QWidget(this);
    fixBox->setObjectName(QStringLiteral("setupFixBox"));
    fixBox->setAccessibleName(item.fix);
    auto* fixLayout = new QVBoxLayout(fixBox);
    fixLayout->setContentsMargins(0, 0, 0, 0);
    fixLayout->addWidget(m_fix);
    texts->addWidget(fixBox);
    texts->addStretch(1);
    layout->addLayout(texts, 1);

    if (item.fixURL || item.fixAction) {
        // At least 12 between the texts and the buttons (a spacer gets no spacing beside it).
        layout->addItem(new QSpacerItem(spacing * 2, 0, QSizePolicy::Minimum, QSizePolicy::Minimum));
        auto* buttonColumn = new QVBoxLayout;
        auto* buttons = new QHBoxLayout;
        buttons->setSpacing(buttonSpacing);
        // A fine item never offers its in-app fix.
        if (item.fixAction && item.needsAttention()) {
            m_actionButton
                = new SettingsPillButton(SettingsPillButtonStyle::Kind::secondary, item.fixAction->label, this);
            connect(m_actionButton, &QAbstractButton::clicked, this, &SetupSettingsRow::runFixAction);
            buttons->addWidget(m_actionButton, 0, Qt::AlignVCenter);
        }
        if (item.fixURL) {
            m_fixButton = new SettingsPillButton(item.needsAttention() ? SettingsPillButtonStyle::Kind::primary
                                                                       : SettingsPillButtonStyle::Kind::secondary,
                                                 QStringLiteral("Fix\u2026"), this);
            // The pane it opens, unless that says no more than the button ("Fix…" again; a
            // reader reads a tool tip as the description too).
            if (item.fixLabel != m_fixButton->text()) {
                m_fixButton->setToolTip(item.fixLabel);
                m_fixButton->setAccessibleDescription(item.fixLabel);
            }
            connect(m_fixButton, &QAbstractButton::clicked, this, &SetupSettingsRow::openFixURL);
            buttons->addWidget(m_fixButton, 0, Qt::AlignVCenter);
        }
        buttonColumn->addLayout(buttons);
        buttonColumn->addStretch(1);
        layout->addLayout(buttonColumn);
    }
}

QString SetupSettingsRow::spokenName() const
{
    if (!m_affects)
        return m_item.title;
    return m_item.title + QStringLiteral(". ") + statusName(m_item.status) + QStringLiteral(". ") + m_affects->text();
}

const SetupCheckItem& SetupSettingsRow::current() const { return LatSetupRows::latest(m_checker, m_item); }

void SetupSettingsRow::runFixAction() { LatSetupRows::runFix(current()); }

void SetupSettingsRow::openFixURL()
{
    if (const std::optional<QUrl> url = current().fixURL)
        LatSettingsLinkService::shared().open(*url);
}

const LatColor& SetupSettingsRow::dotColor(Status status) { return LatSetupRows::dotColor(status); }

QString SetupSettingsRow::statusName(Status status) { return LatSetupRows::statusName(status); }
