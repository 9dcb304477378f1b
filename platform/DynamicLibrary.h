#pragma once
#include <memory>
#include <string>

namespace platform {

// A shared library loaded by an explicit absolute path (never a bare name that
// the loader would search for), with its exports bound by name.
class DynamicLibrary {
public:
    // Loads the library at `path`, which must be absolute. On failure returns
    // null and puts the loader's reason into `error` when given.
    static std::unique_ptr<DynamicLibrary> open(const std::string& path, std::string* error = nullptr);
    ~DynamicLibrary();
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;

    // The address of the export `name`, or null when the library has none.
    void* symbol(const char* name) const;
    template <typename Function> Function function(const char* name) const
    {
        return reinterpret_cast<Function>(symbol(name));
    }
    const std::string& path() const { return m_path; }

private:
    DynamicLibrary(void* handle, std::string path);
    void* m_handle;
    std::string m_path;
};

} // namespace platform
