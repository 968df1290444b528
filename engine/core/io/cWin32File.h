#pragma once

#include "platform/os/OsFile.h"

#include <string>

// One open file shared by the file streams that hold it; the last holder closes it.
class cWin32File
{
public:
    // Mode, access and sharing as for cFileStream. A failed open is logged and leaves IsOpen() false.
    cWin32File(const std::string& path, int mode, int access, int sharing);

    bool IsOpen() const { return m_file.IsOpen(); }
    cOsFile& File() { return m_file; }
    const cOsFile& File() const { return m_file; }

    bool m_eof = false;

private:
    cOsFile m_file;
};
