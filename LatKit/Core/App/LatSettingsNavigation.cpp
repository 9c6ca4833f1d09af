/*
 * Describes each settings section from one table, and keeps the shared current section, which
 * signals only when it actually changes.
 */
#include "Core/App/LatSettingsNavigation.h"
#include "Base/LatSharedInstance.h"

namespace {

struct SectionInfo
{
    const char* rawValue;
    const char* title;
    const char* symbol;
    const char* subtitle;
};

// Indexed by SettingsSection::Value, so the rows must stay in the enum's order: row 2 is gestures
// because gestures is 2. A row added here needs its enumerator at the same position.
constexpr SectionInfo kSections[] = {
    {"general", "General", "gearshape", "Startup, engine and focus behaviour."},
    {"layout", "Layout", "rectangle.split.3x1", "How windows sit in the row."},
    {"gestures", "Gestures", "hand.draw", "Slide the row with your trackpad or scroll wheel."},
    {"shortcuts", "Shortcuts", "command", "Keyboard control of the row."},
    {"workspaces", "Workspaces", "square.stack.3d.up", "Stack separate rows of windows, one above the other."},
    {"appRules", "App Rules", "app.badge.checkmark", "Per-app behaviour for new windows."},
    {"setup", "Mac setup", "checkmark.shield", "macOS settings and permissions that can stop a feature."},
    {"about", "About", "info.circle", "Version and credits."},
};

} // namespace

std::optional<SettingsSection> SettingsSection::fromRawValue(const QString& rawValue)
{
    // Exact, case-sensitive match on the raw value, so "General" finds nothing while "general"
    // finds index 0.
    for (int i = 0; i < int(std::size(kSections)); ++i) {
        if (rawValue == QLatin1String(kSections[i].rawValue))
            return SettingsSection(static_cast<Value>(i));
    }
    return std::nullopt;
}

QList<SettingsSection> SettingsSection::allCases()
{
    QList<SettingsSection> all;
    for (int i = 0; i < int(std::size(kSections)); ++i)
        all.append(SettingsSection(static_cast<Value>(i)));
    return all;
}

// Each accessor indexes the table by the enum value, so it is in range for every enumerator.
QString SettingsSection::rawValue() const { return QString::fromLatin1(kSections[m_value].rawValue); }
QString SettingsSection::title() const { return QString::fromUtf8(kSections[m_value].title); }
QString SettingsSection::symbol() const { return QString::fromLatin1(kSections[m_value].symbol); }
QString SettingsSection::subtitle() const { return QString::fromUtf8(kSections[m_value].subtitle); }

LatSettingsNavigation& LatSettingsNavigation::shared()
{
    return LatSharedInstance<LatSettingsNavigation>::get([] { return new LatSettingsNavigation; });
}

void LatSettingsNavigation::setSelection(SettingsSection section)
{
    // Setting the same section again emits nothing, so listeners never see a repeated selection.
    if (section == m_selection)
        return;
    m_selection = section;
    emit selectionChanged(section);
}
