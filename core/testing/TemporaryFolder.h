#pragma once
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

// A fresh folder under the system's temporary folder, removed with its
// contents when the object ends. path() ends with '/'.
class TemporaryFolder {
public:
    TemporaryFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "curvidor-test-XXXXXX").string();
        m_path = mkdtemp(pattern.data()) ? pattern + "/" : std::string();
    }
    ~TemporaryFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& path() const { return m_path; }

    // Writes `contents` to the file `name` inside the folder (making its
    // folders); returns its full path.
    std::string write(const std::string& name, std::string_view contents) const
    {
        const std::filesystem::path file = m_path + name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary).write(contents.data(), static_cast<std::streamsize>(contents.size()));
        return file.string();
    }

private:
    std::string m_path;
};

inline std::string ReadFileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
