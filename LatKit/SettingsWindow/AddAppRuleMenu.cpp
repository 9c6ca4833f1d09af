/*
 * Builds the "Add App" capsule button, which lists the running applications in a menu under it. A
 * click, Space, Return, Enter or an unmodified Down arrow fills the menu and pops it up. Choosing
 * an entry hands a float rule for that app to the callback given at construction. The menu is made
 * on first opening and refilled on every opening, so it follows what is running, and which apps
 * have rules, at that moment. A screen reader meets a menu button whose show-menu and press
 * actions both click it.
 */
#include "SettingsWindow/AddAppRuleMenu.h"

#include "Core/Design/LatTheme.h"
#include "Kit/LatAccessibleAnnouncement.h"
#include "Kit/LatAccessibleRegistration.h"
#include "Kit/LatMenuTitle.h"
#include "Kit/LatSymbols.h"
#include "Platform/RunningApplications.h"
#include "SettingsWindow/AppIcons.h"

#include <QAccessibleWidget>
#include <QCollator>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace {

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
        // Both actions go through click(), so they open the menu by the same path as the mouse; a
        // disabled button ignores them.
        if (action == showMenuAction() || action == pressAction()) {
            if (widget()->isEnabled())
                static_cast<AddAppRuleMenu*>(widget())->click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }
};

void installAccessibleFactory()
{
    // The function-local static registers the factory once, however many buttons are made.
    static const LatAccessibleRegistration registration{
        {"AddAppRuleMenu", latAccessible<AddMenuAccessible>},
    };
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
    // Any listing with this process's id adds its identifier, so the menu never offers this
    // application itself.
    for (const LatRunningApplication& app : apps) {
        if (app.processIdentifier == self && !app.bundleIdentifier.isEmpty())
            ids.insert(app.bundleIdentifier);
    }
    return ids;
}

} // namespace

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
        // Skips apps that aren't regular, have no identifier, are this application, already have a
        // rule (only when m_hasRule is set), or repeat an identifier already taken, so the first
        // listing of an identifier wins.
        if (!app.regular || id.isEmpty() || own.contains(id) || (m_hasRule && m_hasRule(id)) || taken.contains(id))
            continue;
        taken.insert(id);
        // An app without a localized name is shown by its identifier.
        found.append({id, app.localizedName.isEmpty() ? id : app.localizedName, AppIcons::icon(id)});
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Case-insensitive, locale-aware order; the stable sort keeps the listing's order for equal
    // names.
    std::stable_sort(found.begin(), found.end(),
                     [&](const Candidate& a, const Candidate& b) { return collator.compare(a.name, b.name) < 0; });
    return found;
}

void AddAppRuleMenu::fillMenu()
{
    // Cleared first, so a reopened menu doesn't keep the previous opening's entries.
    m_menu->clear();
    const QList<Candidate> list = candidates();
    if (list.isEmpty()) {
        m_menu->addAction(tr("No other running apps"))->setEnabled(false);
        return;
    }
    for (const Candidate& candidate : list) {
        QAction* item = m_menu->addAction(candidate.icon, latPlainMenuTitle(candidate.name));
        // Each entry's lambda holds its own copy of the rule, always with the float action.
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
    // Opens 4 below the button's bottom-left corner.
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
    // Padding on both sides, the 12-point symbol box, the gap and the label's width, rounded up;
    // the height is always faceHeight.
    return {int(std::ceil(2 * horizontalPadding + symbol + symbolSpacing + text)), faceHeight};
}

void AddAppRuleMenu::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(rect());
    const QColor clear(0, 0, 0, 0);
    // The fill fades in from transparent to fillStrong as hoverProgress rises; at zero alpha
    // nothing is filled.
    const QColor fill = LatTheme::mix(clear, LatTheme::fillStrong, hoverProgress());
    if (fill.alpha() > 0)
        p.fillPath(LatTheme::capsule(r), fill);
    p.setPen(QPen(LatTheme::line.resolve(), 1));
    p.setBrush(Qt::NoBrush);
    // Inset by half a pixel so the 1-wide outline lies wholly inside the rect.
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
        // Half the ring's width in, so the whole ring stays inside the button.
        const qreal inset = LatTheme::focusRingWidth / 2;
        p.drawPath(LatTheme::capsule(r.adjusted(inset, inset, -inset, -inset)));
    }
}

void AddAppRuleMenu::keyPressEvent(QKeyEvent* event)
{
    // An unmodified Down opens the menu too.
    if (isActivationKey(event) || (event->key() == Qt::Key_Down && event->modifiers() == Qt::NoModifier)) {
        click();
        event->accept();
        return;
    }
    LatHoverButton::keyPressEvent(event);
}

bool AddAppRuleMenu::hitButton(const QPoint& pos) const
{
    // Only points inside the capsule count, not the corners beyond its rounded ends; the
    // half-pixel offset tests each pixel's centre.
    return LatTheme::capsule(QRectF(rect())).contains(QPointF(pos) + QPointF(0.5, 0.5));
}
