#include "platform/FileFacts.h"

#include <filesystem>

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
    return error ? -1 : static_cast<int64_t>(size);
}

} // namespace platform
