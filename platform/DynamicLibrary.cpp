/*
 * Ties a dlopen handle to the lifetime of an object: open() checks the path before loading it,
 * symbol() looks names up through the handle, and the destructor closes it, after which addresses
 * from symbol() must no longer be used.
 */
#include "DynamicLibrary.h"

#include <dlfcn.h>

#include "platform/FileFacts.h"

namespace platform {

std::unique_ptr<DynamicLibrary> DynamicLibrary::open(const std::string& path, std::string* error)
{
    if (path.empty() || path.front() != '/') {
        if (error)
            *error = "library path is not absolute: " + path;
        return nullptr;
    }
    // The loader's open would wait on a FIFO.
    if (!FileExists(path)) {
        if (error)
            *error = "no regular file: " + path;
        return nullptr;
    }
    // RTLD_NOW makes an unresolved function fail here instead of at its first call; RTLD_LOCAL
    // keeps the exports out of symbol lookup for libraries loaded later.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        if (error) {
            // dlerror() clears the message it returns, so it is called once and the result kept.
            const char* reason = dlerror();
            *error = reason ? reason : "unknown loader error";
        }
        return nullptr;
    }
    return std::unique_ptr<DynamicLibrary>(new DynamicLibrary(handle, path));
}

DynamicLibrary::DynamicLibrary(void* handle, std::string path)
    : m_handle(handle)
    , m_path(std::move(path))
{
}

DynamicLibrary::~DynamicLibrary()
{
    dlclose(m_handle);
}

void* DynamicLibrary::symbol(const char* name) const
{
    return dlsym(m_handle, name);
}

} // namespace platform
