#pragma once

#include "Core/App/LatSettingsNavigation.h"
#include "SettingsWindow/SettingsPageHeader.h"

#include <QWidget>

class QScrollArea;
class QVBoxLayout;

// The frame every settings page is built from: the page with its header, the group card with
// its title and footer, the rows and the divider between them, the switch and its row. They
// share one rhythm of margins so that all pages line up. Texts given to them are shown as
// plain text, as written.

// One settings page: the header and then the content in a column (spacing 22; 36 at the
// sides and the bottom, 44 at the top; 6 more below the header), at most 640 wide including
// its padding and placed at the left, the rest of a wider page left empty. The column sits in
// a vertical scroll area that shows the window's background through it, unless made with
// Scrolls::no.
class SettingsPage : public QWidget
{
    Q_OBJECT
public:
    enum class Scrolls { yes, no };

    static constexpr int maximumColumnWidth = 640;
    static constexpr int spacing = 22;
    static constexpr QMargins padding{36, 44, 36, 36};
    static constexpr int headerBottomPadding = 6;

    explicit SettingsPage(SettingsSection section, Scrolls scrolls = Scrolls::yes, QWidget* parent = nullptr);

    SettingsSection section() const { return m_section; }
    // Adds a piece of content (a group, a banner …) below the ones already added.
    void addContent(QWidget* widget);
    SettingsPageHeader* header() const { return m_header; }
    // The scroll area; nullptr for a page made with Scrolls::no.
    QScrollArea* scrollArea() const { return m_scrollArea; }
    // The column holding the header and the content.
    QWidget* column() const { return m_column; }

private:
    SettingsSection m_section;
    SettingsPageHeader* m_header;
    QWidget* m_column;
    QVBoxLayout* m_columnLayout;
    QScrollArea* m_scrollArea = nullptr;
};
