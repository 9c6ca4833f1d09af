#include "SettingsWindow/SettingsRootView.h"

#include "Brand/LatLogo.h"
#include "Core/App/LatApp.h"
#include "Core/Design/LatAppearance.h"
#include "Core/Design/LatTheme.h"
#include "Kit/LatAccessibleQuiet.h"
#include "Kit/LatAccessibleRegistration.h"
#include "Kit/LatAccessibleWindow.h"
#include "Kit/LatFitScroll.h"
#include "Kit/LatLabel.h"
#include "Kit/LatSurface.h"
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
#include <QEvent>
#include <QHBoxLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <cmath>

namespace {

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

} // namespace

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
