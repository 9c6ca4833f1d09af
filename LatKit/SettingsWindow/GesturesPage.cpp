#include "SettingsWindow/GesturesPage.h"

#include "Core/Design/LatTheme.h"
#include "Kit/LatAccessibleAnnouncement.h"
#include "Kit/LatPickerBinding.h"
#include "Kit/LatSegmentedPicker.h"
#include "Kit/LatSymbolView.h"
#include "SettingsWindow/SettingsGroup.h"
#include "SettingsWindow/SettingsPopUpButton.h"
#include "SettingsWindow/SettingsRevealSlot.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The finger counts the picker offers, in segment order.
constexpr qint64 fingerChoices[] = {3, 4};

// The segment showing what the engine is given: three for any count below four, else four
// (a hand-edited five or more is closest to four and, like four, doesn't collide with the
// desktop's three-finger gesture).
int fingersIndex(const LatSettings& s) { return s.engineSwipeFingers() == 3 ? 0 : 1; }

// A horizontal box of widgets, vertically centred, `spacing` apart, without margins.
QWidget* hstack(const QList<QWidget*>& widgets, int spacing)
{
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* w : widgets)
        layout->addWidget(w, 0, Qt::AlignVCenter);
    return box;
}

} // namespace

QList<GesturesPage::ModifierOption> GesturesPage::modifierOptions(const QString& stored)
{
    QList<ModifierOption> options{
        {QStringLiteral("alt"), QStringLiteral("\u2325 Option"), QStringLiteral("Option")},
        {QStringLiteral("cmd"), QStringLiteral("\u2318 Command"), QStringLiteral("Command")},
        {QStringLiteral("ctrl"), QStringLiteral("\u2303 Control"), QStringLiteral("Control")},
        {QStringLiteral("ctrl + alt"), QStringLiteral("\u2303\u2325 Control-Option"), QStringLiteral("Control Option")},
        {QStringLiteral("cmd + alt"), QStringLiteral("\u2318\u2325 Command-Option"), QStringLiteral("Command Option")},
        {QStringLiteral("rcmd"), QStringLiteral("Right \u2318 Command"), QStringLiteral("Right Command")},
    };
    const bool known
        = std::any_of(options.cbegin(), options.cend(), [&](const ModifierOption& o) { return o.value == stored; });
    if (!known)
        options.append({stored, stored, stored});
    return options;
}

double GesturesPage::displayedSensitivity(double stored)
{
    return double(SensitivitySlider::stepFor(stored)) / SensitivitySlider::stepsPerUnit;
}

QString GesturesPage::sensitivityText(double stored)
{
    // Not the locale's decimal sign: the label is a number as the engine reads it.
    return QString::asprintf("%.2f", displayedSensitivity(stored)) + QChar(0x00D7);
}

GesturesPage::GesturesPage(QWidget* parent) : SettingsPage(SettingsSection::gestures, Scrolls::yes, parent)
{
    LatSettingsStore& store = LatSettingsStore::shared();

    // Trackpad.
    auto* trackpad = new SettingsGroup(tr("Trackpad"));
    m_swipeRow = new SettingsToggleRow(tr("Swipe to slide the row"), tr("Move along the row with a sideways swipe"),
                                       QStringLiteral("hand.draw"));
    m_swipeRow->bind(store.binding(&LatSettings::swipeEnabled));

    m_fingers = new LatSegmentedPicker({tr("3 fingers"), tr("4 fingers")});
    m_fingers->setAccessibleName(tr("Fingers"));
    auto* fingersRow = new SettingsRow(tr("Fingers"), tr("How many fingers a swipe needs to slide the row"),
                                       QStringLiteral("hand.raised.fingers.spread"), {}, m_fingers);
    m_warning = new SpacesConflictWarning;
    // The warning comes down from above into its place below the finger row, with 10 below it.
    m_warningSlot = new SettingsRevealSlot(m_warning, SettingsRevealSlot::Reveal::slideDown, 10);

    QStringList directions;
    for (const LatSettings::SwipeDirection d : LatSettings::SwipeDirection::allCases())
        directions << d.rawValue();
    m_direction = new LatSegmentedPicker(directions);
    m_direction->setAccessibleName(tr("Direction"));
    auto* directionRow = new SettingsRow(tr("Direction"), tr("Natural slides the row the way you swipe"),
                                         QStringLiteral("arrow.left.arrow.right"), {}, m_direction);

    m_slider = new SensitivitySlider;
    m_slider->setAccessibleName(tr("Sensitivity"));
    m_slider->setMaximumWidth(m_slider->sizeHint().width());
    m_sensitivityLabel = new LatLabel({}, LatTheme::mono(12, QFont::Medium), LatTheme::ink);
    m_sensitivityLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_sensitivityLabel->setFixedWidth(44);
    auto* tortoise = new LatSymbolView(QStringLiteral("tortoise"), 11, QFont::Normal, LatTheme::muted);
    auto* hare = new LatSymbolView(QStringLiteral("hare"), 11, QFont::Normal, LatTheme::muted);
    auto* sensitivityControls = hstack({tortoise, m_slider, hare, m_sensitivityLabel}, 10);
    auto* sensitivityRow = new SettingsRow(tr("Sensitivity"), tr("How far the row moves for each swipe"),
                                           QStringLiteral("speedometer"), {}, sensitivityControls);

    m_block = new QWidget;
    auto* blockLayout = new QVBoxLayout(m_block);
    blockLayout->setContentsMargins(0, 0, 0, 0);
    blockLayout->setSpacing(0);
    blockLayout->addWidget(fingersRow);
    blockLayout->addWidget(m_warningSlot);
    blockLayout->addWidget(directionRow);
    blockLayout->addWidget(sensitivityRow);
    trackpad->addRows({m_swipeRow, m_block});
    addContent(trackpad);

    // Mouse.
    auto* mouse = new SettingsGroup(tr("Mouse"), tr("Hold this key and turn the scroll wheel to slide the row."));
    m_modifier = new SettingsPopUpButton;
    m_modifier->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // A long text from a hand-edited file must not push the row's texts out of the card.
    m_modifier->setMaximumWidth(220);
    // Named by its row; the chosen modifier is its value.
    m_modifier->setAccessibleName(tr("Scroll wheel modifier"));
    m_modifier->setAccessibleDescription(tr("Without it, the scroll wheel scrolls as usual"));
    mouse->addWidget(new SettingsRow(tr("Scroll wheel modifier"), tr("Without it, the scroll wheel scrolls as usual"),
                                     QStringLiteral("computermouse"), {}, m_modifier));
    addContent(mouse);

    // What the user does writes one field; refreshing below never does.
    connect(m_fingers, &LatSegmentedPicker::currentIndexChanged, this, [](int index) {
        const qint64 fingers = fingerChoices[std::clamp(index, 0, 1)];
        LatSettingsStore::shared().update([&](LatSettings& s) { s.swipeFingers = fingers; });
    });
    // A click on the segment already shown stores it when the file holds a count shown as
    // that segment (two, five …): what the user picked is what the engine then gets.
    class SameSegmentClick : public QObject
    {
    public:
        using QObject::QObject;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            auto* picker = static_cast<LatSegmentedPicker*>(watched);
            if (event->type() != QEvent::MouseButtonPress || !picker->isEnabled())
                return false;
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const int current = picker->currentIndex();
            if (mouse->button() != Qt::LeftButton
                || !picker->segmentRect(current).contains(mouse->position().toPoint()))
                return false;
            const qint64 fingers = fingerChoices[std::clamp(current, 0, 1)];
            LatSettingsStore::shared().update([&](LatSettings& s) { s.swipeFingers = fingers; });
            return false;
        }
    };
    m_fingers->installEventFilter(new SameSegmentClick(m_fingers));

    latBindPicker(m_direction, LatSettings::SwipeDirection::allCases(), store.binding(&LatSettings::swipeDirection));
    connect(m_slider, &QSlider::valueChanged, this, [this] {
        const double sensitivity = m_slider->sensitivity();
        LatSettingsStore::shared().update([&](LatSettings& s) { s.swipeSensitivity = sensitivity; });
    });
    connect(m_modifier, &QComboBox::activated, this, [this](int index) {
        if (index < 0 || index >= m_shownOptions.size())
            return;
        const QString value = m_shownOptions[index].value;
        // The pop-up itself has a screen reader read it again with its new value.
        LatSettingsStore::shared().update([&](LatSettings& s) { s.scrollModifier = value; });
    });

    m_blockFade = new SettingsDisabledFade(m_block);
    connect(&store, &LatSettingsStore::settingsChanged, this, &GesturesPage::refresh);
    refresh();
}

qreal GesturesPage::warningProgress() const { return m_warningSlot->progress(); }

qreal GesturesPage::blockOpacity() const { return m_blockFade->opacity(); }

void GesturesPage::refresh()
{
    const LatSettings& s = LatSettingsStore::shared().settings();
    // Moves only while the page is on screen; a page being built starts in place.
    const bool animated = isVisible();

    dimBlock(!s.swipeEnabled, animated);
    {
        const QSignalBlocker blocker(m_fingers);
        m_fingers->setCurrentIndex(fingersIndex(s));
    }
    showWarning(s.engineSwipeFingers() == 3, animated);
    {
        // The knob shows the clamped value; the file keeps what it holds until the user moves it.
        const QSignalBlocker blocker(m_slider);
        m_slider->setSensitivity(s.swipeSensitivity);
    }
    m_sensitivityLabel->setText(sensitivityText(s.swipeSensitivity));

    const QList<ModifierOption> options = modifierOptions(s.scrollModifier);
    const QSignalBlocker blocker(m_modifier);
    if (options != m_shownOptions) {
        m_shownOptions = options;
        m_modifier->clear();
        for (const ModifierOption& o : options) {
            m_modifier->addItem(o.label);
            // The value and the list read the words; the glyphs stay on screen.
            m_modifier->setItemData(m_modifier->count() - 1, o.spoken, Qt::AccessibleTextRole);
        }
    }
    const auto found = std::find_if(options.cbegin(), options.cend(),
                                    [&](const ModifierOption& o) { return o.value == s.scrollModifier; });
    m_modifier->setCurrentIndex(int(found - options.cbegin()));
}

void GesturesPage::showWarning(bool shown, bool animated)
{
    if (shown == m_warningWanted)
        return;
    m_warningWanted = shown;
    // Inside a dimmed block the warning's own fade would stack a second opacity pass on the
    // block's; it is put in place at once there.
    m_warningSlot->setShown(shown, animated && !m_blockFade->dimmed());
    // A warning that comes while the page is on screen is said: the focus is on the finger
    // picker, and a line appearing below it isn't read by itself.
    if (shown && animated)
        latAccessibleAnnounce(this, spokenWarning());
}

QString GesturesPage::spokenWarning() const
{
    return m_warning->accessibleName() + QStringLiteral(". ") + m_warning->accessibleDescription();
}

void GesturesPage::dimBlock(bool dimmed, bool animated)
{
    if (dimmed == m_blockFade->dimmed())
        return;
    // The block's fade and the warning's can't both draw; the warning lands first.
    m_warningSlot->finish();
    m_blockFade->setDimmed(dimmed, animated);
}

QWidget* latGesturesPage() { return new GesturesPage; }
