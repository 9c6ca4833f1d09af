#pragma once

#include "SettingsWindow/LatMakerLink.h"
#include "SettingsWindow/LatSelectableText.h"

#include <QWidget>

class LatHairline;
class LatLogoMark;
class LatPillButton;
class LatLabel;
class LatTitle;
class LatUpdater;

// What the product is and where it comes from, as the About page's card and the About window
// show it: the logo, name, version, tag line, the three actions (check for updates, send
// feedback, the website), then, pushed to the bottom by whatever height is left, a hairline,
// the maker link and the engine credit. It fills the width it is given, its content on the
// left. The update button follows `updates`' canCheckForUpdates for as long as it lives.
class LatAboutContent : public QWidget
{
    Q_OBJECT
public:
    explicit LatAboutContent(LatUpdater& updates, QWidget* parent = nullptr);

    static constexpr qreal logoHeight = 26;
    static constexpr qreal titleSize = 30;
    static constexpr int buttonSpacing = 8;
    static constexpr int minimumSpacer = 28;

    LatLogoMark* logo() const { return m_logo; }
    LatTitle* title() const { return m_title; }
    LatSelectableText* versionLine() const { return m_version; }
    LatLabel* tagLine() const { return m_tagLine; }
    LatPillButton* updateButton() const { return m_update; }
    LatPillButton* feedbackButton() const { return m_feedback; }
    LatPillButton* websiteButton() const { return m_website; }
    LatHairline* hairline() const { return m_hairline; }
    LatMakerLink* makerLink() const { return m_maker; }
    LatSelectableText* creditLine() const { return m_credit; }

private:
    LatUpdater& m_updates;
    LatLogoMark* m_logo;
    LatTitle* m_title;
    LatSelectableText* m_version;
    LatLabel* m_tagLine;
    LatPillButton* m_update;
    LatPillButton* m_feedback;
    LatPillButton* m_website;
    LatHairline* m_hairline;
    LatMakerLink* m_maker;
    LatSelectableText* m_credit;
};
