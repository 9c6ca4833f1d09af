#pragma once

#include "Core/Design/LatTheme.h"

#include <QAbstractButton>
#include <QLabel>
#include <QUrl>
#include <QWidget>

class LatHairline;
class LatLogoMark;
class LatPillButton;
class LatLabel;
class LatTitle;
class LatUpdater;

// A read-only text in one font and token colour that the user can select and copy with the
// mouse and the keyboard (Tab reaches it). It wraps onto as many lines as it needs. The text is
// shown as written, never as rich text.
class LatSelectableText : public QLabel
{
    Q_OBJECT
public:
    LatSelectableText(const QString& text, const QFont& font, const LatColor& color, QWidget* parent = nullptr);

private:
    void applyColor();

    LatColor m_color;
};

// "Made by …" with a small arrow, underlined, no button chrome: it opens the maker's page. The
// underline is `ink` while the pointer is over the link and `line` otherwise; the tool tip is
// the address. Tab reaches it, Space and Return open it; a screen reader meets a link.
class LatMakerLink : public QAbstractButton
{
    Q_OBJECT
public:
    explicit LatMakerLink(QWidget* parent = nullptr);

    static constexpr int spacing = 4;
    static constexpr qreal textSize = 12;
    static constexpr qreal symbolSize = 9;

    QUrl url() const;
    // The pointer is over the link; false again whenever the link is hidden.
    bool isHovering() const { return m_hovering; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void setHovering(bool hovering);

    bool m_hovering = false;
};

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
