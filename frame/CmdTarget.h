#pragma once
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace frame {

// The state of one command's user-interface items (menu entries and toolbar
// buttons) that an update handler sets before they are shown.
class CCmdUI {
public:
    explicit CCmdUI(int id)
        : m_id(id)
    {
    }
    virtual ~CCmdUI() = default;

    int id() const { return m_id; }
    virtual void Enable(bool enabled = true) { m_enabled = enabled; }
    virtual void SetCheck(bool checked = true) { m_checked = checked; }
    virtual void SetText(const std::string& text) { m_text = text; }

    bool enabled() const { return m_enabled; }
    bool checked() const { return m_checked; }
    const std::string& text() const { return m_text; }

private:
    int m_id;
    bool m_enabled = true;
    bool m_checked = false;
    std::string m_text;
};

// A receiver of commands by identifier: the command map of a window,
// document or the application. A command with a handler but without an
// update handler is enabled.
class CCmdTarget {
public:
    using Handler = std::function<void()>;
    using UpdateHandler = std::function<void(CCmdUI&)>;

    virtual ~CCmdTarget() = default;

    void OnCommand(int id, Handler handler, UpdateHandler update = {});

    // Runs the handler of `id`; false when this target has none.
    virtual bool OnCmdMsg(int id);
    // Runs the update handler of `id` (or enables it); false when this target
    // does not handle `id`.
    virtual bool OnUpdateCmdUI(CCmdUI& ui);

private:
    struct Entry {
        Handler handler;
        UpdateHandler update;
    };
    std::unordered_map<int, Entry> m_commands;
};

// Offers a command to a chain of targets in order (active view, its document,
// its frame, the main frame, the application) until one handles it.
class CCommandRoute {
public:
    void Add(CCmdTarget* target)
    {
        if (target)
            m_targets.push_back(target);
    }
    bool Execute(int id) const;
    // Updates `ui` from the first target that handles its command. A command
    // that no target handles is disabled: work not present is never offered.
    void Update(CCmdUI& ui) const;

private:
    std::vector<CCmdTarget*> m_targets;
};

} // namespace frame
