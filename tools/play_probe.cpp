// play_probe: how long a key waits for its answer while the time bar plays a
// project whose formulas follow the time. It starts a virtual X server of its
// own (Xvfb) and Curvidor in this process on it, in a sandbox, makes the
// walk's playing project (three graphs, eight formulas that read the model's
// data, an integral and loops over the stored times among them), starts the
// animation and then, now and then, presses Alt+F through the X server's test
// extension as a user's hand does, measures the time until the File menu
// shows, and closes it with Escape. It prints the times and how far the
// animation got meanwhile. With --save FILE it only makes the project, saves
// it as FILE and ends (the window walk plays it).
#include "app/ApplicationSetup.h"
#include "app/CommandLine.h"
#include "app/CurvidorProgram.h"
#include "core/GraphApp.h"
#include "frame/ui/MainFrame.h"
#include "frame/ui/ScaleBar.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "tools/walk/PlayingProject.h"
#include "tools/walk/common/WalkSandbox.h"
#include "tools/walk/window/XInput.h"
#include "tools/walk/window/XServer.h"

#include <QApplication>
#include <QMenu>
#include <QSettings>
#include <QSlider>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

const char kUsage[] = "usage: play_probe [--keys N] [--displays A-B] | --save FILE\n"
                      "  --keys N        how many Alt+F to press during the animation (default 30)\n"
                      "  --displays A-B  start the X server on the first free display from :A to :B\n"
                      "                  (default: $WINDOW_WALK_DISPLAYS, else any free display)\n"
                      "  --save FILE     make the playing project, save it as FILE and end\n";

// A key not answered within this counts as unanswered.
constexpr auto kAnswerLimit = 30s;

std::optional<std::pair<int, int>> ParseRange(const char* text)
{
    int first = 0, last = 0;
    if (!text || std::sscanf(text, "%d-%d", &first, &last) != 2 || first < 0 || last < first)
        return std::nullopt;
    return std::make_pair(first, last);
}

int64_t Now()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count();
}

// When a menu showed and went last, as the window thread saw it.
class MenuWatch : public QObject {
public:
    std::atomic<int64_t> shownAt{0};
    std::atomic<int64_t> hiddenAt{0};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (qobject_cast<QMenu*>(watched)) {
            if (event->type() == QEvent::Show)
                shownAt = Now();
            else if (event->type() == QEvent::Hide)
                hiddenAt = Now();
        }
        return false;
    }
};

bool WaitFor(const std::atomic<int64_t>& stamp, int64_t after)
{
    for (const auto until = Clock::now() + kAnswerLimit; Clock::now() < until; std::this_thread::sleep_for(1ms)) {
        if (stamp.load() > after)
            return true;
    }
    return false;
}

// The hand: Alt+F now and then, its answer timed, Escape after it. The times
// in ms; a key left unanswered ends the pressing.
std::vector<double> PressMenuKeys(const std::string& display, MenuWatch& watch, int keys, int& unanswered)
{
    XInput input(display);
    std::vector<double> times;
    std::mt19937 chance(7);
    std::uniform_int_distribution<int> pause(250, 600);
    for (int key = 0; key < keys && input.connected(); ++key) {
        std::this_thread::sleep_for(std::chrono::milliseconds(pause(chance)));
        const int64_t pressed = Now();
        input.Key("f", XInput::Alt);
        if (!WaitFor(watch.shownAt, pressed)) {
            ++unanswered;
            break;
        }
        times.push_back(static_cast<double>(watch.shownAt.load() - pressed) / 1000.0);
        const int64_t escaped = Now();
        input.Key("Escape");
        if (!WaitFor(watch.hiddenAt, escaped)) {
            ++unanswered;
            break;
        }
    }
    return times;
}

double Percentile(std::vector<double> times, double share)
{
    if (times.empty())
        return 0.0;
    std::sort(times.begin(), times.end());
    return times[std::min(times.size() - 1, static_cast<size_t>(share * static_cast<double>(times.size())))];
}

} // namespace

int main(int argc, char* argv[])
{
    int keys = 30;
    std::string savePath;
    std::optional<std::pair<int, int>> displays;
    if (const char* range = std::getenv("WINDOW_WALK_DISPLAYS"); range && *range)
        displays = ParseRange(range);
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (option == "--keys" && value && std::atoi(value) > 0)
            keys = std::atoi(value);
        else if (option == "--displays" && ParseRange(value))
            displays = ParseRange(value);
        else if (option == "--save" && value)
            savePath = value;
        else {
            std::fputs(kUsage, stderr);
            return 2;
        }
        ++i;
    }

    std::optional<XServer> server;
    if (savePath.empty()) {
        server.emplace(displays);
        if (!server->started()) {
            std::fprintf(stderr, "play_probe: no X server can be started here: %s\n", server->error().c_str());
            return 2;
        }
        ::setenv("DISPLAY", server->name().c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    } else {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    WalkSandbox sandbox;
    if (!sandbox.ready()) {
        std::fprintf(stderr, "play_probe: cannot make a folder under the temporary folder\n");
        return 2;
    }
    QApplication application(argc, argv);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString(sandbox.root() + "config"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(sandbox.root() + "config"));
    PrepareApplication();
    // Questions (whether to save at the end) are answered No.
    ScriptedMessageBoxes boxes(platform::answer::No);

    auto app = std::make_unique<CGraphApp>();
    int exitCode = 0;
    {
        CCurvidorProgram program(*app);
        CCommandLineInfo start;
        start.newInstance = true;
        if (!program.InitInstance(sandbox.programPath(), start)) {
            std::fprintf(stderr, "play_probe: the program did not start\n");
            return 1;
        }
        const std::string path = savePath.empty() ? sandbox.projectFolder() + "playing.kpf" : savePath;
        if (std::string error = MakePlayingProject(*app, program, path); !error.empty()) {
            std::fprintf(stderr, "play_probe: the playing project could not be made: %s\n", error.c_str());
            return 1;
        }
        if (!savePath.empty())
            return 0;

        frame::CMainFrame& frame = *program.mainFrame();
        frame::CScaleBar& bar = frame.scaleBar();
        frame::AnimationSettings animation = bar.m_animation;
        animation.animationTime = animation.longestTime;
        bar.SetAnimation(animation);
        MenuWatch watch;
        application.installEventFilter(&watch);
        // The animation plays from the start again whenever it reached the
        // end; the slider positions it went forward are summed.
        QTimer replay;
        QObject::connect(&replay, &QTimer::timeout, [&bar] {
            if (bar.animating())
                return;
            bar.SetCurrentTime(0, false);
            bar.StartStopAnimation();
        });
        int64_t advanced = 0;
        int lastPosition = bar.timeSlider().value();
        QObject::connect(&bar.timeSlider(), &QSlider::valueChanged, [&advanced, &lastPosition](int position) {
            advanced += std::max(0, position - lastPosition);
            lastPosition = position;
        });
        QTimer::singleShot(1000, [&replay] { replay.start(100); });

        int unanswered = 0;
        std::vector<double> times;
        const Clock::time_point started = Clock::now();
        std::thread hand([&] {
            std::this_thread::sleep_for(2s);
            times = PressMenuKeys(server->name(), watch, keys, unanswered);
            QMetaObject::invokeMethod(&application, &QApplication::quit, Qt::QueuedConnection);
        });
        QApplication::exec();
        hand.join();
        replay.stop();
        bar.StopAnimation();
        const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
        std::printf("play_probe: %zu Alt+F during Play, answered in ms: median %.0f, 90%% %.0f, longest %.0f; "
                    "%d unanswered within %lld s\n",
                    times.size(), Percentile(times, 0.5), Percentile(times, 0.9), Percentile(times, 1.0), unanswered,
                    static_cast<long long>(kAnswerLimit.count()));
        // At the longest animation time a lap of the slider's 65535 positions
        // takes 30 s: 2185 positions a second when every tick keeps time.
        std::printf("play_probe: the animation went %.0f slider positions a second (%.0f when it keeps time) over "
                    "%.1f s\n",
                    static_cast<double>(advanced) / seconds, 65535.0 * 1000.0 / animation.animationTime, seconds);
        exitCode = unanswered == 0 ? 0 : 1;
    }
    app.reset();
    return exitCode;
}
