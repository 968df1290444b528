#pragma once

#include "engine/core/resources/cArchiverMethod.h"

#include <cstdint>

// The method "Zlib": a u32 unpacked size, then a zlib stream as zlib's compress writes it.
class cZlibArchiver : public cArchiverMethod
{
public:
    std::string GetName() const override { return "Zlib"; }
    // Replaces target's content by the packed block of the whole source.
    bool Compress(cStream& source, cMemoryStream& target) override;
    // Replaces target's content by the unpacked bytes of the whole source; false (target empty) when the
    // block is empty, damaged or declares an implausible size.
    bool Decompress(cStream& source, cMemoryStream& target) override;

private:
    static bool Unpack(const uint8_t* block, uint32_t blockSize, cMemoryStream& target);
};
