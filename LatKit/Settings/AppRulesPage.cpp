/*
 * Builds the settings page of per-application window rules. The page reads the rules from the
 * shared settings store and keeps one AppRuleRow per bundle identifier. Each row reads and writes
 * through bindings that look up the first rule with its identifier on every call, so no row holds
 * a pointer into the list. Adding and removing go through the store, whose change signal drives
 * refresh, and the card's layout is rebuilt only when the rows or their order change. Accessible
 * classes, registered by class name, give the custom controls roles, names and menu actions.
 */
#include "Settings/AppRulesPage.h"

#include "Base/LatRegularFile.h"
#include "Core/Design/LatAppearance.h"
#include "Core/Design/LatTheme.h"
#include "Kit/LatAccessibility.h"
#include "Kit/LatMenuTitle.h"
#include "Kit/LatSymbols.h"
#include "Platform/RunningApplications.h"
#include "Settings/SettingsComponents.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QCollator>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHoverEvent>
#include <QIconEngine>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {

// Lets a widget that has just appeared fade in with the ease motion (at once under reduce
// motion); the effect goes when it lands, so the widget never paints through it for longer.
void fadeIn(QWidget* widget)
{
    // Once set, the effect belongs to the widget. Starting at opacity 0 keeps the widget from
    // showing fully opaque for a frame before the animation's first value arrives.
    auto* effect = new QGraphicsOpacityEffect(widget);
    effect->setOpacity(0);
    widget->setGraphicsEffect(effect);
    // Parented to the effect, so removing or replacing the effect also deletes the animation;
    // nothing else owns it.
    auto* animation = new QVariantAnimation(effect);
    LatTheme::ease().applyTo(*animation, LatMotion::ReduceMotion::honour);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    QObject::connect(animation, &QVariantAnimation::valueChanged, effect,
                     [effect](const QVariant& v) { effect->setOpacity(v.toReal()); });
    // Queued: removing the effect deletes the animation, which is still sending the signal.
    QObject::connect(
        animation, &QVariantAnimation::finished, widget,
        [widget, effect] {
            // Another fadeIn may have put a newer effect on the widget in the meantime; only this
            // call's own effect is removed, so a later fade is not cut short.
            if (widget->graphicsEffect() == effect)
                widget->setGraphicsEffect(nullptr);
        },
        Qt::QueuedConnection);
    animation->start();
}

// The application's icon, drawn to fill its square.
class AppRuleIconView : public QWidget
{
    Q_OBJECT
public:
    explicit AppRuleIconView(const QIcon& icon, QWidget* parent = nullptr) : QWidget(parent), m_icon(icon)
    {
        setFixedSize(AppRuleRow::iconSide, AppRuleRow::iconSide);
        // Repaints when the appearance changes, so an icon drawn by GenericAppIconEngine, whose
        // colour is resolved at paint time, follows the new appearance.
        connect(&LatAppearance::shared(), &LatAppearance::changed, this, qOverload<>(&QWidget::update));
    }
    void setIcon(const QIcon& icon)
    {
        m_icon = icon;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // The icon is scaled to the whole square; smooth transforms keep a pixmap of another size
        // from looking blocky.
        m_icon.paint(&p, rect());
    }

private:
    QIcon m_icon;
};

// One line of text that, given less room than it needs, keeps its start and end and puts "…"
// in the middle.
class AppRuleIdText : public QWidget
{
    Q_OBJECT
public:
    AppRuleIdText(const QString& text, QWidget* parent = nullptr) : QWidget(parent), m_text(text)
    {
        setFont(LatTheme::mono(10.5, QFont::Normal));
        // Ignored horizontally: the layout may give it any width, even less than the text needs,
        // and shownText elides to fit that width.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        connect(&LatAppearance::shared(), &LatAppearance::changed, this, qOverload<>(&QWidget::update));
    }
    QString text() const { return m_text; }
    void setText(const QString& text)
    {
        // Equal text changes nothing, so the geometry is not invalidated.
        if (text == m_text)
            return;
        m_text = text;
        updateGeometry();
        update();
    }
    // What is on screen at the current width.
    QString shownText() const
    {
        // ElideMiddle keeps both ends of the identifier and puts the ellipsis between them.
        return QFontMetricsF(font()).elidedText(m_text, Qt::ElideMiddle, width(), Qt::TextSingleLine);
    }
    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(font());
        // The full, unelided width, rounded up, so a row with room to spare shows the whole
        // identifier.
        return {int(std::ceil(metrics.horizontalAdvance(m_text))), int(std::ceil(metrics.height()))};
    }
    // A minimum width of zero lets the row squeeze the identifier to nothing instead of pushing
    // the picker and remove button out; the height stays one line.
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(font());
        p.setPen(LatTheme::muted.resolve());
        p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shownText());
    }

private:
    QString m_text;
};

// The generic application icon when the icon theme has none: the dashed app square in `muted`,
// resolved when drawn so that it follows the appearance.
class GenericAppIconEngine : public QIconEngine
{
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override
    {
        // The point size passed is the shorter side divided by boxSide(1). For example, a 32 × 24
        // rect draws at 24 / boxSide(1), so the symbol fits the square that both sides allow.
        const qreal side = std::min(rect.width(), rect.height());
        LatSymbols::paint(*painter, rect, QStringLiteral("app.dashed"), side / LatSymbols::boxSide(1), QFont::Light,
                          LatTheme::muted);
    }
    // The base class leaves the pixmap's pixels as they come: start from a clear one.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }
    // The engine holds no state, so a fresh one is a full copy.
    QIconEngine* clone() const override { return new GenericAppIconEngine; }
    QString key() const override { return QStringLiteral("GenericAppIconEngine"); }
};

// An icon from an image file's bytes: SVG drawn by its renderer, anything else decoded.
QIcon iconFromImageBytes(const QByteArray& bytes, const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    // The path's suffix, lowercased, chooses the SVG route; the bytes themselves are not sniffed.
    if (suffix == QLatin1String("svg") || suffix == QLatin1String("svgz")) {
        QSvgRenderer renderer(bytes);
        if (!renderer.isValid())
            return {};
        QIcon icon;
        // Rendered at four fixed sizes so that QIcon can pick the closest pixmap for a requested
        // size instead of stretching a single one.
        for (const int side : {16, 32, 64, 128}) {
            QPixmap pixmap(side, side);
            pixmap.fill(Qt::transparent);
            QPainter p(&pixmap);
            renderer.render(&p, QRectF(0, 0, side, side));
            // The painter has to finish before the pixmap is copied into the icon.
            p.end();
            icon.addPixmap(pixmap);
        }
        return icon;
    }
    const QImage image = QImage::fromData(bytes);
    // Bytes that don't decode give a null icon, which AppIcons::icon replaces with the generic
    // one.
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

// Shown to assistive technology as a menu button. Its show-menu and press actions click the
// button, which opens the menu, and they do this only while the button is enabled.
class AddMenuAccessible : public QAccessibleWidget
{
public:
    explicit AddMenuAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::ButtonMenu) {}
    QStringList actionNames() const override
    {
        return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override
    {
        if (action == showMenuAction() || action == pressAction()) {
            if (widget()->isEnabled())
                static_cast<AddAppRuleMenu*>(widget())->click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }
};

// Static text named by the full identifier rather than the elided text on screen, so a screen
// reader reads it whole.
class IdTextAccessible : public QAccessibleWidget
{
public:
    explicit IdTextAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<AppRuleIdText*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

// The icon stands beside the name: a screen reader skips it.
class IconAccessible : public QAccessibleWidget
{
public:
    explicit IconAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Graphic) {}
    // Keeps the base state and only adds invisible, so the icon drops out of what is read.
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.invisible = true;
        return s;
    }
};

// A pop-up picker: named by its row (on Linux Qt's own interface gives the current item as
// the name and expects a label relation), its value the current item.
class PickerAccessible : public QAccessibleWidget
{
public:
    explicit PickerAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::ComboBox) {}
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return picker()->currentText();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        // Expanded while the popup's view is visible; collapsed is kept as its exact opposite.
        s.expanded = picker()->view() && picker()->view()->isVisible();
        s.collapsed = !s.expanded;
        return s;
    }
    QStringList actionNames() const override
    {
        return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override
    {
        if (action == showMenuAction() || action == pressAction()) {
            if (picker()->isEnabled())
                picker()->showPopup();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    QComboBox* picker() const { return static_cast<QComboBox*>(widget()); }
};

void installAccessibleFactory()
{
    // A function-local static, so the registration happens once, on first use. Each constructor
    // below calls this function, so whichever widget is built first installs it. The keys are the
    // class names of the widgets.
    static const LatAccessibleRegistration registration{
        {"AddAppRuleMenu", latAccessible<AddMenuAccessible>},
        {"AppRulePicker", latAccessible<PickerAccessible>},
        {"AppRuleIdText", latAccessible<IdTextAccessible>},
        {"AppRuleIconView", latAccessible<IconAccessible>},
    };
}

// Returns the first rule with this identifier, or null. Later duplicates are never returned, and
// the pointer holds only until the rule list changes.
AppRule* firstRule(LatSettings& settings, const QString& bundleId)
{
    for (AppRule& rule : settings.appRules) {
        if (rule.bundleId == bundleId)
            return &rule;
    }
    return nullptr;
}

const AppRule* firstRule(const LatSettings& settings, const QString& bundleId)
{
    // The const overload reuses the mutable search and hands the result back as const, so nothing
    // is written through it.
    return firstRule(const_cast<LatSettings&>(settings), bundleId);
}

// This application's own bundle identifiers: the desktop file it was started as, and the
// identifier under which the listing shows this very process.
QSet<QString> ownBundleIds(const QList<LatRunningApplication>& apps)
{
    QSet<QString> ids;
    QString desktop = QGuiApplication::desktopFileName();
    if (desktop.endsWith(QLatin1String(".desktop")))
        desktop.chop(int(sizeof(".desktop") - 1));
    if (!desktop.isEmpty())
        ids.insert(desktop);
    // The running-applications listing may name this process differently from its desktop file;
    // matching on the process id adds that identifier too.
    const qint64 self = QCoreApplication::applicationPid();
    for (const LatRunningApplication& app : apps) {
        if (app.processIdentifier == self && !app.bundleIdentifier.isEmpty())
            ids.insert(app.bundleIdentifier);
    }
    return ids;
}

} // namespace

// MARK: - Choices

QString RuleChoice::label() const
{
    switch (m_value) {
    case float_: return QStringLiteral("Float");
    case half: return QStringLiteral("Width ½");
    case twoThirds: return QStringLiteral("Width ⅔");
    case full: return QStringLiteral("Full width");
    }
    return {};
}

RuleAction RuleChoice::action() const
{
    switch (m_value) {
    case float_: return RuleAction::float_();
    case half: return RuleAction::width(0.5);
    // Two-thirds is stored as 0.66, which from() reads back as twoThirds, since 0.58 ≤ 0.66 < 0.9.
    case twoThirds: return RuleAction::width(0.66);
    case full: return RuleAction::width(1.0);
    }
    // Reached only for a value outside the enum's cases, which then becomes Float.
    return RuleAction::float_();
}

RuleChoice RuleChoice::from(const RuleAction& action)
{
    if (action.isFloat())
        return float_;
    // A width rule without a value counts as full. The cut-offs lie between the stored widths
    // (0.58 between 0.5 and 0.66, 0.9 between 0.66 and 1.0), so a hand-edited 0.7 reads as
    // twoThirds and 0.95 as full.
    const double w = action.widthValue().value_or(1.0);
    if (w < 0.58)
        return half;
    if (w < 0.9)
        return twoThirds;
    return full;
}

// MARK: - Icons

QIcon AppIcons::genericApplicationIcon()
{
    // The theme's executable icon is preferred; the drawn dashed square is used only when the
    // theme has none.
    const QIcon themed = QIcon::fromTheme(QStringLiteral("application-x-executable"));
    return themed.isNull() ? QIcon(new GenericAppIconEngine) : themed;
}

QIcon AppIcons::icon(const QString& bundleId)
{
    // An empty identifier asks the service nothing and ends with the generic icon.
    const QString value
        = bundleId.isEmpty() ? QString() : LatRunningApplicationsService::shared().iconName(bundleId).trimmed();
    QIcon found;
    // An absolute path is read as a regular file of at most fileLimit bytes; a file that can't be
    // read or decoded leaves found null.
    if (value.startsWith(u'/')) {
        if (const auto file = LatRegularFile::read(value, fileLimit))
            found = iconFromImageBytes(file->bytes, value);
    } else if (!value.isEmpty() && !value.contains(u'/')) {
        // A name is looked up in the icon theme; a relative path names nothing dependable.
        found = QIcon::fromTheme(value);
    }
    // Every path that finds nothing, including a relative path, ends with the generic icon, so a
    // row never shows an empty square.
    return found.isNull() ? genericApplicationIcon() : found;
}

// MARK: - Picker

AppRulePicker::AppRulePicker(const QStringList& items, QWidget* parent) : QComboBox(parent)
{
    // Called before any picker can be shown, so the accessible class is in place when Qt first
    // asks for one.
    installAccessibleFactory();
    setFont(LatTheme::systemFont(13, QFont::Normal));
    addItems(items);
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Strong focus means a click or Tab is needed before the wheel changes the choice (see
    // wheelEvent).
    setFocusPolicy(Qt::StrongFocus);
}

void AppRulePicker::wheelEvent(QWheelEvent* event)
{
    // Without focus, the wheel event is ignored so it passes on to the scrolling page instead of
    // changing a choice that merely sits under the pointer.
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}

// MARK: - Remove button

AppRuleRemoveButton::AppRuleRemoveButton(QWidget* parent) : LatHoverButton(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setToolTip(tr("Remove rule"));
}

void AppRuleRemoveButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(rect());
    const QColor clear(0, 0, 0, 0);
    // The fill fades in with hover: mixed from fully clear to fillStrong by hoverProgress, from 0
    // to 1. At 0 its alpha is 0 and the fill is skipped.
    const QColor fill = LatTheme::mix(clear, LatTheme::fillStrong, hoverProgress());
    if (fill.alpha() > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawEllipse(r);
    }
    p.setPen(QPen(LatTheme::line.resolve(), 1));
    p.setBrush(Qt::NoBrush);
    // The half-pixel inset puts the one-pixel outline on pixel centres, so it stays crisp and
    // inside the widget.
    p.drawEllipse(r.adjusted(0.5, 0.5, -0.5, -0.5));
    LatSymbols::paint(p, r, QStringLiteral("xmark"), 10, QFont::DemiBold,
                      LatTheme::mix(LatTheme::muted, LatTheme::accent, hoverProgress()));
    if (showsFocusRing()) {
        p.setPen(QPen(palette().color(QPalette::Active, QPalette::Highlight), LatTheme::focusRingWidth));
        const qreal inset = LatTheme::focusRingWidth / 2;
        p.drawEllipse(r.adjusted(inset, inset, -inset, -inset));
    }
}

bool AppRuleRemoveButton::hitButton(const QPoint& pos) const
{
    QPainterPath circle;
    circle.addEllipse(QRectF(rect()));
    // Only presses inside the circle count, not in the corners of the square. The half-pixel shift
    // tests the pixel's centre rather than its top-left corner.
    return circle.contains(QPointF(pos) + QPointF(0.5, 0.5));
}

// MARK: - Row

const QList<std::optional<double>>& AppRuleRow::heightOptions()
{
    // nullopt is the "Even" choice. The list's order is the height picker's item order, so an
    // index from the picker maps straight back into this list.
    static const QList<std::optional<double>> options = {std::nullopt, 0.25, 0.33, 0.5, 0.66, 0.75};
    return options;
}

QString AppRuleRow::heightLabel(std::optional<double> height)
{
    if (!height)
        return tr("Even");
    const double h = *height;
    // The cut-offs lie between neighbouring options, so any stored value reads as the option about
    // nearest to it; for example, 0.3 reads as ⅓, 0.6 as ⅔ and 0.9 as ¾.
    if (h < 0.29)
        return QStringLiteral("¼");
    if (h < 0.42)
        return QStringLiteral("⅓");
    if (h < 0.58)
        return QStringLiteral("½");
    if (h < 0.7)
        return QStringLiteral("⅔");
    return QStringLiteral("¾");
}

AppRuleRow::AppRuleRow(const AppRule& rule, LatSettingsBinding<RuleChoice> action, LatSettingsBinding<bool> stack,
                       LatSettingsBinding<std::optional<double>> height, std::function<void()> onDelete,
                       QWidget* parent)
    : QWidget(parent)
    , m_rule(rule)
    , m_action(std::move(action))
    , m_stack(std::move(stack))
    , m_height(std::move(height))
    , m_onDelete(std::move(onDelete))
{
    installAccessibleFactory();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* main = new QHBoxLayout;
    main->setContentsMargins(0, 10, 0, 10);
    main->setSpacing(12);
    m_icon = new AppRuleIconView(AppIcons::icon(rule.bundleId), this);
    main->addWidget(m_icon, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    texts->addStretch(1);
    m_name = new LatText(rule.appName, LatTheme::sans(13, QFont::Medium), LatTheme::ink, this);
    m_bundleId = new AppRuleIdText(rule.bundleId, this);
    texts->addWidget(m_name);
    texts->addWidget(m_bundleId);
    texts->addStretch(1);
    main->addLayout(texts, 1);
    // At least 12 before the picker besides the spacing on both sides (a spacer gets none).
    main->addItem(new QSpacerItem(12, 0, QSizePolicy::Minimum, QSizePolicy::Minimum));

    QStringList choices;
    // Items follow allCases. activated maps an index back through allCases, while refresh sets the
    // index from int(choice), so both rely on allCases listing the choices in the order of their
    // values.
    for (const RuleChoice choice : RuleChoice::allCases())
        choices << choice.label();
    m_widthPicker = new AppRulePicker(choices, this);
    main->addWidget(m_widthPicker, 0, Qt::AlignVCenter);
    m_remove = new AppRuleRemoveButton(this);
    main->addWidget(m_remove, 0, Qt::AlignVCenter);
    outer->addLayout(main);

    m_stackRow = new SettingsToggleRow(
        tr("Keep this app's windows in one column"),
        tr("A new window joins the column of the last one you used, below it, instead of opening its own column."), {},
        {}, this);
    // Indented under the name, and 6 closer to its neighbours than a row of its own.
    m_stackRow->layout()->setContentsMargins(detailIndent, SettingsRow::verticalPadding - 6, 0,
                                             SettingsRow::verticalPadding - 6);
    // The toggle reads and writes the stack setting through the binding, so the row itself keeps
    // no copy of it.
    m_stackRow->bind(m_stack);
    outer->addWidget(m_stackRow);

    QStringList heights;
    for (const auto& option : heightOptions())
        heights << heightLabel(option);
    m_heightPicker = new AppRulePicker(heights);
    // Named explicitly, since Qt's interface on Linux would otherwise give the current item as the
    // picker's name.
    m_heightPicker->setAccessibleName(tr("Height"));
    m_heightRow = new SettingsRow(tr("Height"), tr("How much of the screen height each window takes in the stack"), {},
                                  {}, m_heightPicker, this);
    m_heightRow->layout()->setContentsMargins(detailIndent, SettingsRow::verticalPadding - 6, 0,
                                              SettingsRow::verticalPadding);
    outer->addWidget(m_heightRow);

    connect(m_widthPicker, &QComboBox::activated, this,
            [this](int index) { m_action.set(RuleChoice::allCases().value(index)); });
    connect(m_heightPicker, &QComboBox::activated, this, [this](int index) {
        // The index is checked before it is used, so an out-of-range one writes nothing.
        if (index >= 0 && index < heightOptions().size())
            m_height.set(heightOptions()[index]);
    });
    connect(m_remove, &QAbstractButton::clicked, this, [this] {
        if (m_onDelete)
            m_onDelete();
    });

    // setRule fills the texts and accessible names, then refresh shows the stored values and the
    // detail rows. The row isn't visible yet, so nothing fades in.
    setRule(rule);
    refresh();
}

void AppRuleRow::setRule(const AppRule& rule)
{
    m_rule = rule;
    m_name->setText(rule.appName);
    // m_bundleId always holds the AppRuleIdText created in the constructor, so the cast holds.
    static_cast<AppRuleIdText*>(m_bundleId)->setText(rule.bundleId);
    m_widthPicker->setAccessibleName(tr("Width for %1").arg(rule.appName));
    m_remove->setAccessibleName(tr("Remove rule for %1").arg(rule.appName));
}

void AppRuleRow::refresh()
{
    // Showing the stored values is no user action: the pickers emit `activated` only for the
    // user, and the switch row blocks its own signals.
    const RuleChoice choice = m_action.get();
    m_widthPicker->setCurrentIndex(int(choice));
    const std::optional<double> height = m_height.get();
    // indexOf compares the optionals exactly, so a value that isn't in the list, such as 0.3,
    // falls through to the label search: heightLabel(0.3) is "⅓", found at index 2.
    qsizetype heightIndex = heightOptions().indexOf(height);
    if (heightIndex < 0) {
        // A hand-edited height shows as the option whose label it reads as.
        const QString label = heightLabel(height);
        // findText gives -1 when no item matches; the max turns that into index 0, "Even".
        heightIndex = std::max<qsizetype>(0, m_heightPicker->findText(label));
    }
    m_heightPicker->setCurrentIndex(int(heightIndex));

    // The column choice applies only to width rules, so Float hides both detail rows; the height
    // row shows only while stacking is also on.
    const bool showStack = choice != RuleChoice::float_;
    const bool showHeight = showStack && m_stack.get();
    // Before the row is on screen, detail rows only change visibility; fading in only once it is
    // shown keeps the page's first build still.
    const bool settled = isVisible();
    // isHidden equal to the wanted visibility means the row has to flip. A row already in the
    // right state is left alone, so it doesn't fade again on every refresh.
    if (m_stackRow->isHidden() == showStack) {
        m_stackRow->setVisible(showStack);
        if (showStack && settled)
            fadeIn(m_stackRow);
    }
    if (m_heightRow->isHidden() == showHeight) {
        m_heightRow->setVisible(showHeight);
        if (showHeight && settled)
            fadeIn(m_heightRow);
    }
}

// MARK: - Add menu

AddAppRuleMenu::AddAppRuleMenu(std::function<void(const AppRule&)> onAdd, QWidget* parent)
    : LatHoverButton(parent), m_onAdd(std::move(onAdd))
{
    installAccessibleFactory();
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFont(LatTheme::sans(12, QFont::Medium));
    // The face's text stays out of QAbstractButton's text, which would read "&" as a mnemonic.
    setAccessibleName(tr("Add App"));
    // Mouse, keyboard and accessible actions all end in a click, so the menu opens through this
    // one connection.
    connect(this, &QAbstractButton::clicked, this, &AddAppRuleMenu::openMenu);
}

QList<AddAppRuleMenu::Candidate> AddAppRuleMenu::candidates() const
{
    const QList<LatRunningApplication> apps = LatRunningApplicationsService::shared().runningApplications();
    const QSet<QString> own = ownBundleIds(apps);
    QSet<QString> taken;
    QList<Candidate> found;
    for (const LatRunningApplication& app : apps) {
        const QString& id = app.bundleIdentifier;
        // Skips apps that aren't regular, apps without an identifier, this app, apps that already
        // have a rule and further processes of an app already listed, so each identifier appears
        // at most once.
        if (!app.regular || id.isEmpty() || own.contains(id) || m_existing.contains(id) || taken.contains(id))
            continue;
        taken.insert(id);
        // An app without a localized name is listed by its identifier.
        found.append({id, app.localizedName.isEmpty() ? id : app.localizedName, AppIcons::icon(id)});
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // The collator compares names without regard to case; stable_sort keeps the listing's order
    // among names it finds equal.
    std::stable_sort(found.begin(), found.end(),
                     [&](const Candidate& a, const Candidate& b) { return collator.compare(a.name, b.name) < 0; });
    return found;
}

void AddAppRuleMenu::fillMenu()
{
    // Rebuilt on every open, so the list matches the apps running now and the rules stored now.
    m_menu->clear();
    const QList<Candidate> list = candidates();
    if (list.isEmpty()) {
        m_menu->addAction(tr("No other running apps"))->setEnabled(false);
        return;
    }
    for (const Candidate& candidate : list) {
        QAction* item = m_menu->addAction(candidate.icon, latPlainMenuTitle(candidate.name));
        // Each new rule starts as Float. It is copied into the slot, so it stays valid after this
        // loop ends.
        const AppRule rule(candidate.bundleId, candidate.name, RuleAction::float_());
        connect(item, &QAction::triggered, this, [this, rule] {
            if (m_onAdd)
                m_onAdd(rule);
        });
    }
}

void AddAppRuleMenu::openMenu()
{
    // Created once, on first open, and reused after that; fillMenu clears it each time.
    if (!m_menu) {
        m_menu = new QMenu(this);
        m_menu->setFont(LatTheme::systemFont(13, QFont::Normal));
    }
    fillMenu();
    // Opens under the button's bottom edge, 4 pixels below it.
    m_menu->popup(mapToGlobal(QPoint(0, height() + 4)));
}

QSize AddAppRuleMenu::sizeHint() const
{
    const QFontMetricsF metrics(font());
    const qreal text = metrics.horizontalAdvance(tr("Add App"));
    const qreal symbol = LatSymbols::boxSide(12);
    // Padding on both sides, plus the symbol, the gap and the label, rounded up; the height is
    // always faceHeight.
    return {int(std::ceil(2 * horizontalPadding + symbol + symbolSpacing + text)), faceHeight};
}

void AddAppRuleMenu::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(rect());
    const QColor clear(0, 0, 0, 0);
    const QColor fill = LatTheme::mix(clear, LatTheme::fillStrong, hoverProgress());
    if (fill.alpha() > 0)
        p.fillPath(LatTheme::capsule(r), fill);
    p.setPen(QPen(LatTheme::line.resolve(), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(LatTheme::capsule(r.adjusted(0.5, 0.5, -0.5, -0.5)));

    const qreal symbol = LatSymbols::boxSide(12);
    // The plus sits at the left padding, centred vertically.
    const QRectF symbolRect(horizontalPadding, (r.height() - symbol) / 2, symbol, symbol);
    LatSymbols::paint(p, symbolRect, QStringLiteral("plus"), 12, QFont::Medium, LatTheme::ink);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font());
    p.setPen(LatTheme::ink.resolve());
    // The label fills the space from just after the symbol and its gap up to the right padding.
    p.drawText(r.adjusted(symbolRect.right() + symbolSpacing, 0, -horizontalPadding, 0),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, tr("Add App"));

    if (showsFocusRing()) {
        p.setPen(QPen(palette().color(QPalette::Active, QPalette::Highlight), LatTheme::focusRingWidth));
        const qreal inset = LatTheme::focusRingWidth / 2;
        p.drawPath(LatTheme::capsule(r.adjusted(inset, inset, -inset, -inset)));
    }
}

void AddAppRuleMenu::keyPressEvent(QKeyEvent* event)
{
    // Down without modifiers also opens the menu, as on a pop-up button; every other key goes to
    // the base class.
    if (isActivationKey(event) || (event->key() == Qt::Key_Down && event->modifiers() == Qt::NoModifier)) {
        click();
        event->accept();
        return;
    }
    LatHoverButton::keyPressEvent(event);
}

bool AddAppRuleMenu::hitButton(const QPoint& pos) const
{
    // Only presses inside the capsule count, tested at the pixel's centre as in the remove button.
    return LatTheme::capsule(QRectF(rect())).contains(QPointF(pos) + QPointF(0.5, 0.5));
}

// MARK: - Page

AppRulesSettingsView::AppRulesSettingsView(QWidget* parent)
    : SettingsPage(SettingsSection::appRules, Scrolls::yes, parent), m_store(LatSettingsStore::shared())
{
    auto* intro = new QWidget;
    auto* introLayout = new QHBoxLayout(intro);
    introLayout->setContentsMargins(0, 0, 0, 0);
    introLayout->setSpacing(8);
    m_intro = new LatText(
        tr("New windows of these apps open floating or at a fixed width, or stack together in one column."),
        LatTheme::sans(12.5, QFont::Normal), LatTheme::muted);
    introLayout->addWidget(m_intro, 1, Qt::AlignVCenter);
    // The new rule goes into the store; the row appears through the refresh that the store's
    // change signal triggers.
    m_addMenu = new AddAppRuleMenu([this](const AppRule& rule) { addRule(rule); });
    introLayout->addWidget(m_addMenu, 0, Qt::AlignVCenter);
    addContent(intro);

    m_group = new SettingsGroup;
    m_empty = new QWidget;
    auto* empty = new QVBoxLayout(m_empty);
    empty->setContentsMargins(0, 36, 0, 36);
    empty->setSpacing(8);
    auto* symbol = new LatSymbolView(QStringLiteral("app.dashed"), 26, QFont::Light, LatTheme::muted);
    empty->addWidget(symbol, 0, Qt::AlignHCenter);
    empty->addSpacing(4);
    auto* title = new LatText(tr("No app rules yet"), LatTheme::sans(14, QFont::Medium), LatTheme::ink);
    title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    empty->addWidget(title);
    auto* hint = new LatText(tr("Float a calculator, or always open your editor at ⅔ width."),
                             LatTheme::sans(12, QFont::Normal), LatTheme::muted);
    hint->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    empty->addWidget(hint);
    m_group->addWidget(m_empty);
    addContent(m_group);

    // Every settings change refreshes the page, including the adds and removes made here, which
    // never touch the rows directly.
    connect(&m_store, &LatSettingsStore::settingsDidChange, this, &AppRulesSettingsView::refresh);
    refresh();
    // Set only after the first refresh, so that one refresh lays out the card even when the list
    // of rows is unchanged (empty), and no row fades in.
    m_built = true;
}

LatSettingsBinding<RuleChoice> AppRulesSettingsView::actionBinding(const QString& bundleId)
{
    // The getter looks the rule up again on every call, so it sees edits made elsewhere and gives
    // Float once the rule is gone.
    return {[this, bundleId] {
                const AppRule* rule = firstRule(m_store.settings(), bundleId);
                return rule ? RuleChoice::from(rule->action) : RuleChoice(RuleChoice::float_);
            },
            [this, bundleId](const RuleChoice& choice) {
                // A setter whose rule has been removed in the meantime does nothing, so update
                // never dereferences a null rule.
                if (!firstRule(m_store.settings(), bundleId))
                    return;
                // Only the first rule with this identifier changes, the same one the getter reads.
                m_store.update([&](LatSettings& s) { firstRule(s, bundleId)->action = choice.action(); });
            }};
}

LatSettingsBinding<bool> AppRulesSettingsView::stackBinding(const QString& bundleId)
{
    return {[this, bundleId] {
                const AppRule* rule = firstRule(m_store.settings(), bundleId);
                return rule ? rule->stacks() : false;
            },
            [this, bundleId](const bool& on) {
                if (!firstRule(m_store.settings(), bundleId))
                    return;
                m_store.update([&](LatSettings& s) { firstRule(s, bundleId)->setStacks(on); });
            }};
}

LatSettingsBinding<std::optional<double>> AppRulesSettingsView::heightBinding(const QString& bundleId)
{
    return {[this, bundleId] {
                const AppRule* rule = firstRule(m_store.settings(), bundleId);
                return rule ? rule->height : std::nullopt;
            },
            [this, bundleId](const std::optional<double>& height) {
                if (!firstRule(m_store.settings(), bundleId))
                    return;
                m_store.update([&](LatSettings& s) { firstRule(s, bundleId)->height = height; });
            }};
}

void AppRulesSettingsView::removeRules(const QString& bundleId)
{
    // Removes every rule with this identifier, including duplicates that the bindings never reach.
    m_store.update(
        [&](LatSettings& s) { s.appRules.removeIf([&](const AppRule& rule) { return rule.bundleId == bundleId; }); });
}

void AppRulesSettingsView::addRule(const AppRule& rule)
{
    // No duplicate check here: the add menu already leaves out identifiers that have a rule.
    m_store.update([&](LatSettings& s) { s.appRules.append(rule); });
}

void AppRulesSettingsView::refresh()
{
    const QList<AppRule>& rules = m_store.settings().appRules;
    QSet<QString> existing;
    for (const AppRule& rule : rules)
        existing.insert(rule.bundleId);
    // The add menu leaves these identifiers out the next time it opens.
    m_addMenu->setExisting(existing);

    // Rows are kept for the identifiers that still have a rule (so the focus stays where the
    // user is), in the stored order; the others go.
    QList<AppRuleRow*> old = m_rows;
    QList<AppRuleRow*> next;
    QList<AppRuleRow*> added;
    for (const AppRule& rule : rules) {
        // A kept row is matched by identifier and taken out of old by nulling its slot, so a
        // duplicate identifier gets a new row instead of sharing one.
        const auto kept = std::find_if(old.begin(), old.end(), [&](const AppRuleRow* row) {
            return row && row->rule().bundleId == rule.bundleId;
        });
        AppRuleRow* row = nullptr;
        if (kept != old.end()) {
            row = *kept;
            *kept = nullptr;
            row->setRule(rule);
            // A kept row takes the stored values again, since the change may have been to its own
            // rule.
            row->refresh();
        } else {
            const QString id = rule.bundleId;
            // Each binding captures the identifier by value, so the row keeps working after this
            // loop's rule reference is gone.
            row = new AppRuleRow(rule, actionBinding(id), stackBinding(id), heightBinding(id),
                                 [this, id] { removeRules(id); });
            added.append(row);
        }
        next.append(row);
    }
    // Compared before old rows go: equal lists mean the same rows in the same order, so the layout
    // can stay as it is.
    const bool sameOrder = next == m_rows;
    for (AppRuleRow* gone : old) {
        if (!gone)
            continue;
        // Deleted later: the row's own remove button may be what is running now.
        gone->hide();
        gone->deleteLater();
    }
    m_rows = next;
    // Skipped only after the first build; the constructor's own refresh always lays out the card.
    if (sameOrder && m_built)
        return;

    QLayout* card = m_group->card()->layout();
    // Deleting layout items leaves their widgets alive, since rows and m_empty are reused; the
    // dividers, owned here, are deleted and rebuilt.
    while (QLayoutItem* item = card->takeAt(0))
        delete item;
    qDeleteAll(m_dividers);
    m_dividers.clear();
    m_empty->setVisible(m_rows.isEmpty());
    if (m_rows.isEmpty()) {
        m_group->addWidget(m_empty);
        return;
    }
    for (AppRuleRow* row : std::as_const(m_rows)) {
        // A divider goes between neighbouring rows, never before the first one.
        if (row != m_rows.first()) {
            auto* divider = new SettingsDivider;
            m_dividers.append(divider);
            m_group->addWidget(divider);
        }
        m_group->addWidget(row);
        row->show();
    }
    // Only rows created in this refresh fade in, and only after the first build, so opening the
    // page doesn't animate every rule.
    if (m_built) {
        for (AppRuleRow* row : std::as_const(added))
            fadeIn(row);
    }
}

// Each call builds a new page, which reads the store's current rules in its constructor.
QWidget* latAppRulesPage() { return new AppRulesSettingsView; }

#include "AppRulesPage.moc"
