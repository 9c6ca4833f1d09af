#pragma once

#include <QAbstractButton>
#include <QString>
#include <QWidget>

class LatSymbolView;

// One card of the layout-mode picker: the symbol (13, `accent` when selected, else `muted`),
// the title (Geist 13 medium, `ink`) and at the right end an indicator ("checkmark.circle.fill"
// in `accent` when selected, "circle" in `line` otherwise); below them the detail (Geist 11.5,
// `muted`, wrapping, never cut). 12 in from every side, 6 between the two lines. The card is a
// continuous rounded rectangle of radius 10: filled with `fillStrong` under the pointer unless
// selected, its border 1.5 wide in `accent` when selected, else 1 wide in `line`.
//
// Clicking emits clicked(); the picker decides what is selected. Tab reaches it, Space and
// Return click it; a screen reader sees a radio button named "title. detail", checked while
// selected.
class LayoutModeCard : public QAbstractButton
{
    Q_OBJECT
public:
    LayoutModeCard(const QString& title, const QString& symbol, const QString& detail, bool isSelected,
                   QWidget* parent = nullptr);

    static constexpr int padding = 12;
    static constexpr qreal cornerRadius = 10;

    QString title() const { return m_title; }
    QString detail() const { return m_detail; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    bool isHovering() const { return m_hovering; }
    bool showsFocusRing() const;

    LatSymbolView* symbolView() const { return m_symbol; }
    LatSymbolView* indicatorView() const { return m_indicator; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    void setHovering(bool hovering);

    QString m_title;
    QString m_detail;
    bool m_selected = false;
    bool m_hovering = false;
    LatSymbolView* m_symbol;
    LatSymbolView* m_indicator;
};
