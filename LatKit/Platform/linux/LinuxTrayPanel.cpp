/*
 * Learns the XEmbed tray panel's colours over an xcb connection of its own: the foreground from
 * the tray manager's _NET_SYSTEM_TRAY_COLORS property, the background as the per-channel median of
 * screen pixels on the icon window's top and bottom rows. No request blocks: each is queued with
 * its sequence number and a handler, and read() runs the handlers as replies arrive, in request
 * order. Icon moves restart a settle timer before sampling, and set() emits changed() only on a
 * real difference.
 */
#include "Platform/linux/LinuxTrayPanel.h"

#include <QSocketNotifier>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <array>
#include <bit>
#include <deque>
#include <functional>
#include <vector>

#include <fcntl.h>

// After Qt: the X headers define names that clash with Qt's.
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

namespace {

// What the server's pixels mean: bytes per pixel, byte order and where each channel sits.
struct PixelFormat
{
    int bytes = 0;
    bool msbFirst = false;
    quint32 masks[3] = {0, 0, 0};

    // `format` for images of `depth` in `visual`; none for a visual with a colour map.
    static std::optional<PixelFormat> of(const xcb_setup_t* setup, const xcb_screen_t* screen, quint8 depth,
                                         xcb_visualid_t visual)
    {
        PixelFormat format;
        // The server's image byte order applies to every pixel of GetImage data.
        format.msbFirst = setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
        for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it))
            if (it.data->depth == depth)
                format.bytes = it.data->bits_per_pixel / 8;
        // Only true- and direct-colour visuals give masks; a colour-mapped one leaves them 0.
        for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem; xcb_depth_next(&d))
            for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
                if (v.data->visual_id == visual
                    && (v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR
                        || v.data->_class == XCB_VISUAL_CLASS_DIRECT_COLOR)) {
                    format.masks[0] = v.data->red_mask;
                    format.masks[1] = v.data->green_mask;
                    format.masks[2] = v.data->blue_mask;
                }
        // A format outside 2–4 bytes or without all three masks can't be decoded here.
        if (format.bytes < 2 || format.bytes > 4 || !format.masks[0] || !format.masks[1] || !format.masks[2])
            return std::nullopt;
        return format;
    }

    // The channels of the pixel at `p`, 0–255.
    std::array<int, 3> channels(const quint8* p) const
    {
        quint32 value = 0;
        for (int i = 0; i < bytes; ++i)
            value |= quint32(p[msbFirst ? bytes - 1 - i : i]) << (8 * i);
        std::array<int, 3> out{};
        for (int c = 0; c < 3; ++c) {
            const quint32 mask = masks[c];
            const quint32 max = mask >> std::countr_zero(mask);
            // Each field is scaled to 0–255: for mask 0xf800 the shift is 11 and max 31, so a
            // field of 16 gives 16·255/31 = 131.
            out[c] = int(((value & mask) >> std::countr_zero(mask)) * 255 / max);
        }
        return out;
    }
};

// Each channel's median is taken on its own, so the result need not be any one pixel; with an even
// count the upper middle wins, e.g. reds 10, 20, 30, 40 give 30.
QColor median(std::vector<std::array<int, 3>> pixels)
{
    std::array<int, 3> middle{};
    for (int c = 0; c < 3; ++c) {
        auto mid = pixels.begin() + qsizetype(pixels.size() / 2);
        std::nth_element(pixels.begin(), mid, pixels.end(), [c](const auto& a, const auto& b) { return a[c] < b[c]; });
        middle[c] = (*mid)[c];
    }
    return QColor(middle[0], middle[1], middle[2]);
}

} // namespace

// The connection and what it has learnt. Requests are sent at once and their replies taken as
// they come, in the order they were asked (the server answers in that order); each reply
// handler checks that what it answers is still what is followed.
struct LinuxTrayPanel::X
{
    // settle is one-shot, so each restart puts the next look() off by a whole settleTime.
    explicit X(LinuxTrayPanel& panel) : panel(panel)
    {
        settle.setSingleShot(true);
        settle.setInterval(settleTime);
        // The panel as context ends the connection when the panel goes.
        QObject::connect(&settle, &QTimer::timeout, &panel, [this] { look(); });
    }

    ~X()
    {
        notifier.reset();
        if (c)
            xcb_disconnect(c);
    }

    bool open(const QByteArray& display)
    {
        int screenNumber = 0;
        c = xcb_connect(display.isEmpty() ? nullptr : display.constData(), &screenNumber);
        if (xcb_connection_has_error(c))
            return false;
        ::fcntl(xcb_get_file_descriptor(c), F_SETFD, FD_CLOEXEC);
        auto roots = xcb_setup_roots_iterator(xcb_get_setup(c));
        // Walks to the screen the display name chose; a number past the list fails the open.
        for (int i = 0; i < screenNumber && roots.rem; ++i)
            xcb_screen_next(&roots);
        if (!roots.rem)
            return false;
        screen = roots.data;
        // A new tray manager says so with a MANAGER message to the root's structure listeners.
        const quint32 rootEvents = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, &rootEvents);
        const QByteArray selectionName = "_NET_SYSTEM_TRAY_S" + QByteArray::number(screenNumber);
        // Atom replies come back in request order, so by the time MANAGER's handler asks for the
        // owner, the selection atom is already known.
        intern(selectionName, &selection);
        intern("_NET_SYSTEM_TRAY_COLORS", &colorsAtom);
        intern("MANAGER", &managerAtom, [this] { askForManager(); });
        notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(c), QSocketNotifier::Read);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, &panel, [this] { read(); });
        xcb_flush(c);
        return true;
    }

    void intern(const QByteArray& name, xcb_atom_t* atom, std::function<void()> then = {})
    {
        // A failed intern leaves the atom NONE, and `then` still runs.
        expect<xcb_intern_atom_reply_t>(xcb_intern_atom(c, 0, quint16(name.size()), name.constData()),
                                        [atom, then = std::move(then)](xcb_intern_atom_reply_t* reply) {
                                            if (reply)
                                                *atom = reply->atom;
                                            if (then)
                                                then();
                                        });
    }

    // Replies are matched by position: the deque's front is always the oldest request still
    // without an answer.
    template <class Reply, class Cookie>
    void expect(Cookie cookie, std::function<void(Reply*)> done)
    {
        pending.push_back(
            {cookie.sequence, [done = std::move(done)](void* reply) { done(static_cast<Reply*>(reply)); }});
    }

    void read()
    {
        // Events first: a MANAGER message may queue a new request, which joins the end of the
        // queue.
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            handle(event);
            free(event);
        }
        while (!pending.empty()) {
            void* reply = nullptr;
            xcb_generic_error_t* error = nullptr;
            // Stops at the first reply not yet in; later ones wait for the next wake-up, keeping
            // the order.
            if (!xcb_poll_for_reply(c, pending.front().sequence, &reply, &error))
                break;
            // The handler is moved out and its entry popped before it runs, so handlers can queue
            // requests of their own.
            const auto done = std::move(pending.front().done);
            pending.pop_front();
            free(error);
            done(reply); // null when the request failed: a window gone meanwhile
            free(reply);
        }
        // From here the panel keeps default colours and nothing reads the connection again.
        if (xcb_connection_has_error(c)) {
            // The server went: nothing more will be known.
            notifier.reset();
            settle.stop();
            pending.clear();
            set({});
            return;
        }
        xcb_flush(c);
    }

    void handle(const xcb_generic_event_t* event)
    {
        // The top bit only marks an event sent by another client, which is how a MANAGER message
        // arrives.
        switch (event->response_type & 0x7f) {
        case XCB_CLIENT_MESSAGE: {
            const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
            // The second data word names the selection taken; a message about another screen's
            // tray is ignored.
            if (message->type == managerAtom && message->data.data32[1] == selection)
                askForManager();
            break;
        }
        case XCB_PROPERTY_NOTIFY: {
            const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            if (notify->window == manager && notify->atom == colorsAtom)
                readColors();
            break;
        }
        case XCB_DESTROY_NOTIFY: {
            const auto* notify = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
            // The manager's window going means the tray went; follow(NONE) clears the foreground.
            if (notify->window == manager)
                follow(XCB_WINDOW_NONE);
            // Once the icon window is gone, look() has nothing to sample.
            if (notify->window == icon)
                icon = XCB_WINDOW_NONE;
            break;
        }
        // Moving, reparenting or mapping the icon changes what lies behind it, so it is sampled
        // again once it settles.
        case XCB_CONFIGURE_NOTIFY: placed(reinterpret_cast<const xcb_configure_notify_event_t*>(event)->window); break;
        case XCB_REPARENT_NOTIFY: placed(reinterpret_cast<const xcb_reparent_notify_event_t*>(event)->window); break;
        case XCB_MAP_NOTIFY: placed(reinterpret_cast<const xcb_map_notify_event_t*>(event)->window); break;
        default: // errors of requests without replies among them: a window gone meanwhile
            break;
        }
    }

    void askForManager()
    {
        if (!selection)
            return;
        expect<xcb_get_selection_owner_reply_t>(xcb_get_selection_owner(c, selection),
                                                [this](xcb_get_selection_owner_reply_t* reply) {
                                                    follow(reply ? reply->owner : xcb_window_t(XCB_WINDOW_NONE));
                                                });
    }

    void follow(xcb_window_t window)
    {
        if (window == manager)
            return;
        manager = window;
        if (!manager) {
            LatTrayPanelColors now = colors;
            // No tray: the foreground is dropped, the last background kept.
            now.foreground.reset();
            set(now);
            return;
        }
        // Selected before the property is read: a change after the read is then reported.
        const quint32 events = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(c, manager, XCB_CW_EVENT_MASK, &events);
        readColors();
    }

    void readColors()
    {
        // The reply is used only if the same manager is still followed when it arrives.
        const xcb_window_t asked = manager;
        expect<xcb_get_property_reply_t>(
            xcb_get_property(c, 0, asked, colorsAtom, XCB_ATOM_CARDINAL, 0, 12),
            [this, asked](xcb_get_property_reply_t* reply) {
                if (asked != manager)
                    return;
                // A missing or short property leaves the foreground none.
                LatTrayPanelColors now = colors;
                now.foreground.reset();
                // Foreground, error, warning and success, each as three 16-bit channels; the icon
                // takes the foreground.
                if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 3 * 4) {
                    // Only the first colour's three channels are read, each capped at 0xffff.
                    const auto* rgb = static_cast<const quint32*>(xcb_get_property_value(reply));
                    now.foreground = QColor::fromRgba64(quint16(std::min<quint32>(rgb[0], 0xffff)),
                                                        quint16(std::min<quint32>(rgb[1], 0xffff)),
                                                        quint16(std::min<quint32>(rgb[2], 0xffff)));
                }
                set(now);
            });
    }

    void setIcon(xcb_window_t window)
    {
        // Without a connection, or for the same window, nothing changes; a window of 0 stops
        // sampling but keeps the background.
        if (!c || window == icon)
            return;
        icon = window;
        if (icon) {
            const quint32 events = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
            // Structure events bring the icon's moves, mapping, reparenting and destruction to
            // handle().
            xcb_change_window_attributes(c, icon, XCB_CW_EVENT_MASK, &events);
            xcb_flush(c);
            settle.start();
        }
    }

    void placed(xcb_window_t window)
    {
        if (window == icon && icon)
            settle.start();
    }

    // Reads the icon's top and bottom rows off the screen, where the panel shows through around
    // the picture; their middle colour is the panel's.
    void look()
    {
        // Nothing to sample without a live connection or an icon; the notifier is reset when the
        // server goes.
        if (!c || !icon || !notifier)
            return;
        const xcb_window_t asked = icon;
        // Shared by both handlers: the geometry reply arrives first, so it is filled before the
        // position reply reads it.
        auto geometry = std::make_shared<QRect>();
        expect<xcb_get_geometry_reply_t>(xcb_get_geometry(c, asked), [geometry](xcb_get_geometry_reply_t* reply) {
            if (reply)
                *geometry = QRect(0, 0, reply->width, reply->height);
        });
        expect<xcb_translate_coordinates_reply_t>(
            xcb_translate_coordinates(c, asked, screen->root, 0, 0),
            [this, asked, geometry](xcb_translate_coordinates_reply_t* reply) {
                // A stale icon, a failed request, another screen or a zero size ends the look.
                if (asked != icon || !reply || !reply->same_screen || geometry->isEmpty())
                    return;
                // Clipped to the root: an icon 22x22 at (1900, 1070) on a 1920x1080 screen becomes
                // 20x10.
                const QRect onScreen = geometry->translated(reply->dst_x, reply->dst_y)
                                           .intersected(QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels));
                if (onScreen.isEmpty())
                    return;
                readRows(asked, onScreen);
            });
        xcb_flush(c);
    }

    void readRows(xcb_window_t asked, const QRect& area)
    {
        auto pixels = std::make_shared<std::vector<std::array<int, 3>>>();
        // Two one-pixel-high GetImage requests of the root over all planes; their handlers share
        // one pixel list.
        const int rows[] = {area.top(), area.bottom()};
        for (const int y : rows) {
            // The bottom row's reply comes second, so its handler sees both rows' pixels.
            const bool last = y == area.bottom();
            expect<xcb_get_image_reply_t>(
                xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, qint16(area.left()), qint16(y),
                              quint16(area.width()), 1, ~0u),
                [this, asked, pixels, last, width = area.width()](xcb_get_image_reply_t* reply) {
                    if (reply) {
                        if (const auto format
                            = PixelFormat::of(xcb_get_setup(c), screen, reply->depth, reply->visual)) {
                            const quint8* data = xcb_get_image_data(reply);
                            const int length = xcb_get_image_data_length(reply);
                            for (int x = 0; x < width && (x + 1) * format->bytes <= length; ++x)
                                pixels->push_back(format->channels(data + x * format->bytes));
                        }
                    }
                    // A stale icon or no decodable pixels leave the colours as they were.
                    if (!last || asked != icon || pixels->empty())
                        return;
                    LatTrayPanelColors now = colors;
                    // Only the background changes; the foreground from the manager is kept.
                    now.background = median(*pixels);
                    set(now);
                });
        }
    }

    void set(const LatTrayPanelColors& now)
    {
        // Equal colours emit nothing, so listeners hear only of real changes.
        if (now == colors)
            return;
        colors = now;
        emit panel.changed();
    }

    struct Pending
    {
        unsigned int sequence;
        std::function<void(void*)> done;
    };

    LinuxTrayPanel& panel;
    xcb_connection_t* c = nullptr;
    const xcb_screen_t* screen = nullptr;
    xcb_atom_t selection = XCB_ATOM_NONE;
    xcb_atom_t colorsAtom = XCB_ATOM_NONE;
    xcb_atom_t managerAtom = XCB_ATOM_NONE;
    // The tray manager's window, NONE while no tray owns the selection.
    xcb_window_t manager = XCB_WINDOW_NONE;
    // The window whose surroundings are sampled, NONE when there is none.
    xcb_window_t icon = XCB_WINDOW_NONE;
    LatTrayPanelColors colors;
    std::deque<Pending> pending;
    std::unique_ptr<QSocketNotifier> notifier;
    QTimer settle;
};

LinuxTrayPanel::LinuxTrayPanel(const std::optional<QByteArray>& display)
{
    if (!display)
        return;
    auto x = std::make_unique<X>(*this);
    // A failed open discards the connection; the panel then reports default colours.
    if (x->open(*display))
        m_x = std::move(x);
}

LinuxTrayPanel::~LinuxTrayPanel() = default;

LatTrayPanelColors LinuxTrayPanel::colors() const { return m_x ? m_x->colors : LatTrayPanelColors{}; }

void LinuxTrayPanel::setIconWindow(QWindow* window)
{
    // Only a window of the X display has an X id to look behind.
    setIconWindowId(window && window->handle() ? quint32(window->winId()) : 0);
}

void LinuxTrayPanel::setIconWindowId(quint32 window)
{
    if (m_x)
        m_x->setIcon(window);
}

void LinuxTrayPanel::lookAgain()
{
    // A new sample waits for settle, and only an icon can be sampled.
    if (m_x && m_x->icon)
        m_x->settle.start();
}
