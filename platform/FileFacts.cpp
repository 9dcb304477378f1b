/*
 * Asks the file system about a path at the moment of the call and turns its errors into false or
 * -1.
 */
#include "platform/FileFacts.h"

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {

bool FileExists(const std::string& path)
{
    std::error_code error;
    return fs::is_regular_file(path, error);
}

int64_t FileSize(const std::string& path)
{
    std::error_code error;
    if (!fs::is_regular_file(path, error))
        return -1;
    uintmax_t size = fs::file_size(path, error);
    // The file may vanish after the check above, so this call's own error counts too.
    return error ? -1 : static_cast<int64_t>(size);
}

bool WritableFolder(const std::string& path)
{
    std::error_code error;
    // Creating a file in a folder takes search permission besides write permission.
    return !path.empty() && fs::is_directory(path, error) && ::access(path.c_str(), W_OK | X_OK) == 0;
}

} // namespace platform
