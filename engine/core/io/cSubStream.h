#pragma once

#include "engine/core/io/cStream.h"

// A read-only window onto part of another stream, which must outlive it. Windows of one parent share its file
// position, so two of them must not read at the same time.
class cSubStream : public cStream
{
public:
    cSubStream(cStream& parent, uint32_t start, uint32_t length);

    bool IsEof() const override { return m_position == m_length; }
    uint32_t GetSize() const override { return m_length; }
    uint32_t GetOffset() const override { return m_start; }
    // Windows are read-only: nothing is resized or written.
    bool SetSize(uint32_t size) override;
    uint32_t Read(void* buffer, uint32_t count) override;
    uint32_t Write(const void* buffer, uint32_t count) override;
    uint32_t Seek(int32_t offset, int origin) override;

protected:
    cStream& Parent() { return m_parent; }

private:
    uint32_t m_start;
    uint32_t m_position = 0;
    uint32_t m_length;
    cStream& m_parent;
};
