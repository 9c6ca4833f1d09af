#include "SettingsWindow/SettingsWindow.h"

#include "Brand/LatLogo.h"
#include "Core/App/LatApp.h"
#include "Core/App/LatWindowId.h"
#include "Core/Design/LatAppearance.h"
#include "Core/Design/LatTheme.h"
#include "Kit/LatAccessibility.h"
#include "Kit/LatAccessibleQuiet.h"
#include "Kit/LatFitScroll.h"
#include "Kit/LatLabel.h"
#include "Kit/LatSurface.h"
#include "Kit/LatSymbols.h"
#include "Kit/LatTextPicture.h"
#include "Platform/ReduceMotion.h"
#include "SettingsWindow/AboutPage.h"
#include "SettingsWindow/AppRulesSettingsView.h"
#include "SettingsWindow/GeneralSettingsView.h"
#include "SettingsWindow/GesturesPage.h"
#include "SettingsWindow/LayoutPage.h"
#include "SettingsWindow/SettingsColors.h"
#include "SettingsWindow/SetupSettingsView.h"
#include "SettingsWindow/ShortcutsSettingsView.h"
#include "SettingsWindow/WorkspacesPage.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHoverEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <cmath>

namespace {

constexpr int kRowsInset = 10;     // the rows' stack inside the sidebar, left and right
constexpr int kRowPadding = 2;     // above and below each row's rounded background
constexpr int kRowHeight = 32;     // the rounded background
constexpr int kRowInnerInset = 10; // symbol and title inside the background
constexpr int kSymbolFrame = 18;
constexpr int kSymbolGap = 10;
constexpr qreal kRowRadius = 8;
constexpr int kSeparatorInset = 10;

// Colours mix as premultiplied values, so a fade from clear keeps the target's hue.
QColor fadeIn(const QColor& to, qreal t)
{
    QColor c = to;
    c.setAlphaF(float(to.alphaF() * std::clamp(t, 0.0, 1.0)));
    return c;
}

// One section in the sidebar: its symbol and title on a rounded background that shows the
// selection (fillStrong) or the pointer (fill, faded in and out). It takes no focus of its
// own: the sidebar is the control, and a click on a row focuses the sidebar.
class SettingsSidebarRow : public QWidget
{
    Q_OBJECT
public:
    SettingsSidebarRow(SettingsSection section, QWidget* parent) : QWidget(parent), m_section(section)
    {
        setAttribute(Qt::WA_Hover);
        setFixedHeight(kRowHeight + 2 * kRowPadding);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        m_hover.setParent(this);
        QObject::connect(&m_hover, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            m_hoverProgress = v.toReal();
            update();
        });
    }

    SettingsSection section() const { return m_section; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected)
    {
        if (selected == m_selected)
            return;
        m_selected = selected;
        update();
    }
    bool isHovering() const { return m_hovering; }
    QRectF background() const { return QRectF(0, kRowPadding, width(), kRowHeight); }

    std::function<void()> action;

protected:
    bool event(QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::HoverEnter:
        case QEvent::HoverMove: setHovering(rect().contains(static_cast<QHoverEvent*>(e)->position().toPoint())); break;
        case QEvent::HoverLeave: setHovering(false); break;
        default: break;
        }
        return QWidget::event(e);
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton)
            m_pressed = true;
        QWidget::mousePressEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        const bool click = m_pressed && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
        m_pressed = false;
        if (click && action)
            action();
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF bg = background();
        if (m_selected)
            LatSurface::fill(p, bg, kRowRadius, LatTheme::fillStrong);
        else if (m_hoverProgress > 0)
            LatSurface::fill(p, bg, kRowRadius, fadeIn(LatTheme::fill, m_hoverProgress));

        auto* sidebar = static_cast<SettingsSidebar*>(parentWidget());
        if (m_selected && sidebar->hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
            // The sidebar is one control; its focus shows on the row that the arrows move.
            p.setPen(QPen(palette().color(QPalette::Active, QPalette::Highlight), LatTheme::focusRingWidth));
            p.setBrush(Qt::NoBrush);
            p.drawPath(LatTheme::continuousRect(bg.adjusted(1, 1, -1, -1), kRowRadius - 1));
        }

        const QColor symbolColor = m_selected ? QColor(LatTheme::ink) : QColor(LatTheme::muted);
        const QRectF symbolRect(kRowInnerInset, bg.top(), kSymbolFrame, bg.height());
        LatSymbols::paint(p, symbolRect, m_section.symbol(), 12.5, QFont::Normal, symbolColor);

        p.setFont(LatTheme::sans(13, m_selected ? QFont::Medium : QFont::Normal));
        p.setPen(QColor(LatTheme::ink));
        const qreal textLeft = symbolRect.right() + kSymbolGap;
        const QRectF textRect(textLeft, bg.top(), std::max(0.0, bg.right() - kRowInnerInset - textLeft), bg.height());
        latDrawText(p, textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_section.title());
    }

private:
    void setHovering(bool hovering)
    {
        if (hovering == m_hovering)
            return;
        m_hovering = hovering;
        m_hover.stop();
        LatTheme::ease().applyTo(m_hover);
        m_hover.setStartValue(m_hoverProgress);
        m_hover.setEndValue(hovering ? 1.0 : 0.0);
        m_hover.start();
    }

    SettingsSection m_section;
    bool m_selected = false;
    bool m_hovering = false;
    bool m_pressed = false;
    qreal m_hoverProgress = 0;
    QVariantAnimation m_hover;
};

// The 1-pixel hairline between two rows; clear (but still there) next to the selected row.
class SidebarSeparator : public QWidget
{
public:
    explicit SidebarSeparator(QWidget* parent) : QWidget(parent)
    {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    bool shown = true;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!shown)
            return;
        QPainter p(this);
        LatSurface::fillHairline(p, QRectF(kSeparatorInset, 0, width() - 2 * kSeparatorInset, 1), LatTheme::lineSoft);
    }
};

// The divider between sidebar and page.
class SettingsDividerLine : public QWidget
{
public:
    explicit SettingsDividerLine(QWidget* parent) : QWidget(parent) { setFixedWidth(1); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        LatSurface::fillHairline(p, rect(), LatTheme::line);
    }
};

// Shows the new page rising and fading in: a picture of the page, taken at the first frame,
// drawn over the window's background a little higher and stronger each frame. The page itself
// sits underneath at its place of the moment (its geometry follows the rise) but is not
// painted while this opaque cover hides it: repainting a whole page 30 times cost several
// switches' worth of CPU. Over a solid background this looks the same as the page's own
// opacity rising (an opacity effect would render the page offscreen every frame, and Qt draws
// only one of two nested effects, so a block in the disabled look would flash at full
// strength).
class PageCover : public QWidget
{
public:
    explicit PageCover(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_OpaquePaintEvent);
        hide();
    }
    qreal opacity = 0; // of the cover: the page shows through at 1 - opacity
    int offset = 0;    // how far below its place the page is drawn
    QPointer<QWidget> page;

    void forgetPicture()
    {
        m_picture = QPixmap();
        m_drawnOpacity = -1;
        m_drawnOffset = -1;
    }

    // The curve covers most of the way in its first third and then creeps: a frame that
    // would move nothing by a pixel and change the page's strength by less than an eye can
    // tell between two frames is not drawn. The page itself shows at full strength the
    // moment the rise ends.
    bool wouldLookDifferent() const
    {
        constexpr qreal visibleStep = 4.0 / 255;
        return offset != m_drawnOffset || std::abs(opacity - m_drawnOpacity) >= visibleStep;
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (m_picture.isNull() && page)
            takePicture();
        m_drawnOpacity = opacity;
        m_drawnOffset = offset;
        QPainter p(this);
        const QColor background = SettingsColors::windowBackground;
        const QRect area = event->rect();
        // In bands: Qt splits a blend taller than about 96 rows over its thread pool, which
        // costs more in hand-offs than one frame of this size saves.
        constexpr int band = 64;
        for (int top = area.top(); top <= area.bottom(); top += band) {
            const QRect rows(area.left(), top, area.width(), std::min(band, area.bottom() - top + 1));
            p.fillRect(rows, background);
            if (m_picture.isNull())
                continue;
            p.save();
            p.setClipRect(rows);
            p.setOpacity(std::clamp(1 - opacity, 0.0, 1.0));
            p.drawPixmap(QPoint(0, offset), m_picture);
            p.restore();
        }
    }

private:
    void takePicture()
    {
        const qreal dpr = devicePixelRatioF();
        m_picture = QPixmap((QSizeF(page->size()) * dpr).toSize());
        m_picture.setDevicePixelRatio(dpr);
        m_picture.fill(QColor(SettingsColors::windowBackground));
        page->render(&m_picture, QPoint(), QRegion(), QWidget::DrawChildren);
    }

    QPixmap m_picture;
    qreal m_drawnOpacity = -1;
    int m_drawnOffset = -1;
};

// A row to a screen reader: a list item, selectable, selected while its page shows, focused
// while the sidebar has the focus and the row is the selected one. Pressing it selects it.
class SidebarRowAccessible : public QAccessibleWidget
{
public:
    explicit SidebarRowAccessible(SettingsSidebarRow* row) : QAccessibleWidget(row, QAccessible::ListItem) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return row()->section().title();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.selectable = true;
        s.selected = row()->isSelected();
        s.focusable = true;
        s.focused = row()->isSelected() && row()->parentWidget()->hasFocus();
        return s;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override
    {
        if (action == pressAction() && row()->action)
            row()->action();
    }

private:
    SettingsSidebarRow* row() const { return static_cast<SettingsSidebarRow*>(widget()); }
};

// The sidebar to a screen reader: a list named "Settings sections" whose children are the
// eight rows (the hairlines are decoration).
class SidebarAccessible : public QAccessibleWidget
{
public:
    explicit SidebarAccessible(SettingsSidebar* sidebar) : QAccessibleWidget(sidebar, QAccessible::List)
    {
        // Looked up once: the section list is fixed.
        for (const SettingsSection section : SettingsSection::allCases())
            m_rows.append(sidebar->row(section));
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return QCoreApplication::translate("Lattimo", "Settings sections");
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return int(m_rows.size()); }
    QAccessibleInterface* child(int index) const override
    {
        return index >= 0 && index < m_rows.size() ? QAccessible::queryAccessibleInterface(m_rows[index]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child ? int(m_rows.indexOf(static_cast<QWidget*>(child->object()))) : -1;
    }
    QAccessibleInterface* focusChild() const override
    {
        auto* sidebar = static_cast<SettingsSidebar*>(widget());
        return sidebar->hasFocus() ? QAccessible::queryAccessibleInterface(sidebar->row(sidebar->selection()))
                                   : nullptr;
    }

private:
    QList<QWidget*> m_rows;
};

SettingsSidebarRow* asRow(QWidget* w) { return static_cast<SettingsSidebarRow*>(w); }

} // namespace

// Sidebar

SettingsSidebar::SettingsSidebar(SettingsSection selection, QWidget* parent) : QWidget(parent), m_selection(selection)
{
    static const LatAccessibleRegistration registration{
        {"SettingsSidebar", latAccessible<SidebarAccessible, SettingsSidebar>},
        {"SettingsSidebarRow", latAccessible<SidebarRowAccessible, SettingsSidebarRow>},
    };

    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kRowsInset, 0, kRowsInset, 0);
    layout->setSpacing(0);
    const auto all = SettingsSection::allCases();
    for (int i = 0; i < all.size(); ++i) {
        if (i > 0) {
            auto* separator = new SidebarSeparator(this);
            m_separators.append(separator);
            layout->addWidget(separator);
        }
        auto* row = new SettingsSidebarRow(all[i], this);
        const SettingsSection section = all[i];
        row->action = [this, section] { emit onSelect(section); };
        m_rows.append(row);
        layout->addWidget(row);
    }
    setSelection(selection);
    connect(&LatAppearance::shared(), &LatAppearance::changed, this, [this] {
        for (QWidget* w : std::as_const(m_rows))
            w->update();
        for (QWidget* w : std::as_const(m_separators))
            w->update();
    });
}

QWidget* SettingsSidebar::row(SettingsSection section) const
{
    return m_rows.value(int(SettingsSection::Value(section)));
}

bool SettingsSidebar::separatorVisible(int index, SettingsSection selection)
{
    const auto all = SettingsSection::allCases();
    if (index <= 0 || index >= all.size())
        return false;
    return all[index] != selection && all[index - 1] != selection;
}

bool SettingsSidebar::isSeparatorShown(int index) const
{
    if (index <= 0 || index > m_separators.size())
        return false;
    return static_cast<SidebarSeparator*>(m_separators[index - 1])->shown;
}

void SettingsSidebar::setSelection(SettingsSection selection)
{
    const bool changed = selection != m_selection;
    const SettingsSection previous = m_selection;
    m_selection = selection;
    for (QWidget* w : std::as_const(m_rows))
        asRow(w)->setSelected(asRow(w)->section() == selection);
    for (int i = 0; i < m_separators.size(); ++i) {
        auto* separator = static_cast<SidebarSeparator*>(m_separators[i]);
        separator->shown = separatorVisible(i + 1, selection);
        separator->update();
    }
    if (changed && QAccessible::isActive()) {
        QWidget* current = row(selection);
        QAccessible::State selected;
        selected.selected = true;
        // Only the two rows whose selection changed.
        for (QWidget* w : {row(previous), current}) {
            QAccessibleStateChangeEvent change(w, selected);
            QAccessible::updateAccessibility(&change);
        }
        if (hasFocus()) {
            QAccessibleEvent focus(current, QAccessible::Focus);
            QAccessible::updateAccessibility(&focus);
        }
    }
}

std::optional<SettingsSection> SettingsSidebar::neighbour(SettingsSection from, int key)
{
    const auto all = SettingsSection::allCases();
    const qsizetype at = all.indexOf(from);
    if (at < 0)
        return std::nullopt;
    if (key == Qt::Key_Up && at > 0)
        return all[at - 1];
    if (key == Qt::Key_Down && at < all.size() - 1)
        return all[at + 1];
    return std::nullopt;
}

void SettingsSidebar::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
        // Every arrow ends here: none may scroll a page or move the focus.
        event->accept();
        if (event->modifiers() & ~Qt::KeypadModifier)
            return;
        if (const auto next = neighbour(m_selection, event->key()))
            emit onSelect(*next);
        return;
    default: QWidget::keyPressEvent(event);
    }
}

void SettingsSidebar::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    row(m_selection)->update();
    // Qt tells a screen reader of the list's focus after this handler returns, and a reader
    // then reads the list alone ("Settings sections, list with 8 items"): the selected row's
    // focus follows on the next turn, so entering the sidebar says the section too.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (hasFocus() && QAccessible::isActive()) {
                QAccessibleEvent focus(row(m_selection), QAccessible::Focus);
                QAccessible::updateAccessibility(&focus);
            }
        },
        Qt::QueuedConnection);
}

void SettingsSidebar::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    row(m_selection)->update();
}

// Root view

SettingsRootView::SettingsRootView(QWidget* parent)
    : QWidget(parent)
    , m_sidebar(new SettingsSidebar(LatSettingsNavigation::shared().selection()))
    , m_pageArea(new QWidget)
    , m_rise(new QVariantAnimation(this))
{
    static const LatAccessibleRegistration registration{
        {"SettingsRootView", latAccessibleWindow<QAccessible::Window>},
    };
    m_cover = new PageCover(m_pageArea);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto* column = new QWidget;
    // Its scroll bar, when a short window shows one, takes its width from the column's right
    // padding rather than from the page.
    column->setMinimumWidth(sidebarWidth - sidebarScrollBarWidth);
    column->setMaximumWidth(sidebarWidth);
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);

    auto* logoRow = new QHBoxLayout;
    logoRow->setContentsMargins(20, 50, 20, 18);
    logoRow->addWidget(new LatLogo(15));
    logoRow->addStretch();
    stack->addLayout(logoRow);
    stack->addWidget(m_sidebar);
    stack->addSpacerItem(new QSpacerItem(0, 12, QSizePolicy::Minimum, QSizePolicy::Expanding));

    QFont versionFont = LatTheme::mono(10.5, QFont::Normal);
    versionFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    m_version = new LatLabel(QStringLiteral("v") + LatApp::version(), versionFont, LatTheme::muted);
    auto* versionRow = new QHBoxLayout;
    versionRow->setContentsMargins(20, 0, 20, 16);
    versionRow->addWidget(m_version);
    stack->addLayout(versionRow);

    // A window shorter than the sidebar (a small screen at a large scale) scrolls it; the
    // page scrolls on its own.
    auto* sidebarScroll = new LatFitScroll(column, this);
    sidebarScroll->setSideways(false);
    sidebarScroll->setFixedWidth(sidebarWidth);
    row->addWidget(sidebarScroll);
    row->addWidget(new SettingsDividerLine(this));
    row->addWidget(m_pageArea, 1);
    m_pageArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_pageArea->installEventFilter(this);

    LatTheme::ease().applyTo(*m_rise);
    m_rise->setStartValue(0.0);
    m_rise->setEndValue(1.0);
    connect(m_rise, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        const qreal t = v.toReal();
        m_offset = riseDistance * (1 - t);
        auto* cover = static_cast<PageCover*>(m_cover);
        cover->opacity = 1 - t;
        cover->offset = qRound(m_offset);
        placePage();
        if (cover->wouldLookDifferent())
            m_cover->update();
    });
    connect(m_rise, &QVariantAnimation::finished, this, [this] {
        m_offset = 0;
        m_cover->hide();
        static_cast<PageCover*>(m_cover)->forgetPicture();
        placePage();
    });

    connect(m_sidebar, &SettingsSidebar::onSelect, this, &SettingsRootView::select);
    auto& navigation = LatSettingsNavigation::shared();
    connect(&navigation, &LatSettingsNavigation::selectionChanged, this, [this](SettingsSection section) {
        m_sidebar->setSelection(section);
        showPage(section);
    });
    connect(&LatAppearance::shared(), &LatAppearance::changed, this, qOverload<>(&QWidget::update));
    showPage(navigation.selection());
}

QWidget* SettingsRootView::detail(SettingsSection section)
{
    switch (section) {
    case SettingsSection::general: return latGeneralPage();
    case SettingsSection::layout: return latLayoutPage();
    case SettingsSection::gestures: return latGesturesPage();
    case SettingsSection::appRules: return latAppRulesPage();
    case SettingsSection::workspaces: return latWorkspacesPage();
    case SettingsSection::setup: return latSetupPage();
    case SettingsSection::about: return latAboutPage();
    case SettingsSection::shortcuts: return latShortcutsPage();
    }
    return latGeneralPage(); // not reached: every section has its page
}

bool SettingsRootView::isAnimating() const { return m_rise->state() == QAbstractAnimation::Running; }

void SettingsRootView::select(SettingsSection section)
{
    auto& navigation = LatSettingsNavigation::shared();
    if (section == navigation.selection())
        return;
    m_animateNext = !LatReduceMotionService::shared().isOn();
    navigation.setSelection(section);
    m_animateNext = false;
}

void SettingsRootView::showPage(SettingsSection section)
{
    const bool animated = m_animateNext;
    m_animateNext = false;
    m_rise->stop();
    m_cover->hide();
    static_cast<PageCover*>(m_cover)->forgetPicture();
    // A screen reader hears the section's name from the sidebar and reads the page's controls
    // as it reaches them: the hundreds of controls going and coming stay quiet, only the
    // pages themselves are said to go and come.
    LatAccessibleQuiet quiet;
    if (m_page) {
        // The outgoing page has no transition of its own: it is gone at once.
        quiet.hush(m_page);
        m_page->hide();
        m_page->deleteLater();
    }
    QWidget* page = detail(section);
    page->setParent(m_pageArea);
    quiet.hush(page);
    m_page = page;
    if (animated) {
        auto* cover = static_cast<PageCover*>(m_cover);
        cover->opacity = 1;
        cover->offset = riseDistance;
        cover->page = page;
        m_offset = riseDistance;
    } else {
        m_offset = 0;
    }
    placePage();
    page->show();
    if (animated) {
        m_cover->setGeometry(m_pageArea->rect());
        m_cover->raise();
        m_cover->show();
        m_rise->start();
    }
    emit pageReplaced(page, animated);
}

void SettingsRootView::placePage()
{
    if (m_page) {
        if (m_page->size() != m_pageArea->size())
            static_cast<PageCover*>(m_cover)->forgetPicture(); // taken again at the new size
        m_page->setGeometry(0, qRound(m_offset), m_pageArea->width(), m_pageArea->height());
    }
    m_cover->setGeometry(m_pageArea->rect());
}

qreal SettingsRootView::pageOpacity() const
{
    return m_cover->isVisible() ? 1 - static_cast<PageCover*>(m_cover)->opacity : 1.0;
}

bool SettingsRootView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pageArea && event->type() == QEvent::Resize)
        placePage();
    return QWidget::eventFilter(watched, event);
}

void SettingsRootView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    LatSurface::fillRect(p, rect(), SettingsColors::windowBackground);
}

LatWindowScene latSettingsWindow()
{
    return {LatWindowId::settings, [] {
                auto* w = new SettingsRootView;
                w->setWindowTitle(QCoreApplication::translate("Lattimo", "Settings"));
                w->setMinimumSize(680, 460);
                w->resize(760, 540);
                return w;
            }};
}

#include "SettingsWindow.moc"
