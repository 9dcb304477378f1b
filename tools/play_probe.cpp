// play_probe: how the program answers a user's hand while the time bar plays
// a project whose formulas follow the time. It starts a virtual X server of
// its own (Xvfb) and Curvidor in this process on it, in a sandbox, makes the
// walk's playing project (three graphs, eight formulas that read the model's
// data, an integral and loops over the stored times among them), and then,
// through the X server's test extension as a user's hand:
// - types "abc" into tMin and clicks Play (the animation stopped), or clicks
//   tMax (the animation playing), and answers the refusal's message with
//   Return after 2 s: whether Play started behind the message, how far the
//   time slider went behind it, and how long Return waited for its answer;
// - starts the animation and now and then presses Alt+F: how long the key
//   waits until the File menu shows (Escape closes it), and how fast the
//   animation went meanwhile.
// With --save FILE it only makes the project, saves it as FILE and ends (the
// window walk plays it).
#include "app/ApplicationSetup.h"
#include "app/CommandLine.h"
#include "app/CurvidorProgram.h"
#include "core/GraphApp.h"
#include "frame/ui/MainFrame.h"
#include "frame/ui/ScaleBar.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "tools/walk/PlayingProject.h"
#include "tools/walk/common/WalkSandbox.h"
#include "tools/walk/x11/XInput.h"
#include "tools/walk/x11/XServer.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

const char kUsage[] = "usage: play_probe [--keys N] [--refusals N] [--displays A-B] | --save FILE [--model LIBRARY]\n"
                      "  --keys N        how many Alt+F to press during the animation (default 30)\n"
                      "  --refusals N    how many refused tMin to leave by Play and by tMax (default 3)\n"
                      "  --displays A-B  start the X server on the first free display from :A to :B\n"
                      "                  (default: $WINDOW_WALK_DISPLAYS, else any free display)\n"
                      "  --save FILE     make the playing project, save it as FILE and end\n"
                      "  --model LIBRARY the bundled model to make it with (default: the one beside play_probe)\n";

// An answer not given within this counts as none.
constexpr auto kAnswerLimit = 30s;
// How long the hand leaves a refusal's message up before it answers.
constexpr auto kMessageUp = 2s;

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

double Milliseconds(int64_t from, int64_t to)
{
    return static_cast<double>(to - from) / 1000.0;
}

// What the window thread saw, for the hand: when a menu and a message box
// showed and went last, the time slider's position then, and whether the
// animation played when the message showed.
class Watch : public QObject {
public:
    explicit Watch(const frame::CScaleBar& bar)
        : m_bar(bar)
    {
    }

    std::atomic<int64_t> menuShown{0}, menuHidden{0}, boxShown{0}, boxHidden{0};
    std::atomic<int> sliderAtBoxShown{0}, sliderAtBoxHidden{0};
    std::atomic<bool> playingAtBoxShown{false};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool shown = event->type() == QEvent::Show, hidden = event->type() == QEvent::Hide;
        if ((!shown && !hidden) || !watched->isWidgetType())
            return false;
        if (qobject_cast<QMessageBox*>(watched)) {
            (shown ? sliderAtBoxShown : sliderAtBoxHidden) = m_bar.timeSlider().value();
            if (shown)
                playingAtBoxShown = m_bar.animating();
            (shown ? boxShown : boxHidden) = Now();
        } else if (qobject_cast<QMenu*>(watched)) {
            (shown ? menuShown : menuHidden) = Now();
        }
        return false;
    }

private:
    const frame::CScaleBar& m_bar;
};

bool WaitFor(const std::atomic<int64_t>& stamp, int64_t after)
{
    for (const auto until = Clock::now() + kAnswerLimit; Clock::now() < until; std::this_thread::sleep_for(1ms)) {
        if (stamp.load() > after)
            return true;
    }
    return false;
}

// Where the hand clicks, on the screen.
struct Spots {
    QPoint tMin, tMax, play;
};

struct Refusal {
    bool playedBehind = false;
    int moved = 0;
    double answer = 0;
};

// A refusal's round: "abc" typed into tMin, the field left by a click at
// `leave`, the message answered by Return after kMessageUp. None when the
// message did not show or go.
std::optional<Refusal> RefuseTMin(XInput& input, Watch& watch, const Spots& spots, QPoint leave)
{
    input.Click(spots.tMin.x(), spots.tMin.y());
    input.Key("a", XInput::Control);
    input.Type("abc");
    const int64_t left = Now();
    input.Tap(leave.x(), leave.y());
    if (!WaitFor(watch.boxShown, left))
        return std::nullopt;
    std::this_thread::sleep_for(kMessageUp);
    const int64_t answered = Now();
    input.Key("Return");
    if (!WaitFor(watch.boxHidden, answered))
        return std::nullopt;
    return Refusal{watch.playingAtBoxShown, watch.sliderAtBoxHidden - watch.sliderAtBoxShown,
                   Milliseconds(answered, watch.boxHidden)};
}

// The menu key's round: Alt+F, its answer timed, Escape after it; none when
// either waited in vain.
std::optional<double> PressMenuKey(XInput& input, Watch& watch)
{
    const int64_t pressed = Now();
    input.Key("f", XInput::Alt);
    if (!WaitFor(watch.menuShown, pressed))
        return std::nullopt;
    const double answer = Milliseconds(pressed, watch.menuShown);
    const int64_t escaped = Now();
    input.Key("Escape");
    if (!WaitFor(watch.menuHidden, escaped))
        return std::nullopt;
    return answer;
}

double Percentile(std::vector<double> times, double share)
{
    if (times.empty())
        return 0.0;
    std::sort(times.begin(), times.end());
    return times[std::min(times.size() - 1, static_cast<size_t>(share * static_cast<double>(times.size())))];
}

void OnWindowThread(std::function<void()> work)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

void PrintRefusals(const char* what, const std::vector<Refusal>& rounds)
{
    int played = 0;
    double moved = 0;
    std::vector<double> answers;
    for (const Refusal& round : rounds) {
        played += round.playedBehind ? 1 : 0;
        moved += round.moved;
        answers.push_back(round.answer);
    }
    std::printf(
        "play_probe: %s, %zu rounds: the animation on when the message showed in %d, the slider went %.0f positions "
        "behind it (mean); Return answered in ms: median %.0f, longest %.0f\n",
        what, rounds.size(), played, rounds.empty() ? 0.0 : moved / static_cast<double>(rounds.size()),
        Percentile(answers, 0.5), Percentile(answers, 1.0));
}

} // namespace

int main(int argc, char* argv[])
{
    int keys = 30, refusals = 3;
    std::string savePath, model;
    std::optional<std::pair<int, int>> displays;
    if (const char* range = std::getenv("WINDOW_WALK_DISPLAYS"); range && *range)
        displays = ParseRange(range);
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (option == "--keys" && value && std::atoi(value) >= 0)
            keys = std::atoi(value);
        else if (option == "--refusals" && value && std::atoi(value) >= 0)
            refusals = std::atoi(value);
        else if (option == "--displays" && ParseRange(value))
            displays = ParseRange(value);
        else if (option == "--save" && value)
            savePath = value;
        else if (option == "--model" && value)
            model = value;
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
        if (std::string error = MakePlayingProject(*app, program, path, model); !error.empty()) {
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
        Watch watch(bar);
        application.installEventFilter(&watch);
        const auto centre = [](const QWidget& widget) { return widget.mapToGlobal(widget.rect().center()); };
        // The animation plays from the start again whenever it reached the
        // end, while `replaying`; the slider positions it went forward are
        // summed.
        bool replaying = false;
        const auto replay = [&bar] {
            if (bar.animating())
                return;
            bar.SetCurrentTime(0, false);
            bar.StartStopAnimation();
        };
        QTimer replayer;
        QObject::connect(&replayer, &QTimer::timeout, [&replaying, &replay] {
            if (replaying)
                replay();
        });
        replayer.start(100);
        int64_t advanced = 0;
        int lastPosition = bar.timeSlider().value();
        QObject::connect(&bar.timeSlider(), &QSlider::valueChanged, [&advanced, &lastPosition](int position) {
            advanced += std::max(0, position - lastPosition);
            lastPosition = position;
        });

        std::vector<Refusal> byPlay, byField;
        std::vector<double> menuKeys;
        int unanswered = 0;
        Clock::time_point playStarted;
        int64_t advancedAtStart = 0;
        std::thread hand([&] {
            XInput input(server->name());
            std::this_thread::sleep_for(2s);
            Spots spots;
            QMetaObject::invokeMethod(
                &application,
                [&] {
                    spots = {centre(bar.firstEdit()), centre(bar.maximumEdit()), centre(bar.runButton())};
                },
                Qt::BlockingQueuedConnection);
            for (int round = 0; round < refusals && unanswered == 0; ++round) {
                OnWindowThread([&bar] {
                    bar.StopAnimation();
                    bar.SetCurrentTime(0, false);
                });
                std::this_thread::sleep_for(500ms);
                if (std::optional<Refusal> refusal = RefuseTMin(input, watch, spots, spots.play))
                    byPlay.push_back(*refusal);
                else
                    ++unanswered;
                OnWindowThread([&replay] { replay(); });
                std::this_thread::sleep_for(1s);
                if (std::optional<Refusal> refusal = RefuseTMin(input, watch, spots, spots.tMax))
                    byField.push_back(*refusal);
                else
                    ++unanswered;
            }
            OnWindowThread([&] {
                replaying = true;
                replay();
                playStarted = Clock::now();
                advancedAtStart = advanced;
            });
            std::mt19937 chance(7);
            std::uniform_int_distribution<int> pause(250, 600);
            for (int key = 0; key < keys && unanswered == 0; ++key) {
                std::this_thread::sleep_for(std::chrono::milliseconds(pause(chance)));
                if (std::optional<double> answer = PressMenuKey(input, watch))
                    menuKeys.push_back(*answer);
                else
                    ++unanswered;
            }
            OnWindowThread([] { QCoreApplication::exit(0); });
        });
        QApplication::exec();
        hand.join();
        const double seconds = std::chrono::duration<double>(Clock::now() - playStarted).count();
        replaying = false;
        bar.StopAnimation();
        PrintRefusals("\"abc\" in tMin, then a click on Play", byPlay);
        PrintRefusals("\"abc\" in tMin while playing, then a click on tMax", byField);
        std::printf("play_probe: %zu Alt+F during Play, answered in ms: median %.0f, 90%% %.0f, longest %.0f\n",
                    menuKeys.size(), Percentile(menuKeys, 0.5), Percentile(menuKeys, 0.9), Percentile(menuKeys, 1.0));
        // At the longest animation time a lap of the slider's 65535 positions
        // takes 30 s.
        std::printf("play_probe: meanwhile the animation went %.0f slider positions a second (%.0f when every tick "
                    "keeps time)\n",
                    static_cast<double>(advanced - advancedAtStart) / seconds,
                    65535.0 * 1000.0 / animation.animationTime);
        if (unanswered > 0)
            std::printf("play_probe: %d answers not given within %lld s\n", unanswered,
                        static_cast<long long>(kAnswerLimit.count()));
        exitCode = unanswered == 0 ? 0 : 1;
        // The project is left without its question whether to save.
        ScriptedMessageBoxes boxes(platform::answer::No);
        std::fflush(stdout);
        program.mainFrame()->close();
    }
    app.reset();
    return exitCode;
}
