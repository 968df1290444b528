#pragma once

#include <string>

class cMemoryStream;
class cStream;

// One compression method of the archiver, registered by name.
class cArchiverMethod
{
public:
    virtual ~cArchiverMethod() = default;
    virtual std::string GetName() const = 0;
    virtual bool Compress(cStream& source, cMemoryStream& target) = 0;
    virtual bool Decompress(cStream& source, cMemoryStream& target) = 0;
};
