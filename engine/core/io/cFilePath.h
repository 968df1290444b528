#pragma once

#include <string>

// A path split into its parts. Both "/" and "\" separate folders.
class cFilePath
{
public:
    cFilePath() = default;
    explicit cFilePath(const std::string& path);

    // The path as given.
    const std::string& GetFullPath() const { return m_fullPath; }
    // After the last dot of the file name, lower-cased, without the dot; empty when the name has none.
    const std::string& GetExtension() const { return m_extension; }
    // Before the last separator, without it; empty when there is none.
    const std::string& GetFolder() const { return m_folder; }
    // The file name without folder and extension.
    const std::string& GetBaseName() const { return m_baseName; }
    // Folder, separator and base name; with no folder, "/" and the base name.
    const std::string& GetPathWithoutExtension() const { return m_pathWithoutExtension; }

private:
    std::string m_fullPath;
    std::string m_extension;
    std::string m_folder;
    std::string m_baseName;
    std::string m_pathWithoutExtension;
};
