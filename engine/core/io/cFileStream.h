#pragma once

#include "engine/core/io/cStream.h"

#include <memory>
#include <string>

class cWin32File;

// A stream over a file. Copies share the open file; the last one closes it. When the open failed the stream
// holds no file and every operation returns 0, false or end.
class cFileStream : public cStream
{
public:
    enum eMode
    {
        MODE_CREATE = 0,        // create, replacing an existing file
        MODE_CREATE_NEW = 1,    // create, failing when one exists
        MODE_OPEN_ALWAYS = 2,   // open an existing file or create it
        MODE_OPEN_EXISTING = 3, // open an existing file only (also any other value)
    };
    enum eAccess
    {
        ACCESS_EXECUTE = 1,
        ACCESS_READ = 2,
        ACCESS_WRITE = 4,
    };
    enum eSharing
    {
        SHARE_DELETE = 1,
        SHARE_READ = 2,
        SHARE_WRITE = 4,
    };

    cFileStream(const std::string& path, int mode = MODE_OPEN_EXISTING, int access = ACCESS_READ,
                int sharing = SHARE_READ);
    ~cFileStream() override;

    bool IsOpen() const { return m_file != nullptr; }

    bool IsEof() const override;
    uint32_t GetSize() const override;
    bool SetSize(uint32_t size) override;
    uint32_t Read(void* buffer, uint32_t count) override;
    uint32_t Write(const void* buffer, uint32_t count) override;
    uint32_t Seek(int32_t offset, int origin) override;
    // Forces the written bytes to the disk.
    bool Flush();

private:
    std::shared_ptr<cWin32File> m_file;
};
