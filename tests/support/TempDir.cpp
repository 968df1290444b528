/*
 * Creates a uniquely named folder under the system temp folder, writes and reads files below it by
 * relative path, and removes it with everything in it on destruction. FixturePath builds paths
 * into the source tree's fixtures folder.
 */
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "fmtest-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern becomes the created folder's path.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}

TempDir::~TempDir()
{
    std::error_code ec;
    // Owner permissions are restored first so that removal can still enter a folder a test made
    // read-only; errors go into ec, so the destructor never throws.
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(m_path, ec);
}

std::filesystem::path TempDir::Write(const std::string& relative, const std::string& bytes) const
{
    const auto path = m_path / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::string TempDir::Read(const std::string& relative) const
{
    // A missing file reads as an empty string.
    std::ifstream in(m_path / relative, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string FixturePath(const std::string& relative)
{
    return FM_SOURCE_DIR "/tests/fixtures/" + relative;
}
