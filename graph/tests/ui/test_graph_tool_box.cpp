// The tools of a graph window: one active at a time, the default while none
// is, a tool that interrupts another hands the window back to it, and a
// tool may end itself in its own handler.
#include "graph/ui/GraphToolBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes what reaches it into a shared log under its name.
class LoggingTool : public GraphTool {
public:
    LoggingTool(std::string name, std::vector<std::string>& log, GraphToolControl* control = nullptr)
        : m_name(std::move(name))
        , m_log(log)
        , m_control(control)
    {
    }

    void LeftPress(PixelPoint, bool) override { m_log.push_back(m_name + " press"); }
    void Move(PixelPoint) override { m_log.push_back(m_name + " move"); }
    // A release ends the tool, which then still logs (it must still be there).
    void LeftRelease(PixelPoint) override
    {
        if (m_control)
            m_control->Finish(*this);
        m_log.push_back(m_name + " release");
    }
    void Leave() override { m_log.push_back(m_name + " leaves"); }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
    GraphToolControl* m_control;
};

class OtherTool : public GraphTool { };

} // namespace

TEST(GraphToolBox, TheDefaultActsUntilAToolStartsAndAgainAfterItEndsItself)
{
    std::vector<std::string> log;
    GraphToolBox box;
    box.LeftPress({1, 1}, false);
    EXPECT_EQ(box.active(), nullptr) << "no default: the events go nowhere";

    LoggingTool pick("pick", log);
    box.SetDefault(&pick);
    box.LeftPress({1, 1}, false);
    box.Start(std::make_unique<LoggingTool>("band", log, &box));
    box.Move({2, 2});
    box.LeftRelease({3, 3});
    box.Move({4, 4});
    EXPECT_EQ(log, (std::vector<std::string>{"pick press", "band move", "band release", "pick move"}));
    EXPECT_EQ(box.active(), &pick);
}

TEST(GraphToolBox, AStartedToolEndsTheActiveOneAnInterruptingToolHandsItBack)
{
    std::vector<std::string> log;
    GraphToolBox box;
    LoggingTool pick("pick", log);
    box.SetDefault(&pick);

    box.Start(std::make_unique<LoggingTool>("first", log, &box));
    box.Start(std::make_unique<LoggingTool>("second", log, &box));
    box.Move({0, 0});
    box.Interrupt(std::make_unique<LoggingTool>("zoom", log, &box));
    box.Move({0, 0});
    box.LeftRelease({0, 0}); // the zoom ends itself
    box.Move({0, 0});
    EXPECT_EQ(log,
              (std::vector<std::string>{"first leaves", "second move", "zoom move", "zoom release", "second move"}));

    ASSERT_NE(box.Find<LoggingTool>(), nullptr);
    EXPECT_EQ(box.Find<OtherTool>(), nullptr);
    log.clear();
    box.Cancel(*box.Find<LoggingTool>());
    EXPECT_EQ(log, (std::vector<std::string>{"second leaves"}));
    EXPECT_EQ(box.active(), &pick);
    box.Cancel(pick);
    EXPECT_EQ(log.size(), 1u) << "the default is no tool that could be cancelled";
}
