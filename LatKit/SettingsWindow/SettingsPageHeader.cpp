#include "SettingsWindow/SettingsPageHeader.h"

#include "Core/Design/LatTheme.h"
#include "Kit/LatAccessibleRegistration.h"
#include "SettingsWindow/SettingsSaveNotice.h"
#include "SettingsWindow/SettingsSwitch.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QVBoxLayout>

namespace {

// The page header: one heading whose name is the title and whose description the subtitle.
// Its two texts are not offered as children, so a screen reader reads the pair once; the save
// notice is, while it shows: it says something the heading doesn't.
class PageHeaderAccessible : public QAccessibleWidget
{
public:
    explicit PageHeaderAccessible(SettingsPageHeader* header) : QAccessibleWidget(header, QAccessible::Heading) {}

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name: return header()->titleText()->text();
        case QAccessible::Description: return header()->subtitleText()->text();
        default: return QAccessibleWidget::text(t);
        }
    }
    int childCount() const override { return notice() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 && notice() ? QAccessible::queryAccessibleInterface(notice()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && notice() && child->object() == notice() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        QAccessibleInterface* only = child(0);
        return only && only->rect().contains(x, y) ? only : nullptr;
    }

private:
    SettingsPageHeader* header() const { return static_cast<SettingsPageHeader*>(widget()); }
    // The notice while it shows.
    QWidget* notice() const
    {
        QWidget* n = header()->saveNotice();
        return n && !n->isHidden() ? n : nullptr;
    }
};

void installAccessibleFactory()
{
    static const LatAccessibleRegistration registration{
        {"SettingsPageHeader", latAccessible<PageHeaderAccessible, SettingsPageHeader>},
    };
}

} // namespace

SettingsPageHeader::SettingsPageHeader(SettingsSection section, QWidget* parent)
    : QWidget(parent)
    , m_section(section)
    , m_title(new LatTitle(section.title(), 26, this))
    , m_subtitle(new LatLabel(section.subtitle(), LatTheme::sans(13.5, QFont::Normal), LatTheme::muted, this))
    , m_saveNotice(new SettingsSaveNotice(this))
{
    installAccessibleFactory();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 12, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(m_title);
    layout->addWidget(m_subtitle);
    layout->addWidget(m_saveNotice);
}
