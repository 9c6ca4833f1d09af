#include "SettingsWindow/ShortcutEditorPopup.h"

#include "Core/Design/LatAppearance.h"
#include "Core/Design/LatTheme.h"
#include "Kit/LatAccessiblePopup.h"
#include "Kit/LatAccessibleRegistration.h"
#include "Kit/LatSurface.h"
#include "Platform/DesktopShortcuts.h"
#include "SettingsWindow/SettingsColors.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

ShortcutEditorPopup::ShortcutEditorPopup(const LatShortcutAction& action, std::function<void()> onClose,
                                         QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint), m_editor(new ShortcutEditor(action, std::move(onClose)))
{
    static const LatAccessibleRegistration registration{
        {"ShortcutEditorPopup", latAccessiblePopup<QAccessible::Dialog>},
    };
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(m_editor);
    setAccessibleName(action.title);
    connect(&LatAppearance::shared(), &LatAppearance::changed, this, qOverload<>(&QWidget::update));
}

void ShortcutEditorPopup::replaceEditor(const LatShortcutAction& action, std::function<void()> onClose)
{
    ShortcutEditor* old = m_editor;
    old->stopRecording();
    m_editor = new ShortcutEditor(action, std::move(onClose));
    // The layout's item for the old editor comes back to the caller to delete.
    delete layout()->replaceWidget(old, m_editor);
    delete old;
    setAccessibleName(action.title);
}

QRect ShortcutEditorPopup::placement(const QRect& anchor, const QSize& size, const QRect& available)
{
    QRect r(QPoint(0, 0), size);
    r.moveTop(anchor.center().y() - size.height() / 2);
    r.moveLeft(anchor.right() + 1 + gap);
    if (r.right() > available.right() && anchor.left() - gap - size.width() >= available.left())
        r.moveRight(anchor.left() - 1 - gap);
    // Kept inside the screen's usable area; a popup larger than it starts at its top left.
    r.moveLeft(std::max(available.left(), std::min(r.left(), available.right() + 1 - size.width())));
    r.moveTop(std::max(available.top(), std::min(r.top(), available.bottom() + 1 - size.height())));
    return r;
}

void ShortcutEditorPopup::popUp(const QRect& anchor)
{
    m_anchor = anchor;
    adjustSize();
    place();
    show();
    m_editor->recorderBox()->setFocus(Qt::PopupFocusReason);
    // The first read of the desktop's shortcuts in a process is slow (GNOME's loads GIO, 9 to
    // 17 ms; KDE Plasma's reads every application entry, a few ms): done once the popup is up,
    // so that the first recorded combination's check isn't.
    QTimer::singleShot(0, this, [] { LatDesktopShortcutsService::shared().current(); });
}

void ShortcutEditorPopup::place()
{
    QScreen* screen = QGuiApplication::screenAt(m_anchor.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(m_anchor.topLeft(), size());
    move(placement(m_anchor, size(), available).topLeft());
}

void ShortcutEditorPopup::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Grown or shrunk by lines that came or went: still beside the row, still on the screen.
    if (!m_anchor.isNull())
        place();
}

void ShortcutEditorPopup::mousePressEvent(QMouseEvent* event)
{
    // Outside: taken by the owner, or closing the popup (QWidget's own handling of a popup).
    if (!rect().contains(event->position().toPoint()) && m_outsidePress
        && m_outsidePress(event->globalPosition().toPoint())) {
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void ShortcutEditorPopup::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(LatTheme::raised));
    // The popup has the fill of the rows it covers, and no shadow (a plain window can't draw
    // outside itself): its edge alone tells where it ends.
    const QRectF r(rect());
    const QColor edge = SettingsColors::popupEdge;
    LatSurface::fillHairline(p, QRectF(r.left(), r.top(), r.width(), 1), edge);
    LatSurface::fillHairline(p, QRectF(r.left(), r.bottom() - 1, r.width(), 1), edge, true);
    LatSurface::fillHairline(p, QRectF(r.left(), r.top(), 1, r.height()), edge);
    LatSurface::fillHairline(p, QRectF(r.right() - 1, r.top(), 1, r.height()), edge, true);
}

void ShortcutEditorPopup::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    emit hidden();
}
