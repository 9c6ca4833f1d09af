#pragma once

#include <QHash>
#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

// A window the application can open by its identifier.
struct LatWindowFactory
{
    QString id;
    std::function<QWidget*()> make;
};

// Opens windows by identifier: each window is created on first use, then shown, raised and
// activated. Closing a window only hides it, so its state survives until it opens again.
// A window that opens is kept inside the usable area of its screen (without panels and docks),
// frame included: one larger is made smaller, down to its minimum size where that fits and
// below it where even that doesn't (its content then scrolls); one that isn't placed yet is
// centred there, and one whose frame reaches outside is moved in. The frame is the one last
// seen around a window, or an estimated title bar before any; once the window manager has
// framed the window and its frame differs from the one assumed, the window is fitted again.
class LatWindowRouter : public QObject
{
    Q_OBJECT
public:
    static LatWindowRouter& shared();
    // The windows it made go with it (in the application it lives as long as the process).
    ~LatWindowRouter() override;

    void registerWindow(LatWindowFactory factory);
    QStringList windowIds() const { return m_order; }

    // Opens the window and brings the application to the front; nullptr for an unknown id.
    QWidget* open(const QString& id);
    // The window when it has been created, else nullptr.
    QWidget* window(const QString& id) const;
    // Makes the window when it isn't made yet and draws it once into a picture nobody sees,
    // without showing it: its first open then finds the fonts loaded and its texts and
    // surfaces drawn, which were most of that first frame. A window already made is left as it
    // is. Returns the window; nullptr for an unknown id.
    QWidget* prepare(const QString& id);
    // Keeps a window inside its screen's usable area as open() does: for a window that isn't
    // opened by id (the update window) and for one whose content just asked for another size
    // (the feedback window growing under its open preview). A window shown or moved before
    // keeps its place as far as the area allows; another is centred.
    void keepOnScreen(QWidget* window);

    // Where a window goes inside `available` (global, the frame's room included): `geometry`
    // is its content's rectangle now, `frame` the room its decorations take around it, `placed`
    // whether its position is its own (else it is centred). The content keeps its size where
    // that fits and otherwise shrinks, but not below `minimum` unless the area is smaller still.
    static QRect fittedGeometry(const QRect& geometry, const QSize& minimum, bool placed, const QRect& available,
                                const QMargins& frame);

    // The usable area a window may take: by default its screen's available geometry. Tests
    // give a small screen here; an empty function restores the default.
    using AvailableArea = std::function<QRect(const QWidget* window)>;
    void setAvailableArea(AvailableArea area) { m_availableArea = std::move(area); }

signals:
    void windowOpened(const QString& id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    LatWindowRouter() = default;
    // The window, made now if it isn't yet; nullptr for an unknown id.
    QWidget* made(const QString& id);
    // Sizes and places a window that is about to be shown (see the class comment).
    void fitOnScreen(QWidget* window, bool shownBefore);
    // The frame the window manager has given the window, when it has given one yet.
    static QMargins seenFrame(const QWidget* window);
    // Fits the window again when its frame is known now and isn't the one it was fitted with.
    void checkFrame(QWidget* window);
    void forget(QObject* window);

    QStringList m_order;
    QHash<QString, std::function<QWidget*()>> m_factories;
    QHash<QString, QPointer<QWidget>> m_windows;
    AvailableArea m_availableArea;
    QSet<QString> m_shown; // windows opened at least once
    // The room a window manager's decorations took around the last window shown; until one
    // has been seen, a title bar's height is assumed.
    QMargins m_frame;
    // Windows fitted with an assumed frame, and that frame: each is checked once its real
    // frame is known (on X11 only after the window manager has framed the mapped window).
    QHash<QWidget*, QMargins> m_assumed;
};
