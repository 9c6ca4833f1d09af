#pragma once

#include "Core/App/LatSettingsNavigation.h"
#include "Core/Settings/LatSettingsStore.h"
#include "Kit/LatViewKit.h"

#include <QAbstractButton>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <optional>

class QSpacerItem;

class LatSymbolView;
class QBoxLayout;
class QHBoxLayout;
class QResizeEvent;
class QScrollArea;
class QVBoxLayout;
class QVariantAnimation;

// The frame every settings page is built from: the page with its header, the group card with
// its title and footer, the rows and the divider between them, the switch and its row. They
// share one rhythm of margins so that all pages line up. Texts given to them are shown as
// plain text, as written.

// The page's title (LatTitle 26, 12 above it) and subtitle (Geist 13.5, `muted`, 6 above it),
// and below them the save notice while settings can't be saved (SettingsSaveNotice).
// A screen reader meets it as one heading: the title is its name, the subtitle its
// description; the two texts inside are not read again on their own. The save notice, while
// it shows, is the heading's one child, a static text of its own.
class SettingsPageHeader : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsPageHeader(SettingsSection section, QWidget* parent = nullptr);

    SettingsSection section() const { return m_section; }
    LatTitle* titleText() const { return m_title; }
    LatLabel* subtitleText() const { return m_subtitle; }
    LatLabel* saveNotice() const { return m_saveNotice; }

private:
    SettingsSection m_section;
    LatTitle* m_title;
    LatLabel* m_subtitle;
    LatLabel* m_saveNotice;
};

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

// A group's title above its card: Geist 11.5 medium in `muted`.
class SettingsLabel : public LatLabel
{
    Q_OBJECT
public:
    explicit SettingsLabel(const QString& text, QWidget* parent = nullptr);
};

// A text in `muted` Geist 11.5 whose lines stand 2 further apart than the font's own line
// spacing; a group's footer. It wraps to as many lines as it needs.
class SettingsFooterText : public LatLabel
{
    Q_OBJECT
public:
    explicit SettingsFooterText(const QString& text, QWidget* parent = nullptr);

    static constexpr qreal footerLineSpacing = 2;
};

// The 1-high rule in `lineSoft` between two rows of a card. In a SettingsGroup's card it runs
// from edge to edge, through the card's inner padding.
class SettingsDivider : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsDivider(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {0, 1}; }
    QSize minimumSizeHint() const override { return {0, 1}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A titled card of rows: the title (when there is one) 2 in from the left, then the card
// (`latCard`, radius 14; rows stacked without spacing, 16 in from each side, as wide as the
// group), then the footer (when there is one) 2 in from each side, 9 between the three. A
// missing title or footer leaves no gap.
class SettingsGroup : public QWidget
{
    Q_OBJECT
public:
    static constexpr int spacing = 9;
    static constexpr int cardPadding = 16;
    static constexpr qreal cardRadius = 14;
    static constexpr int textInset = 2;

    explicit SettingsGroup(const QString& title = {}, const QString& footer = {}, QWidget* parent = nullptr);

    // Adds a row (or any widget) to the card as it is; a SettingsDivider runs edge to edge.
    void addWidget(QWidget* row);
    void addDivider();
    // Adds the rows with a divider between each two neighbours.
    void addRows(const QList<QWidget*>& rows);

    QString title() const;
    QString footer() const;
    // An empty footer removes it.
    void setFooter(const QString& footer);

    QWidget* card() const { return m_card; }
    SettingsLabel* titleLabel() const { return m_title; }
    // Null until the group has had a footer.
    SettingsFooterText* footerText() const { return m_footer; }

private:
    SettingsLabel* m_title;
    QWidget* m_card;
    QVBoxLayout* m_cardLayout;
    QVBoxLayout* m_footerBox = nullptr;
    SettingsFooterText* m_footer = nullptr;
};

// The small tag beside a row title: the text in Geist 10 medium, `muted`, 5 in from each side,
// 16 high, on `chip` in a continuous rounded rectangle of radius 4.
class SettingsBadge : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsBadge(const QString& text, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);

    static constexpr int horizontalPadding = 5;
    static constexpr int height = 16;
    static constexpr qreal cornerRadius = 4;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
};

// One row of a group card, left to right, vertically centred, 12 apart: the symbol (when
// there is one; 13, `muted`, in a frame 20 wide), the title (Geist 13 medium, `ink`) with the
// badge 7 beside it and the caption (Geist 11.5, `muted`; wraps, when there is one) 3 below
// it, room of at least 12, and the trailing control at the right end. 11 above and below the
// content, at least 48 high; a taller content makes the row taller.
class SettingsRow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int spacing = 12;
    static constexpr int verticalPadding = 11;
    static constexpr int minimumRowHeight = 48;
    static constexpr int symbolFrameWidth = 20;
    static constexpr int titleBadgeSpacing = 7;
    static constexpr int captionSpacing = 3;

    SettingsRow(const QString& title, const QString& caption = {}, const QString& symbol = {},
                const QString& badge = {}, QWidget* trailing = nullptr, QWidget* parent = nullptr);

    QString title() const;
    void setTitle(const QString& title);
    QString caption() const;
    // An empty caption removes it.
    void setCaption(const QString& caption);
    QString badge() const;
    // An empty badge removes it.
    void setBadge(const QString& badge);
    // Replaces the trailing control (nullptr: none); the row owns it and deletes the old one.
    void setTrailing(QWidget* trailing);
    // Hidden, the trailing control leaves no room before it: the texts take the whole row.
    void setTrailingShown(bool shown);
    QWidget* trailing() const { return m_trailing; }

    LatLabel* titleText() const { return m_title; }
    LatLabel* captionText() const { return m_caption; }
    // Null until the row has had a badge.
    SettingsBadge* badgeView() const { return m_badge; }
    LatSymbolView* symbolView() const { return m_symbol; }

private:
    QHBoxLayout* m_layout;
    LatSymbolView* m_symbol = nullptr;
    LatLabel* m_title;
    QHBoxLayout* m_titleLine = nullptr;
    SettingsBadge* m_badge = nullptr;
    LatLabel* m_caption;
    QSpacerItem* m_trailingRoom;
    QWidget* m_trailing = nullptr;
};

// A small switch: a capsule track 32 × 18 with a round knob, in a frame 2 larger on each side
// for the focus ring. On, the track is the window's tint `accent` and the knob the light
// `panelInk` at the right; off, the track is `chip` with a `line` border and the
// knob `muted` at the left. The knob slides with LatTheme::ease (at once with reduce motion).
// Tab reaches it, Space and Return toggle it. A screen reader sees a check box, checked or
// not, named after its row's title unless given a name of its own.
class SettingsSwitch : public QAbstractButton
{
    Q_OBJECT
public:
    explicit SettingsSwitch(QWidget* parent = nullptr);

    static constexpr QSize trackSize{32, 18};
    static constexpr int focusRingRoom = 2;

    // Where the knob is drawn: 0 at the left (off), 1 at the right (on).
    qreal knobPosition() const { return m_knob; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void checkStateSet() override;
    void nextCheckState() override;
    void changeEvent(QEvent* event) override;

private:
    void moveKnob();

    qreal m_knob = 0;
    QVariantAnimation* m_animation;
};

// A row whose trailing control is a switch.
class SettingsToggleRow : public SettingsRow
{
    Q_OBJECT
public:
    SettingsToggleRow(const QString& title, const QString& caption = {}, const QString& symbol = {},
                      const QString& badge = {}, QWidget* parent = nullptr);

    SettingsSwitch* toggle() const { return m_switch; }

    // Follows a settings value: the switch shows it now and again after every change of the
    // shared store (without emitting anything or writing back), and a toggle by the user
    // writes the new value through the binding.
    void bind(LatSettingsBinding<bool> binding);

signals:
    // The user turned the switch (click or key); never sent when the row follows the store.
    void toggledByUser(bool on);

private:
    void refresh();

    QPointer<SettingsSwitch> m_switch; // a later setTrailing() may replace it
    std::optional<LatSettingsBinding<bool>> m_binding;
};

// The look of a row or block that doesn't apply now: it takes no input (setEnabled(false))
// and is drawn at LatTheme::disabledOpacity; undone with `disabled` false.
void settingsApplyDisabledLook(QWidget* widget, bool disabled);

// Eases `widget` into a new look: `before` (the widget grabbed before the change) is laid over
// it and fades out with LatTheme::ease, so rows that came, went or changed blend into place. At
// once (nothing laid over) under reduce motion. The cover takes no input and goes when it ends;
// it is the widget's child named "settingsCrossFade".
void settingsCrossFade(QWidget* widget, const QPixmap& before);

// Fades a block between full opacity and the disabled look with LatTheme::ease (at once under
// reduce motion). Dimming takes the input away at once; undimming gives it back at once and
// then fades the dimming out. Back at full opacity the block draws directly again (the
// effect goes), as settingsApplyDisabledLook leaves it.
class SettingsDisabledFade : public QObject
{
    Q_OBJECT
public:
    // The block starts undimmed; the fade belongs to it.
    explicit SettingsDisabledFade(QWidget* block);

    bool dimmed() const { return m_dimmed; }
    // Unanimated, the block lands at once; a fade under way starts from where it is.
    void setDimmed(bool dimmed, bool animated);
    // The block's opacity now: 1 without the effect.
    qreal opacity() const;

private:
    QWidget* m_block;
    QVariantAnimation* m_fade;
    bool m_dimmed = false;
};

// A slot that opens and closes around one content widget by growing and shrinking its height
// (LatTheme::ease; at once under reduce motion) while the content fades; what lies below it
// moves with the slot's height. With Reveal::uncover the content keeps its place at the top
// and the slot shows as much of it as it has room for; with Reveal::slideDown the content's
// bottom follows the slot's, so it comes down from above. `bottomPadding` is room kept below
// the content when open. At rest the content draws directly and, closed, the slot is hidden
// and takes no room.
class SettingsRevealSlot : public QWidget
{
    Q_OBJECT
public:
    enum class Reveal { uncover, slideDown };

    explicit SettingsRevealSlot(QWidget* content, Reveal reveal = Reveal::uncover, int bottomPadding = 0,
                                QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }
    // 0 closed, 1 open; in between while it moves.
    qreal progress() const { return m_progress; }
    void setShown(bool shown, bool animated);
    // Lands wherever a running animation would have ended.
    void finish();

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int contentHeight(int width) const;
    int fullHeight(int width) const { return contentHeight(width) + m_bottomPadding; }
    void setProgress(qreal progress);
    void settle();
    void place();

    QWidget* m_content;
    Reveal m_reveal;
    int m_bottomPadding;
    QVariantAnimation* m_animation;
    qreal m_progress = 0;
};

// A row whose trailing control moves below its texts, in line with the title, when the row is
// too narrow for both side by side with the texts readable: the title whole on one line and
// the caption at least `readableCaptionWidth` wide (or its whole width, when less). The control
// keeps its natural size either way.
class SettingsFittingRow : public QWidget
{
    Q_OBJECT
public:
    // About 35 characters of a caption: narrower, a sentence breaks every few words.
    static constexpr int readableCaptionWidth = 200;

    SettingsFittingRow(const QString& title, const QString& caption, const QString& symbol, QWidget* control,
                       QWidget* parent = nullptr);

    SettingsRow* row() const { return m_row; }
    QWidget* control() const { return m_control; }
    bool controlBelow() const;

    // Never wider than the texts alone need: the control can always go below.
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    // The width the row needs with the control beside its texts.
    int besideWidth() const;
    void place();

    QWidget* m_control;
    SettingsRow* m_row;
    QWidget* m_beside;
    QHBoxLayout* m_besideLayout;
    QWidget* m_below;
    QHBoxLayout* m_belowLayout;
};
