#include "SettingsWindow/SettingsComponents.h"

#include "Base/LatText.h"

#include "Core/Design/LatAppearance.h"
#include "Core/Design/LatFonts.h"
#include "Kit/LatAccessibility.h"
#include "Kit/LatAccessiblePopUpButton.h"
#include "Kit/LatKeyCombos.h"
#include "Platform/ReduceMotion.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QHoverEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

namespace {

// The chip to a screen reader: one of a set of choices (a radio button), or of a set where
// several are chosen together (a check box), checked while selected. The chip isn't checkable
// itself, since a click must not select it: the page does.
class ChipAccessible : public QAccessibleWidget
{
public:
    explicit ChipAccessible(SettingsChip* chip) : QAccessibleWidget(chip, QAccessible::RadioButton) {}

    QAccessible::Role role() const override
    {
        return chip()->selectsMany() ? QAccessible::CheckBox : QAccessible::RadioButton;
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return chip()->label();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = chip()->isSelected();
        return s;
    }
    QStringList actionNames() const override
    {
        return (chip()->selectsMany() ? QStringList{toggleAction(), pressAction()} : QStringList{pressAction()})
               + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override
    {
        if (action == pressAction() || (action == toggleAction() && chip()->selectsMany())) {
            if (chip()->isEnabled())
                chip()->click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    SettingsChip* chip() const { return static_cast<SettingsChip*>(widget()); }
};

// The pop-up to a screen reader: see SettingsPopUpButton. The chosen item is its value and
// also its text (read-only, no caret or selection): Orca takes a combo box's value from the
// item selected in its list, which Qt 6.4's list doesn't offer, and else from its text.
class PopUpAccessible : public LatAccessiblePopUpButton
{
public:
    explicit PopUpAccessible(SettingsPopUpButton* box) : LatAccessiblePopUpButton(box) {}

    // An item's words for a screen reader (Qt::AccessibleTextRole) stand for a text drawn
    // with glyphs; without them, its key glyphs are read in words. Its list reads the same.
    QString valueText() const override
    {
        const QString spoken = box()->currentData(Qt::AccessibleTextRole).toString();
        return spoken.isEmpty() ? SettingsPopUpButton::spokenText(box()->currentText()) : spoken;
    }
    // The list of items, as Qt's own combo box shows it (Qt reads the list's parent back as
    // the combo box).
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(box()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && child->object() == box()->view() ? 0 : -1;
    }
    QStringList actionNames() const override
    {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }

protected:
    bool isPopupShown() const override { return box()->view()->isVisible(); }
    void showPopup() override { box()->showPopup(); }

private:
    SettingsPopUpButton* box() const { return static_cast<SettingsPopUpButton*>(widget()); }
};

void installAccessibleFactory()
{
    static const LatAccessibleRegistration registration{
        {"SettingsChip", latAccessible<ChipAccessible, SettingsChip>},
        {"SettingsPopUpButton", latAccessible<PopUpAccessible, SettingsPopUpButton>},
    };
}

void animateTo(QVariantAnimation& animation, qreal from, qreal to)
{
    animation.stop();
    LatTheme::ease().applyTo(animation);
    animation.setStartValue(from);
    animation.setEndValue(to);
    animation.start();
}

} // namespace

// Chip

SettingsChip::SettingsChip(const QString& label, bool isSelected, QWidget* parent)
    : LatHoverButton(parent)
    , m_label(label)
    , m_selected(isSelected)
    , m_selectionProgress(isSelected ? 1 : 0)
    , m_selectionAnimation(new QVariantAnimation(this))
{
    installAccessibleFactory();
    // The label is kept apart from QAbstractButton's text, which would read "&" as a mnemonic.
    setFont(fontFor(label));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_selectionAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_selectionProgress = v.toReal();
        update();
    });
}

QFont SettingsChip::fontFor(const QString& label)
{
    if (latGraphemes(label).size() == 1)
        return LatTheme::systemFont(13, QFont::Medium);
    return LatTheme::mono(12, QFont::Medium);
}

void SettingsChip::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    // Colour fades keep running under reduce motion, as the hover fade does.
    if (isVisible()) {
        animateTo(*m_selectionAnimation, m_selectionProgress, selected ? 1.0 : 0.0);
    } else {
        m_selectionAnimation->stop();
        m_selectionProgress = selected ? 1 : 0;
        update();
    }
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

QSize SettingsChip::sizeHint() const
{
    const qreal text = QFontMetricsF(font()).horizontalAdvance(m_label);
    const int labelWidth = std::max(minimumLabelWidth, int(std::ceil(text)));
    return {labelWidth + 2 * padding, chipHeight};
}

void SettingsChip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(rect());
    const QPainterPath capsule = LatTheme::capsule(r);

    const QColor clear(0, 0, 0, 0);
    const QColor resting = LatTheme::mix(clear, LatTheme::fillStrong, hoverProgress());
    const QColor fill = LatTheme::mix(resting, LatTheme::buttonBg, m_selectionProgress);
    if (fill.alpha() > 0)
        p.fillPath(capsule, fill);
    const QColor border = LatTheme::mix(LatTheme::line, clear, m_selectionProgress);
    if (border.alpha() > 0) {
        p.setPen(QPen(border, 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(LatTheme::capsule(r.adjusted(0.5, 0.5, -0.5, -0.5)));
    }

    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font());
    p.setPen(LatTheme::mix(LatTheme::ink, LatTheme::buttonInk, m_selectionProgress));
    p.drawText(r.adjusted(padding, 0, -padding, 0), Qt::AlignCenter | Qt::TextSingleLine, m_label);

    if (showsFocusRing()) {
        p.setPen(QPen(palette().color(QPalette::Active, QPalette::Highlight), LatTheme::focusRingWidth));
        p.setBrush(Qt::NoBrush);
        const qreal inset = LatTheme::focusRingWidth / 2;
        p.drawPath(LatTheme::capsule(r.adjusted(inset, inset, -inset, -inset)));
    }
}

// Pop-up

SettingsPopUpButton::SettingsPopUpButton(QWidget* parent) : QComboBox(parent)
{
    installAccessibleFactory();
    // The list reads an item by its accessible text where it has one (Qt::AccessibleTextRole):
    // every item whose label holds key glyphs gets its words there, as it comes or changes.
    auto speakRows = [this](int first, int last) {
        for (int row = first; row <= last; ++row) {
            const QModelIndex index = model()->index(row, modelColumn(), rootModelIndex());
            const QString label = index.data(Qt::DisplayRole).toString();
            const QString spoken = spokenText(label);
            const QVariant wanted = spoken == label ? QVariant() : QVariant(spoken);
            if (index.data(Qt::AccessibleTextRole) != wanted)
                model()->setData(index, wanted, Qt::AccessibleTextRole);
        }
    };
    connect(model(), &QAbstractItemModel::rowsInserted, this,
            [speakRows](const QModelIndex&, int first, int last) { speakRows(first, last); });
    connect(model(), &QAbstractItemModel::dataChanged, this,
            [speakRows](const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
                if (roles.isEmpty() || roles.contains(Qt::DisplayRole))
                    speakRows(topLeft.row(), bottomRight.row());
            });
    // A new choice made while the box has the focus (the arrow keys choose without opening
    // the menu) is read again: the value's change event reaches a reader without its text.
    connect(this, &QComboBox::currentIndexChanged, this, [this] { latAccessibleRefocus(this); });
}

QString SettingsPopUpButton::spokenText(const QString& label)
{
    const QSet<QString>& glyphs = LatComboKeycap::symbols();
    const QStringList words = label.split(u' ', Qt::SkipEmptyParts);
    QStringList spoken;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QStringList graphemes = latGraphemes(words[i]);
        const bool allGlyphs
            = std::all_of(graphemes.cbegin(), graphemes.cend(), [&](const QString& g) { return glyphs.contains(g); });
        if (!allGlyphs) {
            spoken << words[i];
            continue;
        }
        // "⌥ Option": the glyphs stand beside their own words, which say it already.
        const QString said = KeyCombo::spokenText(words[i], false, {});
        QStringList rest = words;
        rest.removeAt(i);
        const QString others = rest.join(u' ');
        const QStringList saidWords = said.split(u' ');
        const bool repeated = std::all_of(saidWords.cbegin(), saidWords.cend(),
                                          [&](const QString& w) { return others.contains(w, Qt::CaseInsensitive); });
        if (!repeated)
            spoken << said;
    }
    return spoken.join(u' ');
}

// Pill

SettingsPillButton::SettingsPillButton(SettingsPillButtonStyle::Kind kind, const QString& text, QWidget* parent)
    : LatPillButton(SettingsPillButtonStyle(kind), text, parent)
{}

// Width labels

const QList<double>& WidthLabel::all()
{
    static const QList<double> widths{0.25, 0.33, 0.5, 0.66, 0.75, 0.9, 1.0};
    return widths;
}

QString WidthLabel::label(double fraction)
{
    struct Bound
    {
        double below;
        const char16_t* label;
    };
    static constexpr Bound bounds[] = {
        {0.29, u"¼"}, {0.42, u"⅓"}, {0.58, u"½"}, {0.7, u"⅔"}, {0.82, u"¾"}, {0.95, u"90%"},
    };
    if (!std::isnan(fraction))
        for (const Bound& bound : bounds)
            if (fraction < bound.below)
                return QString::fromUtf16(bound.label);
    return QStringLiteral("Full");
}
