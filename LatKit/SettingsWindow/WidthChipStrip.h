#pragma once

#include <QList>
#include <QWidget>

class SettingsChip;

// A line of width chips, 6 apart, starting 32 in (under the row's title) with 14 below them.
// It stays on one line where there is room and wraps onto further lines where there isn't.
// A screen reader sees a group named after its row, holding the chips.
class WidthChipStrip : public QWidget
{
    Q_OBJECT
public:
    static constexpr int spacing = 6;
    static constexpr int leadingPadding = 32;
    static constexpr int bottomPadding = 14;

    enum class Choice { one, many };
    // `many`: several widths can be chosen together (the chips read as check boxes).
    explicit WidthChipStrip(const QString& name, Choice choice = Choice::one, QWidget* parent = nullptr);

    // One chip per width of WidthLabel::all(), in that order, unselected.
    const QList<SettingsChip*>& chips() const { return m_chips; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Places the chips for `width` (when `apply`) and returns the height they take.
    int place(int width, bool apply) const;

    QList<SettingsChip*> m_chips;
};
