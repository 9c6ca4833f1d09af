#pragma once

#include "Core/App/LatSettingsNavigation.h"
#include "SettingsWindow/SettingsSidebar.h"

#include <QPointer>
#include <QWidget>

class QVariantAnimation;
class LatLabel;

// The window's content: the sidebar column (logo, sections, version), a 1-pixel divider and
// the page of the selected section, which always fills the rest and is clipped to it. It
// follows LatSettingsNavigation: every change builds a fresh page. A change asked for in the
// sidebar (click or arrow) lets the new page rise 10 pixels and fade in over LatTheme::ease,
// unless the desktop asks to reduce motion; any other change (the menu's set-up item) and
// every change under reduce motion replace the page at once. The outgoing page goes at once.
class SettingsRootView : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsRootView(QWidget* parent = nullptr);

    // The page of a section, made anew.
    static QWidget* detail(SettingsSection section);

    SettingsSidebar* sidebar() const { return m_sidebar; }
    QWidget* page() const { return m_page; }
    QWidget* pageArea() const { return m_pageArea; }
    LatLabel* versionLabel() const { return m_version; }
    bool isAnimating() const;
    // How strongly the page shows through: below 1 only while it fades in.
    qreal pageOpacity() const;

    static constexpr int sidebarWidth = 204;
    // The width of the sidebar's thin scroll bar (latThinScrollBar), shown only in a window
    // shorter than the sidebar.
    static constexpr int sidebarScrollBarWidth = 8;
    static constexpr int riseDistance = 10;

signals:
    // A new page is in place; `animated` when it rises and fades in.
    void pageReplaced(QWidget* page, bool animated);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void select(SettingsSection section);
    void showPage(SettingsSection section);
    void placePage();

    SettingsSidebar* m_sidebar;
    QWidget* m_pageArea;
    LatLabel* m_version;
    QPointer<QWidget> m_page;
    QWidget* m_cover = nullptr; // fades the new page in
    QVariantAnimation* m_rise;
    qreal m_offset = 0;
    bool m_animateNext = false;
};
