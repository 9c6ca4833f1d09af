// Start-up cost of Lattimo side by side with a bare Qt tray application, on a virtual display
// with a tray host: exec → tray icon docked and shown, exec → engine launched, and the resident
// memory of both after they have idled. Prints medians and the ratios against the bare app.
//
//   bench_startup [--rounds N] [--idle S] [--app PATH] [--bare PATH]
//
// Both programs default to the ones built beside this one. Each round starts the two programs
// one after the other on the same display, bus and tray, so a busy machine slows both alike.
// Lattimo runs in a home of its own whose onboarding is completed, as at every start after
// the first; one untimed start first lets it write its files.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

[[noreturn]] void fail(const std::string& why)
{
    std::fprintf(stderr, "bench_startup: %s\n", why.c_str());
    std::exit(1);
}

pid_t spawn(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env, bool quiet = true)
{
    const pid_t pid = ::fork();
    if (pid < 0)
        fail("fork failed");
    if (pid == 0) {
        for (const auto& [name, value] : env)
            ::setenv(name.c_str(), value.c_str(), 1);
        if (quiet) {
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
        }
        std::vector<char*> args;
        for (const auto& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    return pid;
}

// SIGTERM, then SIGKILL if it hasn't gone within five seconds.
void stop(pid_t pid)
{
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    const auto start = Clock::now();
    for (;;) {
        int status = 0;
        const pid_t waited = ::waitpid(pid, &status, WNOHANG);
        if (waited == pid || (waited < 0 && errno == ECHILD && ::kill(pid, 0) != 0))
            return;
        if (msSince(start) > 5000) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, WNOHANG);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// "VmRSS", "RssAnon" … of /proc/<pid>/status, in kB.
std::map<std::string, long> memoryOf(pid_t pid)
{
    std::map<std::string, long> fields;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        const auto colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        const std::string key = line.substr(0, colon);
        if (key == "VmRSS" || key == "RssAnon" || key == "RssFile" || key == "RssShmem")
            fields[key] = std::strtol(line.c_str() + colon + 1, nullptr, 10);
    }
    return fields;
}

struct Display_
{
    Display* dpy = nullptr;
    Window root = 0;
    Atom wmPid = 0;
};

std::optional<long> windowPid(Display_& x, Window w)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::optional<long> pid;
    if (XGetWindowProperty(x.dpy, w, x.wmPid, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data)
            == Success
        && data && count == 1 && format == 32)
        pid = long(*reinterpret_cast<unsigned long*>(data));
    if (data)
        XFree(data);
    return pid;
}

struct Start
{
    pid_t pid = 0;
    double docked = -1; // exec → the tray took the icon in
    double shown = -1;  // exec → the icon is viewable in the tray
    double engine = -1; // exec → the engine's first journal line
};

// Starts `argv` and waits for its tray icon to be taken in and shown, and, with a journal,
// for the engine's launch to be written to it. Leaves the program running.
Start startAndWatch(Display_& x, const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
                    const std::string& journal)
{
    int inotify = -1;
    if (!journal.empty()) {
        std::ofstream(journal, std::ios::trunc).close();
        inotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ::inotify_add_watch(inotify, journal.c_str(), IN_MODIFY);
    }
    XSync(x.dpy, False);
    while (XPending(x.dpy)) {
        XEvent ev;
        XNextEvent(x.dpy, &ev);
    }

    Start result;
    const auto t0 = Clock::now();
    result.pid = spawn(argv, env);
    Window icon = 0;
    while (msSince(t0) < 15000) {
        const bool wantIcon = result.shown < 0;
        const bool wantEngine = inotify >= 0 && result.engine < 0;
        if (!wantIcon && !wantEngine)
            break;
        if (icon && result.shown < 0) {
            // Docked: poll until the tray has mapped it.
            XWindowAttributes attributes;
            if (XGetWindowAttributes(x.dpy, icon, &attributes) && attributes.map_state == IsViewable)
                result.shown = msSince(t0);
        }
        pollfd fds[2] = {{ConnectionNumber(x.dpy), POLLIN, 0}, {inotify, POLLIN, 0}};
        ::poll(fds, inotify >= 0 ? 2 : 1, icon && result.shown < 0 ? 0 : 5);
        if (fds[1].revents & POLLIN) {
            char buffer[4096];
            while (::read(inotify, buffer, sizeof buffer) > 0) {}
            std::ifstream in(journal);
            std::string line;
            while (result.engine < 0 && std::getline(in, line)) {
                if (line.find("\"launch\"") != std::string::npos)
                    result.engine = msSince(t0);
            }
        }
        while (XPending(x.dpy)) {
            XEvent ev;
            XNextEvent(x.dpy, &ev);
            if (ev.type != ReparentNotify || icon || ev.xreparent.parent == x.root)
                continue;
            // A window left the root for a tray's socket: ours if it says so.
            const auto owner = windowPid(x, ev.xreparent.window);
            if (owner && *owner != result.pid)
                continue;
            icon = ev.xreparent.window;
            result.docked = msSince(t0);
        }
    }
    if (inotify >= 0)
        ::close(inotify);
    return result;
}

struct Program
{
    std::string name;
    std::vector<std::string> argv;
    std::map<std::string, std::string> env;
    std::string journal;
    std::vector<double> docked, shown, engine;
    std::vector<double> rss, anon, file;
};

void printRow(const char* label, double bare, double app, const char* unit)
{
    // A figure only one side has (the engine's launch) is printed without a ratio.
    if (bare < 0 && app < 0)
        return;
    if (bare < 0) {
        std::printf("%-28s %13s %10.1f %s\n", label, "—", app, unit);
        return;
    }
    if (app < 0) {
        std::printf("%-28s %10.1f %s %13s\n", label, bare, unit, "—");
        return;
    }
    std::printf("%-28s %10.1f %s %10.1f %s %8.2f×\n", label, bare, unit, app, unit, app / bare);
}

std::string siblingOf(const char* self, const std::string& name)
{
    std::error_code ec;
    const fs::path exe = fs::canonical("/proc/self/exe", ec);
    (void)self;
    return (exe.parent_path() / name).string();
}

} // namespace

int main(int argc, char** argv)
{
    int rounds = 11;
    int idleSeconds = 10;
    int memoryRounds = 3;
    std::string app = siblingOf(argv[0], "lattimo");
    std::string bare = siblingOf(argv[0], "bench_bare_tray");
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc)
                fail("missing value after " + arg);
            return argv[++i];
        };
        if (arg == "--rounds")
            rounds = std::max(1, std::atoi(next().c_str()));
        else if (arg == "--idle")
            idleSeconds = std::max(0, std::atoi(next().c_str()));
        else if (arg == "--memory-rounds")
            memoryRounds = std::max(0, std::atoi(next().c_str()));
        else if (arg == "--app")
            app = next();
        else if (arg == "--bare")
            bare = next();
        else {
            std::printf("usage: bench_startup [--rounds N] [--idle SECONDS] [--memory-rounds N] [--app PATH] "
                        "[--bare PATH]\n");
            return arg == "--help" ? 0 : 2;
        }
    }
    for (const auto& program : {app, bare}) {
        if (::access(program.c_str(), X_OK) != 0)
            fail(program + " is not an executable; build it first");
    }

    // A private display, tray host and session bus.
    char dirTemplate[] = "/tmp/lat-startup-XXXXXX";
    if (!::mkdtemp(dirTemplate))
        fail("can't make a temporary folder");
    const fs::path work = dirTemplate;
    int displayNumber = 90;
    while (fs::exists("/tmp/.X11-unix/X" + std::to_string(displayNumber))
           || fs::exists("/tmp/.X" + std::to_string(displayNumber) + "-lock"))
        ++displayNumber;
    const std::string display = ":" + std::to_string(displayNumber);
    const pid_t xvfb = spawn({"Xvfb", display, "-screen", "0", "1280x800x24", "-nolisten", "tcp"}, {});
    Display_ x;
    for (int i = 0; i < 500 && !x.dpy; ++i) {
        if (fs::exists("/tmp/.X11-unix/X" + std::to_string(displayNumber)))
            x.dpy = XOpenDisplay(display.c_str());
        if (!x.dpy)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!x.dpy)
        fail("Xvfb did not start");
    x.root = DefaultRootWindow(x.dpy);
    x.wmPid = XInternAtom(x.dpy, "_NET_WM_PID", False);
    XSelectInput(x.dpy, x.root, SubstructureNotifyMask);

    const pid_t tray = spawn({"trayer", "--edge", "top", "--align", "right", "--widthtype", "request", "--height", "26",
                              "--SetDockType", "true", "--transparent", "false"},
                             {{"DISPLAY", display}});
    const Atom traySelection
        = XInternAtom(x.dpy, ("_NET_SYSTEM_TRAY_S" + std::to_string(DefaultScreen(x.dpy))).c_str(), False);
    for (int i = 0; i < 500 && XGetSelectionOwner(x.dpy, traySelection) == None; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (XGetSelectionOwner(x.dpy, traySelection) == None)
        fail("the tray host did not start (is trayer installed?)");

    std::string bus;
    pid_t busPid = 0;
    if (FILE* out = ::popen("dbus-daemon --session --fork --print-address=1 --print-pid=1", "r")) {
        char line[512];
        if (std::fgets(line, sizeof line, out))
            bus = std::string(line, std::strcspn(line, "\n"));
        if (std::fgets(line, sizeof line, out))
            busPid = pid_t(std::atol(line));
        ::pclose(out);
    }
    if (bus.empty())
        fail("dbus-daemon did not start");

    std::map<std::string, std::string> common = {{"DISPLAY", display},
                                                 {"DBUS_SESSION_BUS_ADDRESS", bus},
                                                 {"QT_QPA_PLATFORM", "xcb"},
                                                 {"XDG_RUNTIME_DIR", (work / "runtime").string()}};
    fs::create_directories(work / "runtime");
    ::chmod((work / "runtime").c_str(), 0700);

    Program bareApp{"bare Qt tray", {bare}, common, "", {}, {}, {}, {}, {}, {}};
    bareApp.env["HOME"] = (work / "bare-home").string();
    fs::create_directories(work / "bare-home");

    // Lattimo's home: the onboarding done, so the engine starts as at every later start.
    const fs::path home = work / "home";
    fs::create_directories(home / ".config/Lattimo");
    std::ofstream(home / ".config/Lattimo/Lattimo.conf") << "[General]\nonboardingCompleted=true\n";
    Program lattimo{"Lattimo", {app}, common, (work / "journal.jsonl").string(), {}, {}, {}, {}, {}, {}};
    lattimo.env["HOME"] = home.string();
    lattimo.env["LAT_ENGINE_TEST_JOURNAL"] = lattimo.journal;

    std::printf("bench_startup: display %s, %d timed rounds, %d memory rounds of %d s\n", display.c_str(), rounds,
                memoryRounds, idleSeconds);
    for (Program* p : {&lattimo, &bareApp}) { // untimed: first-run files, caches
        const Start s = startAndWatch(x, p->argv, p->env, p->journal);
        if (s.shown < 0)
            fail(p->name + ": no tray icon appeared within 15 s");
        stop(s.pid);
    }

    for (int round = 0; round < rounds; ++round) {
        // Alternate which goes first so neither always runs on a machine the other just warmed.
        Program* order[2] = {&bareApp, &lattimo};
        if (round % 2)
            std::swap(order[0], order[1]);
        for (Program* p : order) {
            const Start s = startAndWatch(x, p->argv, p->env, p->journal);
            stop(s.pid);
            if (s.shown < 0)
                fail(p->name + ": no tray icon appeared within 15 s");
            p->docked.push_back(s.docked);
            p->shown.push_back(s.shown);
            if (s.engine >= 0)
                p->engine.push_back(s.engine);
        }
    }

    for (int round = 0; round < memoryRounds; ++round) {
        Program* order[2] = {&bareApp, &lattimo};
        if (round % 2)
            std::swap(order[0], order[1]);
        for (Program* p : order) {
            const auto t0 = Clock::now();
            const Start s = startAndWatch(x, p->argv, p->env, p->journal);
            std::this_thread::sleep_for(std::chrono::milliseconds(idleSeconds * 1000) - (Clock::now() - t0));
            const auto memory = memoryOf(s.pid);
            stop(s.pid);
            p->rss.push_back(memory.count("VmRSS") ? memory.at("VmRSS") / 1024.0 : -1);
            p->anon.push_back(memory.count("RssAnon") ? memory.at("RssAnon") / 1024.0 : -1);
            p->file.push_back(memory.count("RssFile") ? memory.at("RssFile") / 1024.0 : -1);
        }
    }

    std::printf("\n%-28s %13s %13s %9s\n", "median", "bare Qt tray", "Lattimo", "ratio");
    printRow("exec → icon docked", median(bareApp.docked), median(lattimo.docked), "ms");
    printRow("exec → icon shown", median(bareApp.shown), median(lattimo.shown), "ms");
    printRow("exec → engine launched", -1, lattimo.engine.empty() ? -1 : median(lattimo.engine), "ms");
    // Each round ran both programs back to back: the ratio within a round is the steadiest
    // figure on a machine whose speed wanders between rounds.
    std::vector<double> shownRatios;
    for (size_t i = 0; i < lattimo.shown.size() && i < bareApp.shown.size(); ++i)
        shownRatios.push_back(lattimo.shown[i] / bareApp.shown[i]);
    std::sort(shownRatios.begin(), shownRatios.end());
    if (!shownRatios.empty()) {
        const auto at = [&](double q) { return shownRatios[size_t(q * double(shownRatios.size() - 1) + 0.5)]; };
        std::printf("%-28s %37.2f× (quartiles %.2f–%.2f)\n", "icon shown, ratio per round", median(shownRatios),
                    at(0.25), at(0.75));
    }
    if (memoryRounds > 0) {
        const std::string after = " after " + std::to_string(idleSeconds) + " s";
        printRow(("RSS" + after).c_str(), median(bareApp.rss), median(lattimo.rss), "MB");
        printRow(("RssAnon" + after).c_str(), median(bareApp.anon), median(lattimo.anon), "MB");
        printRow(("RssFile" + after).c_str(), median(bareApp.file), median(lattimo.file), "MB");
    }

    XCloseDisplay(x.dpy);
    stop(tray);
    if (busPid > 0)
        stop(busPid);
    stop(xvfb);
    std::error_code ec;
    fs::remove_all(work, ec);
    return 0;
}
