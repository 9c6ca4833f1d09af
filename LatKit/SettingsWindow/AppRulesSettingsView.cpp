#include "SettingsWindow/AppRulesSettingsView.h"

#include "Base/LatRegularFile.h"
#include "Core/Design/LatAppearance.h"
#include "Core/Design/LatTheme.h"
#include "Kit/LatAccessibility.h"
#include "Kit/LatMenuTitle.h"
#include "Kit/LatSymbols.h"
#include "Platform/ReduceMotion.h"
#include "Platform/RunningApplications.h"
#include "SettingsWindow/SettingsComponents.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QActionGroup>
#include <QApplication>
#include <QBoxLayout>
#include <QCollator>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QHoverEvent>
#include <QIconEngine>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QSvgRenderer>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Lets a widget that has just appeared fade in with the ease motion (at once under reduce
// motion); the effect goes when it lands, so the widget never paints through it for longer.
void fadeIn(QWidget* widget)
{
    auto* effect = new QGraphicsOpacityEffect(widget);
    effect->setOpacity(0);
    widget->setGraphicsEffect(effect);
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
            if (widget->graphicsEffect() == effect)
                widget->setGraphicsEffect(nullptr);
        },
        Qt::QueuedConnection);
    animation->start();
}

// The last picture of a widget that has just gone, in its place, fading out with the ease
// motion; the room closes when it has faded. The widget itself is gone at once (hidden or
// deleted), so what the page holds, and what a screen reader finds, is already the new state.
class AppRuleLeavingPicture : public QWidget
{
    Q_OBJECT
public:
    explicit AppRuleLeavingPicture(QWidget* leaving)
        : QWidget(leaving->parentWidget()), m_picture(leaving->grab()), m_source(leaving)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setFixedHeight(leaving->height());
    }
    void setOpacity(qreal opacity)
    {
        m_opacity = opacity;
        update();
    }
    QWidget* source() const { return m_source; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setOpacity(m_opacity);
        p.drawPixmap(0, 0, m_picture);
    }

private:
    QPixmap m_picture;
    QPointer<QWidget> m_source;
    qreal m_opacity = 1;
};

// The opacity of a row that has gone and fades out: it no longer changes, so it is drawn from
// the picture taken at the first frame. Drawing the row itself at every frame rendered it
// offscreen anew, laying it out again each time.
class AppRuleLeavingEffect : public QGraphicsOpacityEffect
{
public:
    using QGraphicsOpacityEffect::QGraphicsOpacityEffect;

protected:
    void draw(QPainter* painter) override
    {
        if (m_picture.isNull())
            m_picture = sourcePixmap(Qt::LogicalCoordinates, &m_offset, QGraphicsEffect::NoPad);
        painter->save();
        painter->setOpacity(painter->opacity() * opacity());
        painter->drawPixmap(m_offset, m_picture);
        painter->restore();
    }
    void sourceChanged(ChangeFlags flags) override
    {
        m_picture = QPixmap();
        QGraphicsOpacityEffect::sourceChanged(flags);
    }

private:
    QPixmap m_picture;
    QPoint m_offset;
};

// The box layout, at any depth under `layout`, that holds `widget`, and its index there.
QBoxLayout* boxHolding(QLayout* layout, QWidget* widget, int& index)
{
    if (!layout)
        return nullptr;
    if (auto* box = qobject_cast<QBoxLayout*>(layout); box && (index = box->indexOf(widget)) >= 0)
        return box;
    for (int i = 0; i < layout->count(); ++i) {
        if (QBoxLayout* box = boxHolding(layout->itemAt(i)->layout(), widget, index))
            return box;
    }
    return nullptr;
}

// A widget that comes back while its picture still fades: the picture goes at once.
void dropLeavingPictures(QWidget* widget)
{
    if (QWidget* parent = widget->parentWidget()) {
        for (auto* picture : parent->findChildren<AppRuleLeavingPicture*>(Qt::FindDirectChildrenOnly)) {
            if (picture->source() == widget)
                delete picture;
        }
    }
}

// Lets a widget that is about to go fade out in its place: its picture takes its index in the
// parent's box layout. Nothing under reduce motion, or for a widget that isn't on screen.
void fadeOut(QWidget* widget)
{
    QWidget* parent = widget->parentWidget();
    int index = -1;
    QBoxLayout* box = parent ? boxHolding(parent->layout(), widget, index) : nullptr;
    if (!box || !widget->isVisible() || LatReduceMotionService::shared().isOn())
        return;
    auto* picture = new AppRuleLeavingPicture(widget);
    box->insertWidget(index, picture);
    picture->show();
    auto* animation = new QVariantAnimation(picture);
    LatTheme::ease().applyTo(*animation, LatMotion::ReduceMotion::honour);
    animation->setStartValue(1.0);
    animation->setEndValue(0.0);
    QObject::connect(animation, &QVariantAnimation::valueChanged, picture,
                     [picture](const QVariant& v) { picture->setOpacity(v.toReal()); });
    QObject::connect(animation, &QVariantAnimation::finished, picture, &QObject::deleteLater);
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
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        connect(&LatAppearance::shared(), &LatAppearance::changed, this, qOverload<>(&QWidget::update));
    }
    QString text() const { return m_text; }
    void setText(const QString& text)
    {
        if (text == m_text)
            return;
        m_text = text;
        updateGeometry();
        update();
    }
    // What is on screen at the current width.
    QString shownText() const
    {
        return QFontMetricsF(font()).elidedText(m_text, Qt::ElideMiddle, width(), Qt::TextSingleLine);
    }
    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(font());
        return {int(std::ceil(metrics.horizontalAdvance(m_text))), int(std::ceil(metrics.height()))};
    }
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
    QIconEngine* clone() const override { return new GenericAppIconEngine; }
    QString key() const override { return QStringLiteral("GenericAppIconEngine"); }
};

// An icon from an image file's bytes: SVG drawn by its renderer, anything else decoded.
QIcon iconFromImageBytes(const QByteArray& bytes, const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("svg") || suffix == QLatin1String("svgz")) {
        QSvgRenderer renderer(bytes);
        if (!renderer.isValid())
            return {};
        QIcon icon;
        for (const int side : {16, 32, 64, 128}) {
            QPixmap pixmap(side, side);
            pixmap.fill(Qt::transparent);
            QPainter p(&pixmap);
            renderer.render(&p, QRectF(0, 0, side, side));
            p.end();
            icon.addPixmap(pixmap);
        }
        return icon;
    }
    const QImage image = QImage::fromData(bytes);
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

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
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.invisible = true;
        return s;
    }
};

// One item of a picker, for a screen reader: a list item named by its text, selected while
// current; pressing it chooses it, as the menu does.
class PickerOptionAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    PickerOptionAccessible(AppRulePicker* picker, int index) : m_picker(picker), m_index(index) {}

    bool isValid() const override { return m_picker && m_index < m_picker->count(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_picker ? m_picker->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_picker); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && m_picker ? m_picker->spokenText(m_index) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    // The items have no place on screen of their own while the menu is closed: the picker's.
    QRect rect() const override
    {
        return m_picker ? QRect(m_picker->mapToGlobal(QPoint(0, 0)), m_picker->size()) : QRect();
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.selectable = true;
        s.selected = m_picker && m_picker->currentIndex() == m_index;
        s.disabled = m_picker && !m_picker->isEnabled();
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override
    {
        if (action == pressAction() && m_picker && m_picker->isEnabled())
            m_picker->choose(m_index);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<AppRulePicker> m_picker;
    int m_index;
};

// A pop-up picker: a combo box named by its row, its value the current item (also as its text,
// where Orca looks for it), its children the items.
class PickerAccessible : public QAccessibleWidget, public LatAccessibleValueText
{
public:
    explicit PickerAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::ComboBox) {}
    ~PickerAccessible() override
    {
        for (const QAccessible::Id id : std::as_const(m_options))
            QAccessible::deleteAccessibleInterface(id);
    }
    QString valueText() const override { return picker()->spokenText(picker()->currentIndex()); }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return valueText();
        return QAccessibleWidget::text(t);
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = picker()->isPopupVisible();
        s.collapsed = !s.expanded;
        s.hasPopup = true;
        return s;
    }
    int childCount() const override { return picker()->count(); }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= picker()->count())
            return nullptr;
        while (m_options.size() <= index) {
            auto* option = new PickerOptionAccessible(picker(), int(m_options.size()));
            m_options.append(QAccessible::registerAccessibleInterface(option));
        }
        return QAccessible::accessibleInterface(m_options[index]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (qsizetype i = 0; i < m_options.size(); ++i) {
            if (QAccessible::accessibleInterface(m_options[i]) == child)
                return int(i);
        }
        return -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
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
    AppRulePicker* picker() const { return static_cast<AppRulePicker*>(widget()); }
    mutable QList<QAccessible::Id> m_options;
};

// A picker's menu: a plain menu whose items a screen reader reads in words, as the picker's.
class AppRulePickerMenu : public QMenu
{
    Q_OBJECT
public:
    explicit AppRulePickerMenu(AppRulePicker* picker) : QMenu(picker), m_picker(picker) {}
    AppRulePicker* picker() const { return m_picker; }

private:
    AppRulePicker* m_picker;
};

// One item of a picker's menu: a menu item named by the item's words, focused while active,
// checked while current; pressing it chooses it. Its index is its action's, which is also the
// child index of the menu's own focus events.
class PickerMenuItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    PickerMenuItemAccessible(AppRulePickerMenu* menu, int index) : m_menu(menu), m_index(index) {}

    bool isValid() const override { return m_menu && m_index < m_menu->actions().size(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_menu ? m_menu->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_menu); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && isValid() ? m_menu->picker()->spokenText(m_index) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect r = m_menu->actionGeometry(action());
        return {m_menu->mapToGlobal(r.topLeft()), r.size()};
    }
    QAccessible::Role role() const override { return QAccessible::MenuItem; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.focusable = true;
        s.focused = m_menu->activeAction() == action();
        s.checkable = true;
        s.checked = action()->isChecked();
        s.invisible = !m_menu->isVisible();
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override
    {
        if (action != pressAction() || !isValid())
            return;
        QAction* item = this->action();
        m_menu->hide();
        item->trigger();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QAction* action() const { return m_menu->actions().at(m_index); }

    QPointer<AppRulePickerMenu> m_menu;
    int m_index;
};

// A picker's menu to a screen reader: a popup menu whose items are read in words.
class PickerMenuAccessible : public QAccessibleWidget
{
public:
    explicit PickerMenuAccessible(AppRulePickerMenu* menu) : QAccessibleWidget(menu, QAccessible::PopupMenu) {}
    ~PickerMenuAccessible() override
    {
        for (const QAccessible::Id id : std::as_const(m_items))
            QAccessible::deleteAccessibleInterface(id);
    }
    int childCount() const override { return int(menu()->actions().size()); }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        while (m_items.size() <= index)
            m_items.append(
                QAccessible::registerAccessibleInterface(new PickerMenuItemAccessible(menu(), int(m_items.size()))));
        return QAccessible::accessibleInterface(m_items[index]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (qsizetype i = 0; i < m_items.size(); ++i) {
            if (QAccessible::accessibleInterface(m_items[i]) == child)
                return int(i);
        }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        QAction* action = menu()->actionAt(menu()->mapFromGlobal(QPoint(x, y)));
        return action ? child(int(menu()->actions().indexOf(action))) : nullptr;
    }
    QAccessibleInterface* focusChild() const override
    {
        QAction* action = menu()->activeAction();
        return action ? child(int(menu()->actions().indexOf(action))) : nullptr;
    }

private:
    AppRulePickerMenu* menu() const { return static_cast<AppRulePickerMenu*>(widget()); }
    mutable QList<QAccessible::Id> m_items;
};

// The fading picture of something that has gone is not there for a screen reader.
class LeavingPictureAccessible : public QAccessibleWidget
{
public:
    explicit LeavingPictureAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Graphic) {}
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.invisible = true;
        return s;
    }
};

void installAccessibleFactory()
{
    static const LatAccessibleRegistration registration{
        {"AddAppRuleMenu", latAccessible<AddMenuAccessible>},
        {"AppRulePicker", latAccessible<PickerAccessible>},
        {"AppRuleIdText", latAccessible<IdTextAccessible>},
        {"AppRuleIconView", latAccessible<IconAccessible>},
        {"AppRuleLeavingPicture", latAccessible<LeavingPictureAccessible>},
        {"AppRulePickerMenu", latAccessible<PickerMenuAccessible, AppRulePickerMenu>},
    };
}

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
    const qint64 self = QCoreApplication::applicationPid();
    for (const LatRunningApplication& app : apps) {
        if (app.processIdentifier == self && !app.bundleIdentifier.isEmpty())
            ids.insert(app.bundleIdentifier);
    }
    return ids;
}

} // namespace

// Choices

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
    case twoThirds: return RuleAction::width(0.66);
    case full: return RuleAction::width(1.0);
    }
    return RuleAction::float_();
}

RuleChoice RuleChoice::from(const RuleAction& action)
{
    if (action.isFloat())
        return float_;
    const double w = action.widthValue().value_or(1.0);
    if (w < 0.58)
        return half;
    if (w < 0.9)
        return twoThirds;
    return full;
}

// Icons

QIcon AppIcons::genericApplicationIcon()
{
    const QIcon themed = QIcon::fromTheme(QStringLiteral("application-x-executable"));
    return themed.isNull() ? QIcon(new GenericAppIconEngine) : themed;
}

QIcon AppIcons::icon(const QString& bundleId)
{
    const QString value
        = bundleId.isEmpty() ? QString() : LatRunningApplicationsService::shared().iconName(bundleId).trimmed();
    QIcon found;
    if (value.startsWith(u'/')) {
        if (const auto file = LatRegularFile::read(value, fileLimit))
            found = iconFromImageBytes(file->bytes, value);
    } else if (!value.isEmpty() && !value.contains(u'/')) {
        // A name is looked up in the icon theme; a relative path names nothing dependable.
        found = QIcon::fromTheme(value);
    }
    return found.isNull() ? genericApplicationIcon() : found;
}

// Picker

AppRulePicker::AppRulePicker(const QStringList& items, QWidget* parent)
    : QWidget(parent), m_items(items), m_current(items.isEmpty() ? -1 : 0)
{
    installAccessibleFactory();
    setFont(LatTheme::systemFont(13, QFont::Normal));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
}

void AppRulePicker::setCurrentIndex(int index)
{
    if (index < 0 || index >= count() || index == m_current)
        return;
    m_current = index;
    update();
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(this, currentText());
        QAccessible::updateAccessibility(&event);
    }
}

QString AppRulePicker::spokenText(int index) const { return AppRuleRow::spokenText(itemText(index)); }

void AppRulePicker::choose(int index)
{
    if (index < 0 || index >= count())
        return;
    setCurrentIndex(index);
    QPointer<AppRulePicker> self(this);
    emit activated(index);
    // A screen reader doesn't read a focused combo box's new value by itself: the picker is
    // read again. (After the menu the focus is back here already.)
    if (self)
        latAccessibleRefocus(this);
}

void AppRulePicker::showPopup()
{
    if (!m_menu) {
        m_menu = new AppRulePickerMenu(this);
        m_menu->setFont(font());
        auto* group = new QActionGroup(m_menu);
        for (int i = 0; i < count(); ++i) {
            QAction* item = m_menu->addAction(latPlainMenuTitle(m_items[i]));
            item->setCheckable(true);
            group->addAction(item);
            connect(item, &QAction::triggered, this, [this, i] { choose(i); });
        }
        connect(m_menu, &QMenu::aboutToHide, this, qOverload<>(&QWidget::update));
    }
    const QList<QAction*> items = m_menu->actions();
    QAction* current = items.value(m_current);
    if (current)
        current->setChecked(true);
    m_menu->setMinimumWidth(width());
    // As a pop-up button does: the current item over the picker, and active, so the arrows
    // start from it and a screen reader reads it first.
    m_menu->popup(mapToGlobal(QPoint(0, 0)), current);
    if (current)
        m_menu->setActiveAction(current);
    update();
}

bool AppRulePicker::isPopupVisible() const { return m_menu && m_menu->isVisible(); }

void AppRulePicker::initStyleOption(QStyleOptionComboBox* option) const
{
    option->initFrom(this);
    option->editable = false;
    option->frame = true;
    option->currentText = currentText();
    option->subControls = QStyle::SC_All;
    option->activeSubControls = QStyle::SC_None;
    if (isPopupVisible())
        option->state |= QStyle::State_On;
}

QSize AppRulePicker::sizeHint() const
{
    if (m_sizeHint.isValid())
        return m_sizeHint;
    // Every row has the same two pickers: measured once for all of them.
    static QHash<QString, QSize> sizes;
    const QString key = style()->name() + u'/' + font().key() + u'/' + m_items.join(u'\n');
    if (const auto found = sizes.constFind(key); found != sizes.constEnd())
        return m_sizeHint = *found;
    const QFontMetrics metrics = fontMetrics();
    int text = 0;
    for (const QString& item : m_items)
        text = std::max(text, metrics.horizontalAdvance(item));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver | QStyle::State_On);
    m_sizeHint = style()->sizeFromContents(QStyle::CT_ComboBox, &option,
                                           QSize(text, std::max(metrics.height(), 14) + 2), this);
    sizes.insert(key, m_sizeHint);
    return m_sizeHint;
}

void AppRulePicker::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    p.drawComplexControl(QStyle::CC_ComboBox, option);
    p.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void AppRulePicker::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    showPopup();
    event->accept();
}

void AppRulePicker::keyPressEvent(QKeyEvent* event)
{
    const bool alt = event->modifiers() & Qt::AltModifier;
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (alt) {
            showPopup();
        } else {
            const int next = m_current + (event->key() == Qt::Key_Up ? -1 : 1);
            if (next >= 0 && next < count())
                choose(next);
        }
        event->accept();
        return;
    case Qt::Key_Home:
    case Qt::Key_PageUp:
        if (m_current != 0)
            choose(0);
        event->accept();
        return;
    case Qt::Key_End:
    case Qt::Key_PageDown:
        if (m_current != count() - 1)
            choose(count() - 1);
        event->accept();
        return;
    case Qt::Key_Space:
    case Qt::Key_F4:
    case Qt::Key_Select:
        showPopup();
        event->accept();
        return;
    default: QWidget::keyPressEvent(event);
    }
}

void AppRulePicker::wheelEvent(QWheelEvent* event)
{
    if (!hasFocus() || event->angleDelta().y() == 0) {
        event->ignore();
        return;
    }
    const int next = m_current + (event->angleDelta().y() > 0 ? -1 : 1);
    if (next >= 0 && next < count() && next != m_current)
        choose(next);
    event->accept();
}

void AppRulePicker::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        m_sizeHint = QSize();
        updateGeometry();
    }
    QWidget::changeEvent(event);
}

// Remove button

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
    const QColor fill = LatTheme::mix(clear, LatTheme::fillStrong, hoverProgress());
    if (fill.alpha() > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawEllipse(r);
    }
    p.setPen(QPen(LatTheme::line.resolve(), 1));
    p.setBrush(Qt::NoBrush);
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
    return circle.contains(QPointF(pos) + QPointF(0.5, 0.5));
}

// Row

const QList<std::optional<double>>& AppRuleRow::heightOptions()
{
    static const QList<std::optional<double>> options = {std::nullopt, 0.25, 0.33, 0.5, 0.66, 0.75};
    return options;
}

QString AppRuleRow::heightLabel(std::optional<double> height)
{
    if (!height)
        return tr("Even");
    const double h = *height;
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

QString AppRuleRow::spokenText(const QString& text)
{
    static const std::pair<QChar, const char*> words[] = {
        {u'¼', "one quarter"}, {u'⅓', "one third"}, {u'½', "one half"}, {u'⅔', "two thirds"}, {u'¾', "three quarters"},
    };
    QString spoken = text;
    for (const auto& [glyph, word] : words)
        spoken.replace(glyph, QLatin1String(word));
    // A fraction on its own (a height) is a value of its own: "One half".
    if (spoken != text && !spoken.isEmpty() && spoken.front() != text.front())
        spoken.front() = spoken.front().toUpper();
    return spoken;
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
    m_divider = new SettingsDivider(this);
    outer->addWidget(m_divider);
    m_body = new QVBoxLayout;
    m_body->setContentsMargins(SettingsGroup::cardPadding, 0, SettingsGroup::cardPadding, 0);
    m_body->setSpacing(0);
    outer->addLayout(m_body);

    auto* main = new QHBoxLayout;
    main->setContentsMargins(0, 10, 0, 10);
    main->setSpacing(12);
    m_icon = new AppRuleIconView(AppIcons::icon(rule.bundleId), this);
    main->addWidget(m_icon, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    texts->addStretch(1);
    m_name = new LatLabel(rule.appName, LatTheme::sans(13, QFont::Medium), LatTheme::ink, this);
    m_bundleId = new AppRuleIdText(rule.bundleId, this);
    texts->addWidget(m_name);
    texts->addWidget(m_bundleId);
    texts->addStretch(1);
    main->addLayout(texts, 1);
    // At least 12 before the picker besides the spacing on both sides (a spacer gets none).
    main->addItem(new QSpacerItem(12, 0, QSizePolicy::Minimum, QSizePolicy::Minimum));

    QStringList choices;
    for (const RuleChoice choice : RuleChoice::allCases())
        choices << choice.label();
    m_widthPicker = new AppRulePicker(choices, this);
    main->addWidget(m_widthPicker, 0, Qt::AlignVCenter);
    m_remove = new AppRuleRemoveButton(this);
    main->addWidget(m_remove, 0, Qt::AlignVCenter);
    m_body->addLayout(main);

    connect(m_widthPicker, &AppRulePicker::activated, this,
            [this](int index) { m_action.set(RuleChoice::allCases().value(index)); });
    connect(m_remove, &QAbstractButton::clicked, this, [this] {
        if (m_onDelete)
            m_onDelete();
    });

    setRule(rule);
    // Its own rule's values until the page gives it the first rule's: looking that up through
    // the bindings would search the settings three times over.
    refresh(rule);
}

void AppRuleRow::makeDetails() const
{
    if (m_stackRow)
        return;
    auto* self = const_cast<AppRuleRow*>(this);
    // Made hidden, so that making them changes nothing on screen.
    m_stackRow = new SettingsToggleRow(
        tr("Keep this app's windows in one column"),
        tr("A new window joins the column of the last one you used, below it, instead of opening its own column."), {},
        {});
    m_stackRow->hide();
    m_stackRow->setParent(self);
    // Indented under the name, and 6 closer to its neighbours than a row of its own.
    m_stackRow->layout()->setContentsMargins(detailIndent, SettingsRow::verticalPadding - 6, 0,
                                             SettingsRow::verticalPadding - 6);
    m_stackRow->toggle()->setChecked(m_shownStack);
    // Not bound: the page shows the stored value in every row at each change, which a binding
    // of every row to the store would do again, looking its rule up each time.
    connect(m_stackRow, &SettingsToggleRow::toggledByUser, self, [self](bool on) { self->m_stack.set(on); });
    m_body->addWidget(m_stackRow);

    QStringList heights;
    for (const auto& option : heightOptions())
        heights << heightLabel(option);
    m_heightPicker = new AppRulePicker(heights);
    m_heightPicker->setAccessibleName(tr("Height for %1").arg(m_rule.appName));
    m_heightRow = new SettingsRow(tr("Height"), tr("How much of the screen height each window takes in the stack"), {},
                                  {}, m_heightPicker);
    m_heightRow->hide();
    m_heightRow->setParent(self);
    m_heightRow->layout()->setContentsMargins(detailIndent, SettingsRow::verticalPadding - 6, 0,
                                              SettingsRow::verticalPadding);
    m_body->addWidget(m_heightRow);
    connect(m_heightPicker, &AppRulePicker::activated, self, [self](int index) {
        if (index >= 0 && index < heightOptions().size())
            self->m_height.set(heightOptions()[index]);
    });
}

SettingsToggleRow* AppRuleRow::stackRow() const
{
    makeDetails();
    return m_stackRow;
}

SettingsRow* AppRuleRow::heightRow() const
{
    makeDetails();
    return m_heightRow;
}

AppRulePicker* AppRuleRow::heightPicker() const
{
    makeDetails();
    return m_heightPicker;
}

void AppRuleRow::setRule(const AppRule& rule)
{
    m_rule = rule;
    m_name->setText(rule.appName);
    static_cast<AppRuleIdText*>(m_bundleId)->setText(rule.bundleId);
    const QString widthName = tr("Width for %1").arg(rule.appName);
    if (m_widthPicker->accessibleName() != widthName)
        m_widthPicker->setAccessibleName(widthName);
    const QString removeName = tr("Remove rule for %1").arg(rule.appName);
    if (m_remove->accessibleName() != removeName)
        m_remove->setAccessibleName(removeName);
    if (m_heightPicker) {
        const QString heightName = tr("Height for %1").arg(rule.appName);
        if (m_heightPicker->accessibleName() != heightName)
            m_heightPicker->setAccessibleName(heightName);
    }
}

void AppRuleRow::setShowsDivider(bool shows)
{
    if (m_divider->isHidden() == shows)
        m_divider->setVisible(shows);
}

void AppRuleRow::refresh() { showValues(m_action.get(), m_stack.get(), m_height.get()); }

void AppRuleRow::refresh(const AppRule& first)
{
    showValues(RuleChoice::from(first.action), first.stacks(), first.height);
}

void AppRuleRow::showValues(RuleChoice choice, bool stacks, std::optional<double> height)
{
    // Showing the stored values is no user action: the pickers emit `activated` only for the
    // user, and the switch's signals are blocked.
    m_shownChoice = choice;
    m_shownStack = stacks;
    m_shownHeight = height;
    m_widthPicker->setCurrentIndex(int(choice));

    const bool showStack = choice != RuleChoice::float_;
    const bool showHeight = showStack && stacks;
    if (!showStack && !m_stackRow)
        return; // nothing to show, and nothing made yet to hide
    makeDetails();
    {
        const QSignalBlocker blocker(m_stackRow->toggle());
        m_stackRow->toggle()->setChecked(stacks);
    }
    qsizetype heightIndex = heightOptions().indexOf(height);
    if (heightIndex < 0) {
        // A hand-edited height shows as the option whose label it reads as.
        heightIndex = std::max<qsizetype>(0, m_heightPicker->findText(heightLabel(height)));
    }
    m_heightPicker->setCurrentIndex(int(heightIndex));

    // Lines appear and go with the ease motion, fading in and out in their place.
    const bool settled = isVisible();
    for (QWidget* line : {static_cast<QWidget*>(m_stackRow), static_cast<QWidget*>(m_heightRow)}) {
        const bool shows = line == m_stackRow ? showStack : showHeight;
        if (line->isHidden() != shows)
            continue;
        if (!shows && settled)
            fadeOut(line);
        if (shows)
            dropLeavingPictures(line);
        line->setVisible(shows);
        if (shows && settled)
            fadeIn(line);
    }
}

// Add menu

AddAppRuleMenu::AddAppRuleMenu(std::function<void(const AppRule&)> onAdd, QWidget* parent)
    : LatHoverButton(parent), m_onAdd(std::move(onAdd))
{
    installAccessibleFactory();
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFont(LatTheme::sans(12, QFont::Medium));
    // The face's text stays out of QAbstractButton's text, which would read "&" as a mnemonic.
    setAccessibleName(tr("Add App"));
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
        if (!app.regular || id.isEmpty() || own.contains(id) || (m_hasRule && m_hasRule(id)) || taken.contains(id))
            continue;
        taken.insert(id);
        found.append({id, app.localizedName.isEmpty() ? id : app.localizedName, AppIcons::icon(id)});
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(found.begin(), found.end(),
                     [&](const Candidate& a, const Candidate& b) { return collator.compare(a.name, b.name) < 0; });
    return found;
}

void AddAppRuleMenu::fillMenu()
{
    m_menu->clear();
    const QList<Candidate> list = candidates();
    if (list.isEmpty()) {
        m_menu->addAction(tr("No other running apps"))->setEnabled(false);
        return;
    }
    for (const Candidate& candidate : list) {
        QAction* item = m_menu->addAction(candidate.icon, latPlainMenuTitle(candidate.name));
        const AppRule rule(candidate.bundleId, candidate.name, RuleAction::float_());
        connect(item, &QAction::triggered, this, [this, rule] {
            if (m_onAdd)
                m_onAdd(rule);
        });
    }
}

void AddAppRuleMenu::openMenu()
{
    if (!m_menu) {
        m_menu = new QMenu(this);
        m_menu->setFont(LatTheme::systemFont(13, QFont::Normal));
    }
    fillMenu();
    m_menu->popup(mapToGlobal(QPoint(0, height() + 4)));
    // The first app is active, so the keyboard and a screen reader start on it. A menu whose
    // one line says there is nothing to add has nothing to make active: the line is spoken.
    const QList<QAction*> items = m_menu->actions();
    if (!items.isEmpty() && items.first()->isEnabled())
        m_menu->setActiveAction(items.first());
    else if (!items.isEmpty())
        latAccessibleAnnounce(this, items.first()->text());
}

QSize AddAppRuleMenu::sizeHint() const
{
    const QFontMetricsF metrics(font());
    const qreal text = metrics.horizontalAdvance(tr("Add App"));
    const qreal symbol = LatSymbols::boxSide(12);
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
    const QRectF symbolRect(horizontalPadding, (r.height() - symbol) / 2, symbol, symbol);
    LatSymbols::paint(p, symbolRect, QStringLiteral("plus"), 12, QFont::Medium, LatTheme::ink);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font());
    p.setPen(LatTheme::ink.resolve());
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
    if (isActivationKey(event) || (event->key() == Qt::Key_Down && event->modifiers() == Qt::NoModifier)) {
        click();
        event->accept();
        return;
    }
    LatHoverButton::keyPressEvent(event);
}

bool AddAppRuleMenu::hitButton(const QPoint& pos) const
{
    return LatTheme::capsule(QRectF(rect())).contains(QPointF(pos) + QPointF(0.5, 0.5));
}

// Page

AppRulesSettingsView::AppRulesSettingsView(QWidget* parent)
    : SettingsPage(SettingsSection::appRules, Scrolls::yes, parent), m_store(LatSettingsStore::shared())
{
    auto* intro = new QWidget;
    auto* introLayout = new QHBoxLayout(intro);
    introLayout->setContentsMargins(0, 0, 0, 0);
    introLayout->setSpacing(8);
    m_intro = new LatLabel(
        tr("New windows of these apps open floating or at a fixed width, or stack together in one column."),
        LatTheme::sans(12.5, QFont::Normal), LatTheme::muted);
    introLayout->addWidget(m_intro, 1, Qt::AlignVCenter);
    m_addMenu = new AddAppRuleMenu([this](const AppRule& rule) { addRuleFromMenu(rule); });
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
    auto* title = new LatLabel(tr("No app rules yet"), LatTheme::sans(14, QFont::Medium), LatTheme::ink);
    title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    empty->addWidget(title);
    auto* hint = new LatLabel(tr("Float a calculator, or always open your editor at ⅔ width."),
                              LatTheme::sans(12, QFont::Normal), LatTheme::muted);
    hint->setAccessibleName(AppRuleRow::spokenText(hint->text()));
    hint->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    empty->addWidget(hint);
    m_group->addWidget(m_empty);
    addContent(m_group);

    m_addMenu->setHasRule([this](const QString& bundleId) { return m_ruleCount.contains(bundleId); });
    connect(&m_store, &LatSettingsStore::settingsChanged, this, &AppRulesSettingsView::refresh);
    // The rows are built as they come near the viewport: when it scrolls or changes size.
    scrollArea()->viewport()->installEventFilter(this);
    connect(scrollArea()->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &AppRulesSettingsView::buildNearViewport);
    refresh();
    m_built = true;
}

LatSettingsBinding<RuleChoice> AppRulesSettingsView::actionBinding(const QString& bundleId)
{
    return {[this, bundleId] {
                const AppRule* rule = firstRule(m_store.settings(), bundleId);
                return rule ? RuleChoice::from(rule->action) : RuleChoice(RuleChoice::float_);
            },
            [this, bundleId](const RuleChoice& choice) {
                if (!firstRule(m_store.settings(), bundleId))
                    return;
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
    m_store.update(
        [&](LatSettings& s) { s.appRules.removeIf([&](const AppRule& rule) { return rule.bundleId == bundleId; }); });
}

void AppRulesSettingsView::addRule(const AppRule& rule)
{
    m_store.update([&](LatSettings& s) { s.appRules.append(rule); });
}

void AppRulesSettingsView::removeRulesFromRow(const QString& bundleId)
{
    const qsizetype first = firstIndexOf(bundleId);
    if (first < 0)
        return;
    const QString name = m_rules[first].appName;
    // The focus moves before the row goes: a focused control that is disabled or hidden would
    // hand it to whatever comes next in the chain, and a screen reader would read that first.
    QWidget* focus = QApplication::focusWidget();
    qsizetype focused = -1;
    for (qsizetype i = 0; i < m_rules.size() && focus && focused < 0; ++i) {
        if (m_rules[i].bundleId == bundleId && m_rows[i] && m_rows[i]->isAncestorOf(focus))
            focused = i;
    }
    if (focused >= 0) {
        // The next rule that stays, else the one before, else the button above the list.
        qsizetype target = -1;
        for (qsizetype i = focused + 1; i < m_rules.size() && target < 0; ++i)
            target = m_rules[i].bundleId != bundleId ? i : -1;
        for (qsizetype i = focused - 1; i >= 0 && target < 0; --i)
            target = m_rules[i].bundleId != bundleId ? i : -1;
        QWidget* next = m_addMenu;
        if (AppRuleRow* row = target >= 0 ? rowAt(target) : nullptr)
            next = row->removeButton();
        next->setFocus(Qt::OtherFocusReason);
        scrollArea()->ensureWidgetVisible(next);
    }
    removeRules(bundleId);
    latAccessibleAnnounce(this, tr("Removed %1").arg(name));
}

void AppRulesSettingsView::addRuleFromMenu(const AppRule& rule)
{
    addRule(rule);
    const qsizetype index = m_rules.lastIndexOf(rule);
    AppRuleRow* row = index >= 0 ? rowAt(index) : nullptr;
    if (!row)
        return;
    row->widthPicker()->setFocus(Qt::OtherFocusReason);
    scrollArea()->ensureWidgetVisible(row->widthPicker());
    latAccessibleAnnounce(this, tr("Added %1").arg(rule.appName));
}

namespace {

// Small enough that a block coming into view during a removal's fade is shown within a frame.
constexpr qsizetype rowsPerBlock = 16;
// A block that single additions have grown to this size is cut anew with the rest of the list,
// so that coming into view never builds more than a few dozen rows.
constexpr qsizetype largestBlock = 4 * rowsPerBlock;

// Lays its one widget out across the card's padding, edge to edge, as the card does for
// dividers.
class EdgeToEdgeItem : public QWidgetItem
{
public:
    explicit EdgeToEdgeItem(QWidget* widget) : QWidgetItem(widget) {}
    void setGeometry(const QRect& rect) override
    {
        QWidgetItem::setGeometry(rect.adjusted(-SettingsGroup::cardPadding, 0, SettingsGroup::cardPadding, 0));
    }
    // Its height at the width it is given: asked at the card's inner width, the rows' layouts
    // were measured at two widths in turn, each undoing the other's cached measure.
    int heightForWidth(int width) const override
    {
        return QWidgetItem::heightForWidth(width + 2 * SettingsGroup::cardPadding);
    }
};

QVBoxLayout* columnLayout(QWidget* widget)
{
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

// What a row shows below its main line: nothing (float), the stacking line, or both lines.
int rowKind(const AppRule& first)
{
    if (RuleChoice::from(first.action) == RuleChoice::float_)
        return 0;
    return first.stacks() ? 2 : 1;
}

} // namespace

// A few dozen consecutive rules of the list. Until it comes near the viewport it is no widget
// at all: it stands in for its rows at their estimated height, so that a long list costs
// widgets, layout items and accessible objects for what shows, not for every rule.
class AppRuleBlock
{
public:
    // The rules it holds: `count` from `start`.
    qsizetype start = 0;
    qsizetype count = 0;
    // Its rules by kind (float, width, stacked), from which its estimate is made.
    int kinds[3] = {0, 0, 0};
    int estimate = 0;
    // Once built (or while being built), the widget that holds its rows in a column.
    QWidget* widget = nullptr;
    bool built = false;

    // The height it takes at `width`: measured when built, else the estimate.
    int heightAt(int width) const
    {
        if (!built)
            return estimate;
        return widget->hasHeightForWidth() ? widget->heightForWidth(width) : widget->sizeHint().height();
    }
};

// The list's layout: the blocks one below the other, each built one's widget placed at the sum
// of the heights above it. A pass costs a sum over the blocks and the built blocks' own
// layouts, and it holds layout items for the built blocks only. It owns the blocks, so that a
// list replaced by a new one takes its own with it whenever it goes.
class AppRuleListLayout : public QLayout
{
public:
    AppRuleListLayout(QWidget* list, QList<AppRuleBlock*> blocks) : QLayout(list), m_blocks(std::move(blocks))
    {
        setContentsMargins(0, 0, 0, 0);
        setSpacing(0);
    }
    ~AppRuleListLayout() override
    {
        qDeleteAll(m_items);
        qDeleteAll(m_blocks);
    }

    void addItem(QLayoutItem* item) override { m_items.append(item); }
    int count() const override { return int(m_items.size()); }
    QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem* takeAt(int index) override
    {
        return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
    }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        if (width != m_measuredWidth) {
            m_measuredWidth = width;
            m_measuredHeight = 0;
            for (const AppRuleBlock* block : m_blocks)
                m_measuredHeight += block->heightAt(width);
        }
        return m_measuredHeight;
    }
    QSize sizeHint() const override { return {0, heightForWidth(width())}; }
    QSize minimumSize() const override { return sizeHint(); }
    void invalidate() override
    {
        m_measuredWidth = -1;
        QLayout::invalidate();
    }
    void setGeometry(const QRect& rect) override
    {
        QLayout::setGeometry(rect);
        int y = rect.top();
        for (const AppRuleBlock* block : m_blocks) {
            const int height = block->heightAt(rect.width());
            if (block->widget)
                block->widget->setGeometry(rect.left(), y, rect.width(), height);
            y += height;
        }
    }

private:
    int width() const
    {
        const QWidget* list = parentWidget();
        return list && list->width() > 0 ? list->width() : 500;
    }

    const QList<AppRuleBlock*> m_blocks;
    QList<QLayoutItem*> m_items;
    mutable int m_measuredWidth = -1;
    mutable int m_measuredHeight = 0;
};

namespace {

// A row's Tab stops, in the order of the focus chain.
QList<QWidget*> controlsOf(QWidget* row)
{
    QList<QWidget*> controls;
    for (QWidget* w = row->nextInFocusChain(); w != row && row->isAncestorOf(w); w = w->nextInFocusChain()) {
        if (w->focusPolicy() & Qt::TabFocus)
            controls.append(w);
    }
    return controls;
}

// The last Tab stop of a built block's rows; nullptr for a block not built or without rows.
QWidget* lastControl(const AppRuleBlock* block)
{
    if (!block->built)
        return nullptr;
    QLayout* box = block->widget->layout();
    for (int i = box->count() - 1; i >= 0; --i) {
        if (QWidget* row = box->itemAt(i)->widget()) {
            QWidget* last = nullptr;
            for (QWidget* w = row->nextInFocusChain(); w != row && row->isAncestorOf(w); w = w->nextInFocusChain()) {
                if (w->focusPolicy() & Qt::TabFocus)
                    last = w;
            }
            if (last)
                return last;
        }
    }
    return nullptr;
}

} // namespace

AppRulesSettingsView::~AppRulesSettingsView()
{
    // The blocks go with the list's layout: nothing may reach them after that.
    delete std::exchange(m_list, nullptr);
    m_blocks.clear();
}

qsizetype AppRulesSettingsView::firstIndexOf(const QString& bundleId) const
{
    const int count = m_ruleCount.value(bundleId);
    if (count == 0)
        return -1;
    if (count > 1) {
        if (!m_firstOfSharedKnown) {
            m_firstOfShared.clear();
            for (qsizetype i = m_rules.size() - 1; i >= 0; --i) {
                if (m_ruleCount.value(m_rules[i].bundleId) > 1)
                    m_firstOfShared.insert(m_rules[i].bundleId, i); // the earliest one is written last
            }
            m_firstOfSharedKnown = true;
        }
        return m_firstOfShared.value(bundleId, -1);
    }
    for (qsizetype i = 0; i < m_rules.size(); ++i) {
        if (m_rules[i].bundleId == bundleId)
            return i;
    }
    return -1;
}

const AppRule& AppRulesSettingsView::firstRuleOf(qsizetype index) const
{
    const AppRule& rule = m_rules[index];
    if (m_sharedIds == 0 || m_ruleCount.value(rule.bundleId) < 2)
        return rule;
    return m_rules[firstIndexOf(rule.bundleId)];
}

AppRuleBlock* AppRulesSettingsView::blockOf(qsizetype index) const
{
    // The last block that starts at or before the index holds it (an empty block starts where
    // the next one does).
    const auto after = std::upper_bound(m_blocks.cbegin(), m_blocks.cend(), index,
                                        [](qsizetype i, const AppRuleBlock* block) { return i < block->start; });
    return after == m_blocks.cbegin() ? nullptr : *std::prev(after);
}

void AppRulesSettingsView::placeBlocks()
{
    qsizetype start = 0;
    for (AppRuleBlock* block : std::as_const(m_blocks)) {
        block->start = start;
        start += block->count;
    }
}

void AppRulesSettingsView::countKinds(AppRuleBlock* block)
{
    std::fill(std::begin(block->kinds), std::end(block->kinds), 0);
    for (qsizetype i = block->start; i < block->start + block->count; ++i)
        ++block->kinds[rowKind(firstRuleOf(i))];
}

AppRuleRow* AppRulesSettingsView::makeRow(qsizetype index)
{
    const AppRule& rule = m_rules[index];
    const QString id = rule.bundleId;
    auto* row = new AppRuleRow(rule, actionBinding(id), stackBinding(id), heightBinding(id),
                               [this, id] { removeRulesFromRow(id); });
    row->refresh(firstRuleOf(index));
    row->setShowsDivider(index > 0);
    return row;
}

void AppRulesSettingsView::refresh()
{
    const QList<AppRule>& rules = m_store.settings().appRules;
    // A change of another setting leaves the store's list of rules as it was, shared with the
    // page's: nothing here depends on it.
    if (m_list && rules.isSharedWith(m_rules))
        return;

    // Only what lies between the equal start and the equal end is looked at: one rule added,
    // removed or changed costs a comparison of the rules around it, not the work of every rule.
    const qsizetype oldSize = m_rules.size();
    const qsizetype newSize = rules.size();
    qsizetype head = 0;
    while (head < oldSize && head < newSize && m_rules[head] == rules[head])
        ++head;
    qsizetype tail = 0;
    while (tail < oldSize - head && tail < newSize - head && m_rules[oldSize - 1 - tail] == rules[newSize - 1 - tail])
        ++tail;
    const qsizetype oldEnd = oldSize - tail;
    const qsizetype newEnd = newSize - tail;
    if (m_list && head == oldEnd && head == newEnd) {
        m_rules = rules; // equal rules in a list of their own
        return;
    }

    // The identifiers that come and go; an identifier with more than one rule has every row of
    // it show the first rule, wherever that now is.
    bool sharedIdTouched = false;
    const auto forget = [&](const QString& id) {
        const auto entry = m_ruleCount.find(id);
        sharedIdTouched = sharedIdTouched || *entry > 1;
        m_sharedIds -= *entry == 2 ? 1 : 0;
        if (--*entry == 0)
            m_ruleCount.erase(entry);
    };
    const auto remember = [&](const QString& id) {
        int& n = m_ruleCount[id];
        m_sharedIds += n == 1 ? 1 : 0;
        sharedIdTouched = sharedIdTouched || n > 0;
        ++n;
    };
    for (qsizetype i = head; i < oldEnd; ++i)
        forget(m_rules[i].bundleId);
    if (m_ruleCount.isEmpty())
        m_ruleCount.reserve(newEnd - head);
    for (qsizetype j = head; j < newEnd; ++j)
        remember(rules[j].bundleId);
    m_firstOfSharedKnown = false;

    // Entries are kept for the identifiers that still have a rule (so the focus stays where
    // the user is), in the stored order; the others go. Entries of one identifier are taken in
    // order.
    QHash<QString, QList<qsizetype>> old;
    old.reserve(oldEnd - head);
    for (qsizetype i = head; i < oldEnd; ++i)
        old[m_rules[i].bundleId].append(i);
    QHash<QString, qsizetype> taken;
    QList<qsizetype> from(newEnd - head, -1);
    QList<bool> keptOld(oldEnd - head, false);
    qsizetype addedCount = 0;
    qsizetype addedAt = -1;
    bool sameOrder = true;
    qsizetype lastKept = -1;
    if (old.isEmpty() && head < newEnd) {
        // Nothing to keep (the first fill, or rules only added): every entry is new.
        addedCount = newEnd - head;
        addedAt = newEnd - 1;
    }
    for (qsizetype j = old.isEmpty() ? newEnd : head; j < newEnd; ++j) {
        const auto kept = old.constFind(rules[j].bundleId);
        qsizetype& used = taken[rules[j].bundleId];
        if (kept != old.constEnd() && used < kept->size()) {
            from[j - head] = kept->at(used);
            keptOld[from[j - head] - head] = true;
            sameOrder = sameOrder && from[j - head] > lastKept;
            lastKept = from[j - head];
        } else {
            ++addedCount;
            addedAt = j;
        }
        ++used;
    }

    const bool settled = m_built && m_list && m_list->isVisible();
    QSet<AppRuleBlock*> changedBlocks;
    for (qsizetype i = head; i < oldEnd; ++i) {
        // A kept rule may have changed kind, a gone one leaves its block.
        AppRuleBlock* block = m_list ? blockOf(i) : nullptr;
        if (block)
            changedBlocks.insert(block);
        if (keptOld[i - head])
            continue;
        if (block)
            --block->count;
        AppRuleRow* row = m_rows[i];
        if (!row)
            continue;
        if (settled && !LatReduceMotionService::shared().isOn()) {
            // The row fades out in its place, taking no input, and the room closes when it
            // has gone: nothing moves, and nothing is laid out, within the click; then only
            // its block and the list of blocks are.
            row->setEnabled(false);
            row->setProperty("latLeaving", true);
            auto* effect = new AppRuleLeavingEffect(row);
            row->setGraphicsEffect(effect);
            auto* animation = new QVariantAnimation(effect);
            LatTheme::ease().applyTo(*animation, LatMotion::ReduceMotion::honour);
            animation->setStartValue(1.0);
            animation->setEndValue(0.0);
            QObject::connect(animation, &QVariantAnimation::valueChanged, effect,
                             [effect](const QVariant& v) { effect->setOpacity(v.toReal()); });
            QObject::connect(animation, &QVariantAnimation::finished, row, &QObject::deleteLater);
            animation->start();
            continue;
        }
        // Deleted later: the row's own remove button may be what is running now.
        row->hide();
        row->parentWidget()->layout()->removeWidget(row);
        row->deleteLater();
    }

    // The rows between the equal ends, in their new places.
    QList<AppRuleRow*> middle(newEnd - head, nullptr);
    for (qsizetype j = head; j < newEnd; ++j) {
        if (from[j - head] >= 0)
            middle[j - head] = m_rows[from[j - head]];
    }
    m_rows.remove(head, oldEnd - head);
    m_rows.insert(head, middle.size(), nullptr);
    std::copy(middle.cbegin(), middle.cend(), m_rows.begin() + head);
    m_rules = rules;
    placeBlocks();

    // The rows kept show their rules' texts and the values of the first rule of their
    // identifier: those between the equal ends, and, when an identifier with more than one
    // rule changed, every row of such an identifier.
    const auto follow = [&](qsizetype j) {
        if (AppRuleRow* row = m_rows[j]) {
            if (row->rule() != m_rules[j])
                row->setRule(m_rules[j]);
            row->refresh(firstRuleOf(j));
        }
    };
    for (qsizetype j = head; j < newEnd; ++j) {
        if (from[j - head] < 0)
            continue;
        follow(j);
    }
    if (sharedIdTouched) {
        for (qsizetype j = 0; j < m_rows.size(); ++j)
            follow(j);
    }

    AppRuleRow* added = nullptr;
    const bool rebuild = !m_list || !sameOrder || addedCount > 1 || (addedCount == 1 && m_rules.size() == 1);
    if (!rebuild && addedCount == 1) {
        // One new entry goes into its place, in the block of a neighbour; a row shown into a
        // visible block lays out that block and the list of blocks once.
        const qsizetype at = addedAt;
        const bool beforeNext = at + 1 < m_rules.size();
        const qsizetype neighbour = beforeNext ? at + 1 : at - 1;
        // The blocks were placed without the new entry: the next one is where it goes.
        AppRuleBlock* block = blockOf(beforeNext ? at : at - 1);
        if (block && block->count < largestBlock) {
            ++block->count;
            placeBlocks();
            changedBlocks.insert(block);
            if (block->built) {
                added = makeRow(at);
                m_rows[at] = added;
                auto* box = static_cast<QVBoxLayout*>(block->widget->layout());
                const int index = box->indexOf(m_rows[neighbour]) + (beforeNext ? 0 : 1);
                added->setParent(block->widget);
                box->insertWidget(index, added);
                // In the focus chain after the row before it.
                if (at > 0 && m_rows[at - 1] && m_rows[at - 1]->parentWidget() == block->widget)
                    QWidget::setTabOrder(m_rows[at - 1], added);
                added->show();
            }
        } else {
            addedCount = 2; // cut anew below
        }
    }
    if (rebuild || addedCount > 1) {
        rebuildList();
    } else {
        for (AppRuleBlock* block : std::as_const(changedBlocks))
            countKinds(block);
        if (sharedIdTouched) {
            for (AppRuleBlock* block : std::as_const(m_blocks))
                countKinds(block);
        }
        m_listLayout->invalidate();
    }
    updateDividers(rebuild || addedCount > 1);
    updateEstimates();
    m_empty->setVisible(m_rules.isEmpty());
    m_list->setVisible(!m_rules.isEmpty());
    if (settled && added)
        fadeIn(added);
    buildNearViewport();
}

void AppRulesSettingsView::rebuildList()
{
    // A new list, filled while it is hidden and shown once: showing each row into a visible
    // list would lay the whole page out once per row.
    QWidget* focus = QApplication::focusWidget();
    if (focus && !(m_list && m_list->isAncestorOf(focus)))
        focus = nullptr;
    // The rows kept move to the new list's blocks; the old list goes with what still fades in
    // it, and its blocks with it.
    QWidget* oldList = m_list;
    // The entries in blocks of a dozen or so. A block that already has a row is built at once
    // (its rows are kept); the others wait until they come near the viewport.
    m_blocks.clear();
    m_blocks.reserve((m_rules.size() + rowsPerBlock - 1) / rowsPerBlock);
    for (qsizetype start = 0; start < m_rules.size(); start += rowsPerBlock) {
        auto* block = new AppRuleBlock;
        block->start = start;
        block->count = std::min(rowsPerBlock, m_rules.size() - start);
        countKinds(block);
        m_blocks.append(block);
    }
    auto* list = new QWidget;
    list->hide();
    list->installEventFilter(this);
    m_listLayout = new AppRuleListLayout(list, m_blocks);
    m_list = list;
    for (qsizetype i = 0; i < m_rules.size(); ++i) {
        if (m_rows[i]) {
            AppRuleBlock* block = blockOf(i);
            buildBlock(block);
            i = block->start + block->count - 1;
        }
    }
    QLayout* card = m_group->card()->layout();
    if (oldList) {
        for (int i = 0; i < card->count(); ++i) {
            if (card->itemAt(i)->widget() == oldList) {
                delete card->takeAt(i);
                break;
            }
        }
        // What still fades in it goes with it, and its blocks with its layout.
        oldList->removeEventFilter(this);
        oldList->hide();
        oldList->deleteLater();
    }
    list->setParent(m_group->card());
    card->addItem(new EdgeToEdgeItem(list));
    list->setVisible(!m_rules.isEmpty());
    if (focus && focus->isVisible())
        focus->setFocus(Qt::OtherFocusReason);
}

void AppRulesSettingsView::buildBlock(AppRuleBlock* block)
{
    // A block whose build is under way has its widget already: it isn't built twice.
    if (!block || block->widget)
        return;
    // Moving a row that holds the focus into the block hands the focus on, and the page may
    // scroll to it: the blocks near the viewport are built after this one, not within it.
    const bool wasBuilding = std::exchange(m_building, true);
    // Filled while hidden, shown once.
    auto* widget = new QWidget(m_list);
    widget->hide();
    block->widget = widget;
    QVBoxLayout* box = columnLayout(widget);
    // A widget given a parent joins the end of its window's focus chain: the rows' controls
    // are put after the last control before the block, as they follow it on screen.
    QWidget* previous = nullptr;
    for (qsizetype b = m_blocks.indexOf(block) - 1; b >= 0 && !previous; --b)
        previous = lastControl(m_blocks[b]);
    if (!previous && m_list && !m_list->isWindow()) {
        // The first control before the list (the list's own descendants aside).
        QWidget* w = m_list->previousInFocusChain();
        while (w != m_list && (m_list->isAncestorOf(w) || !(w->focusPolicy() & Qt::TabFocus)))
            w = w->previousInFocusChain();
        previous = w == m_list ? nullptr : w;
    }
    for (qsizetype i = block->start; i < block->start + block->count; ++i) {
        AppRuleRow* row = m_rows[i];
        if (!row)
            row = m_rows[i] = makeRow(i);
        row->setParent(widget);
        box->addWidget(row);
        row->show();
        for (QWidget* control : controlsOf(row)) {
            if (previous)
                QWidget::setTabOrder(previous, control);
            previous = control;
        }
    }
    block->built = true;
    // A block moves when one above it changes height (a row gone, one added): what comes into
    // the viewport then is built.
    widget->installEventFilter(this);
    m_listLayout->addWidget(widget);
    m_listLayout->invalidate();
    widget->show();
    box->activate();
    m_building = wasBuilding;
}

AppRuleRow* AppRulesSettingsView::rowAt(qsizetype index)
{
    if (index < 0 || index >= m_rows.size())
        return nullptr;
    if (!m_rows[index])
        buildBlock(blockOf(index));
    return m_rows[index];
}

void AppRulesSettingsView::updateEstimates()
{
    if (!m_list)
        return;
    // Measured again at each width: the lines below a row wrap. The list's own width once a
    // layout has placed it (hidden or not), else the viewport's.
    const int width = m_list->width() > 0 && m_list->testAttribute(Qt::WA_Resized) ? m_list->width()
                                                                                   : scrollArea()->viewport()->width();
    if (width != m_sampleWidth) {
        m_sampleWidth = width;
        std::fill(std::begin(m_sampleHeight), std::end(m_sampleHeight), 0);
    }
    // Samples from the rows of the built blocks (the first row aside: it has no divider).
    for (const AppRuleBlock* block : std::as_const(m_blocks)) {
        if (m_sampleHeight[0] && m_sampleHeight[1] && m_sampleHeight[2])
            break;
        if (!block->built)
            continue;
        for (qsizetype i = std::max<qsizetype>(1, block->start); i < block->start + block->count; ++i) {
            AppRuleRow* row = m_rows[i];
            if (!row || !row->isEnabled())
                continue;
            int& sample = m_sampleHeight[rowKind(firstRuleOf(i))];
            if (sample == 0) {
                // Measured as it will show: a row not shown yet hasn't had its style's fonts
                // and margins.
                row->ensurePolished();
                sample = row->hasHeightForWidth() ? row->heightForWidth(width) : row->sizeHint().height();
            }
        }
    }
    const int fallback = std::max({m_sampleHeight[0], m_sampleHeight[1], m_sampleHeight[2], 49});
    bool changed = false;
    for (AppRuleBlock* block : std::as_const(m_blocks)) {
        if (block->built)
            continue;
        int estimate = 0;
        for (int kind = 0; kind < 3; ++kind)
            estimate += block->kinds[kind] * (m_sampleHeight[kind] > 0 ? m_sampleHeight[kind] : fallback);
        changed = changed || estimate != block->estimate;
        block->estimate = estimate;
    }
    if (changed) {
        m_listLayout->invalidate();
        m_list->updateGeometry();
    }
}

void AppRulesSettingsView::buildNearViewport()
{
    if (!m_list || m_building || m_rules.isEmpty())
        return;
    m_building = true;
    QScrollArea* area = scrollArea();
    const int width
        = m_list->width() > 0 && m_list->testAttribute(Qt::WA_Resized) ? m_list->width() : area->viewport()->width();
    // The viewport in the list's terms. Before the list has been placed, its top is taken as
    // the canvas's, which builds a little more rather than less.
    const int listTop = m_list->testAttribute(Qt::WA_WState_Visible) ? m_list->mapTo(area->widget(), QPoint()).y() : 0;
    const int top = area->verticalScrollBar()->value() - listTop;
    const int bottom = top + area->viewport()->height();
    if (bottom < 0) {
        // The list starts below the viewport (the page is still being laid out): nothing of it
        // shows, and the last block, which stands for "past the end", is not what will.
        m_building = false;
        return;
    }
    // Built blocks change height, which moves the ones below: until nothing more is built.
    for (bool more = true; more;) {
        more = false;
        int y = 0;
        qsizetype firstShown = -1;
        qsizetype lastShown = -1;
        for (qsizetype b = 0; b < m_blocks.size() && y <= bottom; ++b) {
            const int h = m_blocks[b]->heightAt(width);
            if (y + h >= top) {
                if (firstShown < 0)
                    firstShown = b;
                lastShown = b;
            }
            y += h;
        }
        if (firstShown < 0)
            firstShown = lastShown = m_blocks.size() - 1;
        // One block more on each side, so that a short scroll finds rows already there.
        firstShown = std::max<qsizetype>(0, firstShown - 1);
        lastShown = std::min<qsizetype>(m_blocks.size() - 1, lastShown + 1);
        for (qsizetype b = firstShown; b <= lastShown; ++b) {
            if (!m_blocks[b]->built) {
                buildBlock(m_blocks[b]);
                more = true;
            }
        }
        if (more)
            updateEstimates();
    }
    m_building = false;
}

bool AppRulesSettingsView::eventFilter(QObject* watched, QEvent* event)
{
    if (m_list && watched->parent() == m_list && event->type() == QEvent::Move) {
        buildNearViewport();
    } else if (watched == m_list && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
        const auto* resize = event->type() == QEvent::Resize ? static_cast<QResizeEvent*>(event) : nullptr;
        if (resize && resize->size().width() != resize->oldSize().width())
            updateEstimates(); // the rows' lines wrap anew
        buildNearViewport();
    } else if (watched == scrollArea()->viewport() && event->type() == QEvent::Resize) {
        buildNearViewport();
    }
    return SettingsPage::eventFilter(watched, event);
}

bool AppRulesSettingsView::focusNextPrevChild(bool next)
{
    // Tab out of a block into one not built yet builds it first, so that the focus moves on
    // to its first (or last) row rather than past the list.
    QWidget* focus = QApplication::focusWidget();
    if (focus && m_list && m_list->isAncestorOf(focus)) {
        QWidget* widget = focus;
        while (widget && widget->parentWidget() != m_list)
            widget = widget->parentWidget();
        qsizetype b = m_blocks.size() - 1;
        while (b >= 0 && m_blocks[b]->widget != widget)
            --b;
        if (b >= 0) {
            for (b += next ? 1 : -1; b >= 0 && b < m_blocks.size(); b += next ? 1 : -1) {
                if (m_blocks[b]->count == 0)
                    continue; // an empty block: the next one
                buildBlock(m_blocks[b]);
                break;
            }
        }
    }
    return SettingsPage::focusNextPrevChild(next);
}

void AppRulesSettingsView::updateDividers(bool all)
{
    // Only the first row has none: after a change in place only the first two rows can have
    // changed places with the first.
    const qsizetype end = all ? m_rows.size() : std::min<qsizetype>(2, m_rows.size());
    for (qsizetype i = 0; i < end; ++i) {
        if (m_rows[i])
            m_rows[i]->setShowsDivider(i > 0);
    }
}

QWidget* latAppRulesPage() { return new AppRulesSettingsView; }

#include "AppRulesSettingsView.moc"
