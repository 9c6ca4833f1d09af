/*
 * Builds the combination key cap. The constructor registers an accessibility factory for the class
 * name, once per process through a function-local static, and then sets the cap's font from its
 * label. symbols() holds the eight glyphs that get the system font, and fontFor() chooses between
 * that font and the kit's key cap font.
 */
#include "Kit/LatComboKeycap.h"

#include "Kit/LatAccessibleRegistration.h"
#include "Kit/LatKeyComboRow.h"

#include "Core/Design/LatTheme.h"

#include <QAccessibleWidget>

namespace {

// A lone key cap: said as its key's name.
class KeycapAccessible : public QAccessibleWidget
{
public:
    explicit KeycapAccessible(LatComboKeycap* cap) : QAccessibleWidget(cap, QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override
    {
        // Only the default name, which equals the shown label, is replaced by the spoken word. A
        // name set by hand is returned as set.
        if (t == QAccessible::Name && widget()->accessibleName() == cap()->label())
            return LatKeyComboRow::spokenLabel(cap()->label());
        return QAccessibleWidget::text(t);
    }

private:
    LatComboKeycap* cap() const { return static_cast<LatComboKeycap*>(widget()); }
};

} // namespace

LatComboKeycap::LatComboKeycap(const QString& label, QWidget* parent) : LatKeycap(label, parent)
{
    static const LatAccessibleRegistration accessible{
        {"LatComboKeycap", latAccessible<KeycapAccessible, LatComboKeycap>},
    };
    setFont(fontFor(label));
}

const QSet<QString>& LatComboKeycap::symbols()
{
    static const QSet<QString> set{
        QStringLiteral("⌃"), QStringLiteral("⌥"), QStringLiteral("⌘"), QStringLiteral("⇧"),
        QStringLiteral("←"), QStringLiteral("→"), QStringLiteral("↑"), QStringLiteral("↓"),
    };
    return set;
}

QFont LatComboKeycap::fontFor(const QString& label)
{
    return symbols().contains(label) ? LatTheme::systemFont(12.5, QFont::Medium) : LatTheme::keycapFont();
}
