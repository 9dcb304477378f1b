#pragma once
#include <cstdlib>
#include <string>

// Sets $HOME to `folder` for the object's life, so that what the program
// takes for the user's home folder is one a test made.
class ScopedHome {
public:
    explicit ScopedHome(const std::string& folder)
    {
        if (const char* home = std::getenv("HOME"))
            m_previous = home;
        m_hadHome = std::getenv("HOME") != nullptr;
        ::setenv("HOME", folder.c_str(), 1);
    }
    ~ScopedHome()
    {
        if (m_hadHome)
            ::setenv("HOME", m_previous.c_str(), 1);
        else
            ::unsetenv("HOME");
    }
    ScopedHome(const ScopedHome&) = delete;
    ScopedHome& operator=(const ScopedHome&) = delete;

private:
    std::string m_previous;
    bool m_hadHome = false;
};
