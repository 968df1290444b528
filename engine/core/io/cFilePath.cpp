#include "engine/core/io/cFilePath.h"

#include "engine/core/text/StringEncoding.h"

cFilePath::cFilePath(const std::string& path) : m_fullPath(path)
{
    const size_t separator = path.find_last_of("/\\");
    const std::string name = separator == std::string::npos ? path : path.substr(separator + 1);
    if (separator != std::string::npos)
        m_folder = path.substr(0, separator);
    const size_t dot = name.rfind('.');
    m_baseName = name.substr(0, dot);
    if (dot != std::string::npos)
        m_extension = ToLower(name.substr(dot + 1));
    // Joined with the separator the path used, so a name given the Windows way keeps its form.
    const char joint = separator == std::string::npos ? '/' : path[separator];
    m_pathWithoutExtension = m_folder + joint + m_baseName;
}
