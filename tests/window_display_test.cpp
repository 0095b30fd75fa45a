// The window display under a virtual X server (Xvfb) with a window manager
// (openbox): screenshots of the window scaled back to the mode's own
// resolution match the picture of the emulated display and read back into
// the same text; resizing and fullscreen keep the picture whole and in the
// monitor's 4:3 shape; closing the window ends the program at once. Skipped
// when Xvfb, openbox or xdotool is missing.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <thread>

#include "process_watch.h"
#include "run_program.h"
#include "spawn_program.h"
#include "talvo_files.h"
#include "picture_reader.h"
#include "presenters/presenters.h"
#include "presenters/window.h"

namespace {

using namespace std::chrono_literals;

bool on_path(const std::string& tool)
{
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    for (size_t start = 0; start <= dirs.size();) {
        const size_t end = dirs.find(':', start);
        const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!dir.empty() && access((dir + "/" + tool).c_str(), X_OK) == 0)
            return true;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return false;
}

pid_t spawn(const std::vector<std::string>& args, const std::map<std::string, std::string>& env, int keep_fd = -1,
            const std::string& err_file = "/dev/null")
{
    std::map<std::string, std::string> variables = inherited_environment();
    for (const auto& [k, v] : env)
        variables[k] = v;
    return spawn_program(args, variables, [&] {
        const int null_fd = open("/dev/null", O_RDWR);
        const int err = open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(null_fd, 0);
        dup2(null_fd, 1);
        dup2(err, 2);
        for (int fd = 3; fd < 256; ++fd) {
            if (fd != keep_fd)
                close(fd);
        }
        setsid();
        return true;
    });
}

// Waits for a child; its exit status, -1 when it did not end in time.
int wait_exit(pid_t pid, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(20ms);
    }
    return -1;
}

void stop(pid_t pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    if (wait_exit(pid, 2000ms) < 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

bool eventually(const std::function<bool()>& done, std::chrono::milliseconds limit = 5000ms)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (done())
            return true;
        std::this_thread::sleep_for(50ms);
    }
    return done();
}

// A virtual X server with a window manager, shared by the tests.
class x_session {
public:
    bool start(std::string& why)
    {
        for (const char* tool : {"Xvfb", "openbox", "xdotool"}) {
            if (!on_path(tool)) {
                why = std::string(tool) + " is not installed (tools/install-deps installs it)";
                return false;
            }
        }
        int fds[2];
        if (pipe(fds) != 0) {
            why = "pipe failed";
            return false;
        }
        server_ = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"},
                        {}, fds[1]);
        close(fds[1]);
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (number.empty()) {
            why = "Xvfb did not start";
            return false;
        }
        name_ = ":" + number;
        display_ = XOpenDisplay(name_.c_str());
        // Windows come and go while the tests look for them: errors about
        // windows gone are expected.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        if (display_ == nullptr) {
            why = "cannot connect to Xvfb at " + name_;
            return false;
        }
        wm_ = spawn({"openbox"}, {{"DISPLAY", name_}});
        const Atom check = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False);
        if (!eventually([&] { return window_property(DefaultRootWindow(display_), check) != 0; })) {
            why = "openbox did not start";
            return false;
        }
        return true;
    }

    void stop_all()
    {
        if (display_ != nullptr)
            XCloseDisplay(display_);
        display_ = nullptr;
        stop(wm_);
        stop(server_);
    }

    const std::string& name() const { return name_; }
    Display* display() const { return display_; }

    unsigned long window_property(Window w, Atom property)
    {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        unsigned long value = 0;
        if (XGetWindowProperty(display_, w, property, 0, 1, False, AnyPropertyType, &type, &format, &count, &after,
                               &data) == Success &&
            data != nullptr) {
            if (count > 0)
                value = format == 32 ? *reinterpret_cast<unsigned long*>(data) : 0;
            XFree(data);
        }
        return value;
    }

    // The viewable window of a process (by _NET_WM_PID), 0 if none.
    Window window_of(pid_t pid)
    {
        const Atom pid_atom = XInternAtom(display_, "_NET_WM_PID", False);
        std::function<Window(Window)> search = [&](Window w) -> Window {
            XWindowAttributes a;
            if (window_property(w, pid_atom) == static_cast<unsigned long>(pid) && XGetWindowAttributes(display_, w, &a) &&
                a.map_state == IsViewable)
                return w;
            Window root = 0;
            Window parent = 0;
            Window* children = nullptr;
            unsigned count = 0;
            Window found = 0;
            if (XQueryTree(display_, w, &root, &parent, &children, &count)) {
                for (unsigned i = 0; i < count && found == 0; ++i)
                    found = search(children[i]);
                if (children != nullptr)
                    XFree(children);
            }
            return found;
        };
        return search(DefaultRootWindow(display_));
    }

    std::pair<int, int> size_of(Window w)
    {
        XWindowAttributes a;
        XSync(display_, False);
        if (!XGetWindowAttributes(display_, w, &a))
            return {0, 0};
        return {a.width, a.height};
    }

    // What the window shows, pixel by pixel, read off the screen; empty
    // unless the whole window is on the screen.
    rgb_picture screenshot(Window w)
    {
        rgb_picture p;
        const auto [width, height] = size_of(w);
        const Window root = DefaultRootWindow(display_);
        int x = 0;
        int y = 0;
        Window child = 0;
        if (width <= 0 || height <= 0 || !XTranslateCoordinates(display_, w, root, 0, 0, &x, &y, &child))
            return p;
        if (x < 0 || y < 0 || x + width > DisplayWidth(display_, 0) || y + height > DisplayHeight(display_, 0))
            return p;
        XImage* image = XGetImage(display_, root, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height),
                                  AllPlanes, ZPixmap);
        if (image == nullptr)
            return p;
        p.width = static_cast<uint16_t>(width);
        p.height = static_cast<uint16_t>(height);
        p.pixels.resize(size_t(width) * size_t(height));
        for (int row = 0; row < height; ++row) {
            for (int column = 0; column < width; ++column)
                p.pixels[size_t(row) * size_t(width) + size_t(column)] =
                    static_cast<uint32_t>(XGetPixel(image, column, row) & 0xFFFFFF);
        }
        XDestroyImage(image);
        return p;
    }

    // What a window manager sends when the user closes the window.
    void close_window(Window w)
    {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = w;
        e.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(display_, w, False, NoEventMask, &e);
        XFlush(display_);
    }

    // Runs xdotool, again a few times if the window manager is not ready.
    void xdotool(const std::string& arguments)
    {
        const std::string command = "DISPLAY=" + name_ + " xdotool " + arguments + " >/dev/null 2>&1";
        int status = -1;
        for (int attempt = 0; attempt < 5 && status != 0; ++attempt) {
            if (attempt > 0)
                std::this_thread::sleep_for(200ms);
            status = std::system(command.c_str());
        }
        ASSERT_EQ(status, 0) << command;
    }

private:
    pid_t server_ = -1;
    pid_t wm_ = -1;
    std::string name_;
    Display* display_ = nullptr;
};

x_session* session = nullptr;
std::string no_session;

class WindowDisplay : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        session = new x_session;
        if (!session->start(no_session)) {
            session->stop_all();
            delete session;
            session = nullptr;
        }
    }
    static void TearDownTestSuite()
    {
        if (session != nullptr)
            session->stop_all();
        delete session;
        session = nullptr;
    }
    void SetUp() override
    {
        if (session == nullptr)
            GTEST_SKIP() << no_session;
    }
    void TearDown() override { stop(program_); }

    // Starts a program on the window display and waits for its window.
    void start(const std::string& program, const std::vector<std::string>& args,
               const std::map<std::string, std::string>& env)
    {
        std::vector<std::string> argv{program_path(program)};
        argv.insert(argv.end(), args.begin(), args.end());
        // In the sanitizer build the leak check stays off for the window
        // display: the desktop's session-bus library, which SDL loads for
        // input methods, keeps blocks to the end of the process (the other
        // checks stay on).
        std::map<std::string, std::string> variables = {{"DISPLAY", session->name()},
                                                        {"BIGPRINT_DISPLAY", "window"},
                                                        {"SDL_AUDIODRIVER", "dummy"},
                                                        {"LSAN_OPTIONS", "detect_leaks=0"}};
        for (const auto& [k, v] : env)
            variables[k] = v;
        err_file_ = make_temp_dir("bigprint-window") + "/stderr.log";
        program_ = spawn(argv, variables, -1, err_file_);
        ASSERT_TRUE(eventually([&] { return (window_ = session->window_of(program_)) != 0; }, 10000ms))
            << "no window appeared; " << errors();
        // Wholly on the screen, where the screenshots can see all of it.
        session->xdotool("windowmove " + std::to_string(window_) + " 0 0");
        ASSERT_TRUE(eventually([&] { return !session->screenshot(window_).pixels.empty(); }))
            << "the window cannot be seen; " << errors();
    }

    // A key typed into the window, as the keyboard gives it.
    void press(const std::string& key)
    {
        session->xdotool("windowactivate --sync " + std::to_string(window_) + " key " + key);
    }

    std::string errors()
    {
        std::ifstream in(err_file_);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The large rows of an emulated 80x25 EGA text screen as the window
    // shows it now; none while the window is smaller than the mode.
    std::vector<std::string> shown_rows()
    {
        const rgb_picture shot = session->screenshot(window_);
        const screen_area area = monitor_area(shot.width, shot.height);
        rgb_picture back;
        back.width = 640;
        back.height = 350;
        if (area.width < back.width || area.height < back.height)
            return {};
        back.pixels.resize(size_t(back.width) * size_t(back.height));
        for (int y = 0; y < back.height; ++y) {
            for (int x = 0; x < back.width; ++x) {
                const int px = area.x + static_cast<int>((x * 2 + 1) * int64_t{area.width} / (2 * back.width));
                const int py = area.y + static_cast<int>((y * 2 + 1) * int64_t{area.height} / (2 * back.height));
                back.pixels[size_t(y) * back.width + size_t(x)] = shot.pixels[size_t(py) * shot.width + size_t(px)];
            }
        }
        return read_large_lines(read_text_picture(back, "ega", 80, 25));
    }

    // What the window shows once it has drawn and stops changing.
    rgb_picture settled_screenshot()
    {
        rgb_picture shot;
        rgb_picture last;
        eventually([&] {
            std::this_thread::sleep_for(100ms);
            shot = session->screenshot(window_);
            // Every screen of these tests shows something: a dark window
            // has not drawn yet.
            const bool drawn = std::any_of(shot.pixels.begin(), shot.pixels.end(), [](uint32_t px) { return px != 0; });
            const bool same = drawn && shot.pixels == last.pixels;
            last = shot;
            return same;
        });
        return shot;
    }

    // Checks that the window shows the expected screen whole, in the 4:3
    // area with nothing around it; where the window is at least as large
    // as the mode, also that it shows the very pixels of the emulated
    // display's picture and reads back into the same large text.
    void expect_shows(const screen_dump& expected, const std::string& label)
    {
        rgb_picture want = expected.picture;
        if (!expected.graphics)
            text_picture(snapshot_of(expected), want);
        ASSERT_GT(want.width, 0) << label;
        const rgb_picture shot = settled_screenshot();
        const screen_area area = monitor_area(shot.width, shot.height);
        ASSERT_GT(area.width, 0) << label;
        EXPECT_NEAR(double(area.width) / area.height, 4.0 / 3.0, 0.01) << label;

        // Where the lit pixels are: within the area, and where the picture
        // puts them.
        int seen_box[4] = {shot.width, shot.height, -1, -1};
        bool outside = false;
        for (int y = 0; y < shot.height; ++y) {
            for (int x = 0; x < shot.width; ++x) {
                if (shot.pixels[size_t(y) * shot.width + size_t(x)] == 0)
                    continue;
                outside |= x < area.x || x >= area.x + area.width || y < area.y || y >= area.y + area.height;
                seen_box[0] = std::min(seen_box[0], x);
                seen_box[1] = std::min(seen_box[1], y);
                seen_box[2] = std::max(seen_box[2], x);
                seen_box[3] = std::max(seen_box[3], y);
            }
        }
        EXPECT_FALSE(outside) << label << ": something shows outside the 4:3 area";
        int want_box[4] = {want.width, want.height, -1, -1};
        for (int y = 0; y < want.height; ++y) {
            for (int x = 0; x < want.width; ++x) {
                if (want.pixels[size_t(y) * want.width + size_t(x)] == 0)
                    continue;
                want_box[0] = std::min(want_box[0], x);
                want_box[1] = std::min(want_box[1], y);
                want_box[2] = std::max(want_box[2], x + 1);
                want_box[3] = std::max(want_box[3], y + 1);
            }
        }
        const double sx = double(area.width) / want.width;
        const double sy = double(area.height) / want.height;
        EXPECT_NEAR(seen_box[0], area.x + want_box[0] * sx, sx + 1) << label << ": left edge of the text";
        EXPECT_NEAR(seen_box[1], area.y + want_box[1] * sy, sy + 1) << label << ": top edge";
        EXPECT_NEAR(seen_box[2], area.x + want_box[2] * sx - 1, sx + 1) << label << ": right edge";
        EXPECT_NEAR(seen_box[3], area.y + want_box[3] * sy - 1, sy + 1) << label << ": bottom edge";
        if (area.width < want.width || area.height < want.height)
            return; // smaller than the mode: pixels are dropped, as on any scaled screen

        // The middle of each of the mode's pixels on the screen.
        rgb_picture back;
        back.width = want.width;
        back.height = want.height;
        back.pixels.resize(want.pixels.size());
        for (int y = 0; y < want.height; ++y) {
            for (int x = 0; x < want.width; ++x) {
                const int px = area.x + static_cast<int>((x * 2 + 1) * int64_t{area.width} / (2 * want.width));
                const int py = area.y + static_cast<int>((y * 2 + 1) * int64_t{area.height} / (2 * want.height));
                back.pixels[size_t(y) * want.width + size_t(x)] = shot.pixels[size_t(py) * shot.width + size_t(px)];
            }
        }
        size_t differ = 0;
        for (size_t i = 0; i < want.pixels.size(); ++i)
            differ += want.pixels[i] != back.pixels[i];
        EXPECT_EQ(differ, 0u) << label << ": pixels differ from the emulated display's picture";
        screen_dump read = expected;
        if (expected.graphics)
            read.picture = back;
        else
            read = read_text_picture(back, expected.get("adapter"), expected.columns, expected.rows);
        EXPECT_EQ(read_large_lines(read), read_large_lines(expected)) << label;
        EXPECT_FALSE(read_large_lines(expected).empty()) << label;
    }

    pid_t program_ = -1;
    Window window_ = 0;
    std::string err_file_;
};

// A page of the viewer at zoom level 0 on every adapter, and at a graphics
// level on every adapter that has graphics.
TEST_F(WindowDisplay, ThePageOfEachAdapterAndLevelReadsBackFromTheScreenshot)
{
    const std::string file = make_file("Large print\nfor the\nreader.\nLine 4\nLine 5\nLine 6\nLine 7\n");
    struct level_case {
        const char* adapter;
        const char* level;
    };
    const level_case cases[] = {
        {"mda", "-V0"}, {"hercules", "-V0"}, {"cga", "-V0"}, {"ega", "-V0"}, {"ega_mono", "-V0"},
        {"hercules", "-V1"}, {"cga", "-V2"}, {"ega", "-V2"}, {"ega_mono", "-V3"},
    };
    for (const auto& c : cases) {
        const std::string label = std::string(c.adapter) + " " + c.level;
        const run_result headless = run_program("talvo", {c.level, file}, "Esc", {{"BIGPRINT_ADAPTER", c.adapter}});
        ASSERT_GE(headless.dumps.size(), 1u) << label;
        ASSERT_EQ(headless.dumps[0].get("event"), "key") << label;
        EXPECT_EQ(headless.dumps[0].graphics, std::string(c.level) != "-V0") << label;
        start("talvo", {c.level, file}, {{"BIGPRINT_ADAPTER", c.adapter}});
        expect_shows(headless.dumps[0], label);
        press("Escape");
        EXPECT_EQ(wait_exit(program_, 3000ms), 0) << label << ": " << errors();
        program_ = -1;
    }
}

TEST_F(WindowDisplay, ResizeAndFullscreenKeepThePictureWholeAndInProportion)
{
    const run_result headless = run_program("talvo", {}, "Esc", {{"BIGPRINT_ADAPTER", "hercules"}});
    ASSERT_GE(headless.dumps.size(), 1u);
    start("talvo", {}, {{"BIGPRINT_ADAPTER", "hercules"}});
    expect_shows(headless.dumps[0], "first size");
    const std::string id = std::to_string(window_);
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{800, 1000}, {1200, 700}, {400, 500}, {730, 547}}) {
        session->xdotool("windowsize --sync " + id + " " + std::to_string(w) + " " + std::to_string(h) + " windowmove " +
                         id + " 0 0");
        ASSERT_TRUE(eventually([&] { return session->size_of(window_) == std::make_pair(w, h); }));
        expect_shows(headless.dumps[0], std::to_string(w) + "x" + std::to_string(h));
    }
    // F11 is the window's own key: the screen waiting for a key stays.
    press("F11");
    ASSERT_TRUE(eventually([&] { return session->size_of(window_) == std::make_pair(1280, 1024); }))
        << "fullscreen did not fill the screen";
    expect_shows(headless.dumps[0], "fullscreen");
    press("F11");
    ASSERT_TRUE(eventually([&] { return session->size_of(window_) == std::make_pair(730, 547); }))
        << "leaving fullscreen did not bring back the window's size";
    expect_shows(headless.dumps[0], "after fullscreen");
    EXPECT_EQ(wait_exit(program_, 100ms), -1) << "the program took F11 as a key";
}

// Opened from the desktop (a file manager's "Open with"): no terminal, no
// BIGPRINT_DISPLAY, standard input and output not a terminal. The page
// shows in a window, and each notch of the wheel moves it three lines.
TEST_F(WindowDisplay, StartedFromTheDesktopTheViewerOpensAWindowAndTheWheelMovesTheText)
{
    const std::string file = make_file(numbered_lines(20));
    const run_result headless = run_program("talvo", {"-V0", file}, "Down Down Down Down Down Down Up Up Up Esc");
    ASSERT_GE(headless.dumps.size(), 7u);
    ASSERT_EQ(read_large_lines(headless.dumps[3])[0], "4:1");
    ASSERT_EQ(read_large_lines(headless.dumps[6])[0], "7:1");
    start("talvo", {"-V0", file}, {{"BIGPRINT_DISPLAY", ""}});
    expect_shows(headless.dumps[0], "first page");
    const std::string pointer = "mousemove --window " + std::to_string(window_) + " 100 100 click ";
    session->xdotool(pointer + "5");
    expect_shows(headless.dumps[3], "one notch down");
    session->xdotool(pointer + "5");
    expect_shows(headless.dumps[6], "two notches down");
    session->xdotool(pointer + "4");
    expect_shows(headless.dumps[3], "one notch up");
    press("Escape");
    EXPECT_EQ(wait_exit(program_, 3000ms), 0) << errors();
    program_ = -1;
}

// Idle costs nothing in the window either: waiting for a key, and between
// automatic page turns, the program sleeps until the desktop has something
// for it.
TEST_F(WindowDisplay, WaitingForAKeyOrTheNextPageTurnTakesNoProcessorTime)
{
    const std::string file = make_file(numbered_lines(500));
    start("talvo", {"-A9999", file}, {});
    settled_screenshot();
    for (const char* wait : {"for a key", "for the next page turn"}) {
        if (std::string(wait) == "for the next page turn") {
            press("F7");
            settled_screenshot();
        }
        const long before = process_cpu_ms(program_);
        std::this_thread::sleep_for(5s);
        EXPECT_LT(process_cpu_ms(program_) - before, 50) << "processor time in five seconds of waiting " << wait << ", ms";
    }
}

// Closing the window, Ctrl+C and Ctrl-Break end the program as Ctrl+C
// does in the terminal.
TEST_F(WindowDisplay, ClosingTheWindowCtrlCAndCtrlBreakEndTheProgramAtOnce)
{
    const std::string file = make_file(numbered_lines(20));
    for (const char* way : {"close", "ctrl+c", "ctrl+Pause"}) {
        start("talvo", {"-V0", file}, {});
        if (std::string(way) == "close")
            session->close_window(window_);
        else
            press(way);
        EXPECT_EQ(wait_exit(program_, 2000ms), 130) << way << ": " << errors();
        program_ = -1;
    }
}

// While a file loads from a slow disk (support/slow_disk.cpp: 12 s for
// this one), the window shows the progress screen, and closing it, Ctrl+C
// or a signal end the program at once, not when the load is done.
TEST_F(WindowDisplay, ALongLoadShowsItsProgressAndEndsAtOnceWhenAsked)
{
    const std::string slow = make_temp_dir("bigprint-window-load") + "/slow";
    std::filesystem::create_directory(slow);
    unsigned lines = 0;
    {
        std::ofstream out(slow + "/text.txt", std::ios::binary);
        for (; out.tellp() < 2500000; ++lines)
            out << "line " << lines + 1 << " of a long letter\r\n";
    }
    const std::map<std::string, std::string> disk = {{"LD_PRELOAD", SLOW_DISK_LIBRARY},
                                                     {"ASAN_OPTIONS", "verify_asan_link_order=0"},
                                                     {"SLOW_DISK_READ_US", "600000"}};
    struct ending {
        const char* way; // the window closed, a key pressed in it, or a signal
        int status;
    };
    const ending endings[] = {{"close", 130}, {"ctrl+c", 130}, {"SIGTERM", 128 + SIGTERM}};
    for (const auto& e : endings) {
        SCOPED_TRACE(e.way);
        start("talvo", {"-V0", as_argument(slow + "/text.txt")}, disk);
        std::vector<std::string> rows;
        const auto progress = [&] {
            rows = shown_rows();
            if (rows.size() < 4 || rows[0] != "reading..." || rows[2] != "records..." || rows[3].empty() ||
                rows[3].find_first_not_of("0123456789") != std::string::npos)
                return false;
            const unsigned long count = std::stoul(rows[3]);
            return count > 0 && count < lines;
        };
        EXPECT_TRUE(eventually(progress, 6000ms)) << (rows.empty() ? std::string("nothing readable") : rows[0]);
        const std::string way = e.way;
        if (way == "close")
            session->close_window(window_);
        else if (way == "SIGTERM")
            kill(program_, SIGTERM);
        else
            press(way);
        EXPECT_EQ(wait_exit(program_, 4000ms), e.status) << errors();
        program_ = -1;
    }
}

TEST_F(WindowDisplay, SignalsAndTheWindowDestroyedEndItAsInTheTerminal)
{
    struct ending {
        const char* name;
        int sig;    // sent to the program; 0: the window destroyed by the window system
        int status; // as the shell reports it
    };
    const ending endings[] = {
        {"SIGTERM", SIGTERM, 128 + SIGTERM},
        {"SIGHUP", SIGHUP, 128 + SIGHUP},
        {"window destroyed", 0, 128 + SIGHUP},
    };
    for (const auto& e : endings) {
        SCOPED_TRACE(e.name);
        start("talvo", {}, {});
        if (e.sig != 0)
            kill(program_, e.sig);
        else
            session->xdotool("windowclose " + std::to_string(window_));
        EXPECT_EQ(wait_exit(program_, 1000ms), e.status) << errors();
        program_ = -1;
        const std::string said = errors();
        EXPECT_LE(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
}

// The X server goes away just as the process that started the program
// ends, with the program's standard output and error as pipes to it (a
// desktop session closing): the program ends at once, every time.
TEST(WindowDisplayFaults, TheDesktopsDisplayGoneEndsItWithinASecondEveryTime)
{
    if (!on_path("Xvfb"))
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs it)";
    const std::string file = make_file("a letter\r\n");
    for (int attempt = 0; attempt < 5; ++attempt) {
        SCOPED_TRACE(attempt);
        int number_pipe[2];
        ASSERT_EQ(pipe(number_pipe), 0);
        const pid_t server = spawn({"Xvfb", "-displayfd", std::to_string(number_pipe[1]), "-nolisten", "tcp"}, {},
                                   number_pipe[1]);
        close(number_pipe[1]);
        std::string number;
        char c = 0;
        while (read(number_pipe[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(number_pipe[0]);
        ASSERT_FALSE(number.empty()) << "Xvfb did not start";
        int output[2];
        ASSERT_EQ(pipe(output), 0);
        const pid_t program = spawn({program_path("talvo"), "-V0", file},
                                    {{"DISPLAY", ":" + number}, {"BIGPRINT_DISPLAY", "window"},
                                     {"SDL_VIDEODRIVER", "x11"}, {"SDL_AUDIODRIVER", "dummy"},
                                     {"LSAN_OPTIONS", "detect_leaks=0"}},
                                    output[1], "/proc/self/fd/" + std::to_string(output[1]));
        close(output[1]);
        std::this_thread::sleep_for(1500ms); // the window is up and the viewer waits for a key
        kill(server, SIGKILL);
        waitpid(server, nullptr, 0);
        close(output[0]);
        const int status = wait_exit(program, 1000ms);
        if (status < 0) {
            kill(program, SIGKILL);
            waitpid(program, nullptr, 0);
        }
        EXPECT_EQ(status, 128 + SIGHUP);
    }
}

TEST_F(WindowDisplay, SmoothScalingBlendsNeighbouringPixelsAndCrispKeepsThePalette)
{
    for (const char* scaling : {"crisp", "smooth"}) {
        start("talvo", {}, {{"BIGPRINT_SCALING", scaling}, {"BIGPRINT_ADAPTER", "cga"}});
        const rgb_picture shot = settled_screenshot();
        std::set<uint32_t> colours(shot.pixels.begin(), shot.pixels.end());
        if (std::string(scaling) == "crisp")
            EXPECT_EQ(colours, (std::set<uint32_t>{0x000000, 0xFF5555})) << scaling;
        else
            EXPECT_GT(colours.size(), 2u) << scaling;
        stop(program_);
        program_ = -1;
    }
}

TEST(WindowDisplaySettings, WithoutAChoiceTheTerminalElseTheWindowOnADesktopElseHeadless)
{
    struct choice_case {
        bool terminal, streams_on_terminal, desktop;
        display_setting display;
    };
    const choice_case cases[] = {
        {true, true, true, display_setting::terminal},   // a terminal on the desktop
        {true, true, false, display_setting::terminal},  // a console, or ssh
        {true, false, false, display_setting::terminal}, // redirected, keys still from the terminal
        {true, false, true, display_setting::window},    // a desktop program that inherited a terminal
        {false, false, true, display_setting::window},   // "Open with", a launcher
        {false, false, false, display_setting::headless},
    };
    for (const auto& c : cases)
        EXPECT_EQ(automatic_display(c.terminal, c.streams_on_terminal, c.desktop), c.display)
            << c.terminal << c.streams_on_terminal << c.desktop;
}

// Without a desktop, and with a bad scaling, the program says so in one
// line and ends with status 2.
TEST(WindowDisplaySettings, NoDesktopOrABadScalingIsAOneLineError)
{
    struct error_case {
        std::map<std::string, std::string> env;
        const char* says;
    };
    const error_case cases[] = {
        {{{"BIGPRINT_DISPLAY", "window"}}, "BIGPRINT_DISPLAY=window"},
        {{{"BIGPRINT_DISPLAY", "window"}, {"SDL_VIDEODRIVER", "offscreen"}}, "no desktop"},
        {{{"BIGPRINT_DISPLAY", "window"}, {"BIGPRINT_SCALING", "blurry"}}, "BIGPRINT_SCALING=blurry: accepted values are crisp, smooth"},
    };
    for (const auto& c : cases) {
        const run_result r = run_program("talvo", {}, "", c.env);
        EXPECT_EQ(r.status, 2) << c.says;
        EXPECT_NE(r.error_output.find(c.says), std::string::npos) << r.error_output;
        EXPECT_EQ(std::count(r.error_output.begin(), r.error_output.end(), '\n'), 1) << r.error_output;
        EXPECT_TRUE(r.dumps.empty());
    }
}

} // namespace
