#include "Platform/linux/LinuxKeyMonitor.h"

#include <QGuiApplication>
#include <QSocketNotifier>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include <dlfcn.h>
#include <fcntl.h>

// After Qt: Xlib's macros (KeyPress, None, Bool …) would clash with Qt's names.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/extensions/record.h>
#include <X11/keysym.h>

namespace {

using LinuxKeyMonitor::XModifierBits;

// RECORD lives in libXtst, which only the onboarding's shortcut practice needs: it is opened
// when the first global monitor is made rather than linked, so no start loads it.
struct RecordApi
{
    decltype(&XRecordQueryVersion) queryVersion = nullptr;
    decltype(&XRecordAllocRange) allocRange = nullptr;
    decltype(&XRecordCreateContext) createContext = nullptr;
    decltype(&XRecordEnableContextAsync) enableContextAsync = nullptr;
    decltype(&XRecordProcessReplies) processReplies = nullptr;
    decltype(&XRecordDisableContext) disableContext = nullptr;
    decltype(&XRecordFreeContext) freeContext = nullptr;
    decltype(&XRecordFreeData) freeData = nullptr;

    // Null when the library or one of its functions is missing.
    static const RecordApi* get()
    {
        static const std::optional<RecordApi> api = []() -> std::optional<RecordApi> {
            void* library = ::dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
            if (!library)
                return std::nullopt;
            RecordApi a;
            bool complete = true;
            auto bind = [&](auto& function, const char* name) {
                function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(::dlsym(library, name));
                complete = complete && function;
            };
            bind(a.queryVersion, "XRecordQueryVersion");
            bind(a.allocRange, "XRecordAllocRange");
            bind(a.createContext, "XRecordCreateContext");
            bind(a.enableContextAsync, "XRecordEnableContextAsync");
            bind(a.processReplies, "XRecordProcessReplies");
            bind(a.disableContext, "XRecordDisableContext");
            bind(a.freeContext, "XRecordFreeContext");
            bind(a.freeData, "XRecordFreeData");
            // Kept open for the life of the process once it served.
            return complete ? std::optional<RecordApi>(a) : std::nullopt;
        }();
        return api ? &*api : nullptr;
    }
};

// Which ModN bits hold Alt and Super in the server's modifier map (Mod1 and Mod4 unless the
// map says otherwise), read once when a monitor starts.
XModifierBits readModifierBits(Display* display)
{
    XModifierBits bits;
    XModifierKeymap* map = XGetModifierMapping(display);
    if (!map)
        return bits;
    unsigned alt = 0;
    unsigned super = 0;
    for (int mod = Mod1MapIndex; mod <= Mod5MapIndex; ++mod) {
        for (int i = 0; i < map->max_keypermod; ++i) {
            const KeyCode code = map->modifiermap[mod * map->max_keypermod + i];
            if (code == 0)
                continue;
            const KeySym sym = XkbKeycodeToKeysym(display, code, 0, 0);
            if (sym == XK_Alt_L || sym == XK_Alt_R)
                alt |= 1u << mod;
            else if (sym == XK_Super_L || sym == XK_Super_R)
                super |= 1u << mod;
        }
    }
    XFreeModifiermap(map);
    if (alt != 0)
        bits.alt = alt;
    if (super != 0)
        bits.super = super;
    return bits;
}

void closeOnExec(Display* display) { ::fcntl(ConnectionNumber(display), F_SETFD, FD_CLOEXEC); }

// One RECORD context over every client's key presses. The control connection makes, stops
// and frees the context; the data connection receives the recorded presses asynchronously,
// read whenever its socket has data. A press is looked at only for its keycode and modifier
// state, offered to the matcher and dropped; the recorded data is freed at once.
class RecordKeyMonitor final : public LatKeyMonitor
{
public:
    RecordKeyMonitor(LatKeyMonitorService::Matcher matches, LatKeyMonitorService::Handler handler,
                     std::function<bool()> skip)
        : m_matches(std::move(matches)), m_handler(std::move(handler)), m_skip(std::move(skip))
    {}

    ~RecordKeyMonitor() override
    {
        *m_alive = false;
        m_notifier.reset();
        if (m_context != 0) {
            m_closing = true;
            m_api->disableContext(m_control, m_context);
            XSync(m_control, False);
            // Once the context is off the data connection answers again; the round trip
            // takes in the end of the recording, with which Xlib frees what it holds for it.
            XSync(m_data, False);
            m_api->freeContext(m_control, m_context);
            XSync(m_control, False);
        }
        if (m_data)
            XCloseDisplay(m_data);
        if (m_control)
            XCloseDisplay(m_control);
    }

    bool open(const QByteArray& displayName)
    {
        if (!m_api)
            return false;
        const char* name = displayName.isEmpty() ? nullptr : displayName.constData();
        m_control = XOpenDisplay(name);
        if (!m_control)
            return false;
        closeOnExec(m_control);
        int major = 0;
        int minor = 0;
        if (!m_api->queryVersion(m_control, &major, &minor))
            return false;
        m_data = XOpenDisplay(name);
        if (!m_data)
            return false;
        closeOnExec(m_data);
        m_bits = readModifierBits(m_control);

        XRecordRange* range = m_api->allocRange();
        if (!range)
            return false;
        // Presses only: a press's state already holds the modifiers down at that moment.
        range->device_events.first = KeyPress;
        range->device_events.last = KeyPress;
        XRecordClientSpec clients = XRecordAllClients;
        m_context = m_api->createContext(m_control, 0, &clients, 1, &range, 1);
        XFree(range);
        if (m_context == 0)
            return false;
        // The context must exist on the server before the data connection names it.
        XSync(m_control, False);
        if (!m_api->enableContextAsync(m_data, m_context, &RecordKeyMonitor::intercept,
                                       reinterpret_cast<XPointer>(this))) {
            m_api->freeContext(m_control, m_context);
            m_context = 0;
            return false;
        }
        XFlush(m_data);
        m_notifier = std::make_unique<QSocketNotifier>(ConnectionNumber(m_data), QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] { readReplies(); });
        readReplies();
        return true;
    }

private:
    static void intercept(XPointer closure, XRecordInterceptData* data)
    {
        auto* self = reinterpret_cast<RecordKeyMonitor*>(closure);
        if (data->category == XRecordFromServer && !self->m_closing && data->data_len * 4 >= sizeof(xEvent)) {
            const auto* event = reinterpret_cast<const xEvent*>(data->data);
            if (event->u.u.type == KeyPress)
                self->offer(event->u.u.detail, event->u.keyButtonPointer.state);
        }
        self->m_api->freeData(data);
    }

    void offer(unsigned keycode, unsigned state)
    {
        if (m_skip && m_skip())
            return;
        LatKeyDown key;
        key.xkbKeycode = keycode;
        key.modifiers = LinuxKeyMonitor::modifiersFromXState(state, m_bits);
        if (m_matches(key))
            m_matched.push_back(key);
    }

    // Handlers run after Xlib is done with the connection, so one of them may remove this
    // monitor; only matched presses are held, and only until this returns.
    void readReplies()
    {
        m_api->processReplies(m_data);
        std::vector<LatKeyDown> matched;
        matched.swap(m_matched);
        const std::shared_ptr<bool> alive = m_alive;
        const LatKeyMonitorService::Handler handler = m_handler;
        for (const LatKeyDown& key : matched) {
            if (!*alive)
                return;
            handler(key);
        }
    }

    LatKeyMonitorService::Matcher m_matches;
    LatKeyMonitorService::Handler m_handler;
    std::function<bool()> m_skip;
    Display* m_control = nullptr;
    Display* m_data = nullptr;
    const RecordApi* m_api = RecordApi::get();
    XRecordContext m_context = 0;
    XModifierBits m_bits;
    bool m_closing = false;
    std::vector<LatKeyDown> m_matched;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace

quint32 LinuxKeyMonitor::modifiersFromXState(unsigned state, const XModifierBits& bits)
{
    quint32 modifiers = 0;
    if (state & bits.shift)
        modifiers |= LatKeyDown::shift;
    if (state & bits.control)
        modifiers |= LatKeyDown::control;
    if (state & bits.alt)
        modifiers |= LatKeyDown::option;
    if (state & bits.super)
        modifiers |= LatKeyDown::command;
    return modifiers;
}

std::unique_ptr<LatKeyMonitor> LinuxKeyMonitor::recordKeyDowns(const QByteArray& displayName,
                                                               LatKeyMonitorService::Matcher matches,
                                                               LatKeyMonitorService::Handler handler,
                                                               std::function<bool()> skip)
{
    if (!skip)
        skip = [] { return QGuiApplication::applicationState() == Qt::ApplicationActive; };
    auto monitor = std::make_unique<RecordKeyMonitor>(std::move(matches), std::move(handler), std::move(skip));
    if (!monitor->open(displayName))
        return nullptr;
    return monitor;
}

std::unique_ptr<LatKeyMonitor> LinuxKeyMonitorService::addGlobalMonitor(Matcher matches, Handler handler)
{
    // Only an X session lets one client watch another's keys; Wayland (rightly) doesn't.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    QByteArray displayName;
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
        if (Display* display = x11->display())
            displayName = DisplayString(display);
    }
    return LinuxKeyMonitor::recordKeyDowns(displayName, std::move(matches), std::move(handler));
}
