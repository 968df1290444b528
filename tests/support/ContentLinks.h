#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

// A content folder that differs from another in a few files, without copying the rest: `target` becomes a folder
// whose entries are links to those of `source`, except along the paths of `replaced` (relative to `source`, "/"
// between folders): there folders are made and each named file is written with its text (new names included).
inline void LinkFolderWith(const std::filesystem::path& source, const std::filesystem::path& target,
                           const std::map<std::string, std::string>& replaced)
{
    namespace fs = std::filesystem;
    fs::create_directories(target);
    std::map<std::string, std::map<std::string, std::string>> below;
    for (const auto& [path, text] : replaced)
    {
        const size_t slash = path.find('/');
        if (slash == std::string::npos)
            std::ofstream(target / path, std::ios::binary | std::ios::trunc) << text;
        else
            below[path.substr(0, slash)][path.substr(slash + 1)] = text;
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(source))
    {
        const std::string name = entry.path().filename().string();
        if (const auto folder = below.find(name); folder != below.end())
            LinkFolderWith(entry.path(), target / name, folder->second);
        else if (!replaced.contains(name))
            fs::create_symlink(entry.path(), target / name);
    }
}
