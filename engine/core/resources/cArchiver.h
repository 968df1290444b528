#pragma once

#include "engine/core/cCountedRef.h"
#include "engine/core/cSingleton.h"

#include <map>
#include <string>
#include <vector>

class cArchiverMethod;
class cMemoryStream;
class cStream;

// The compression methods by name. The empty name means stored; "Zlib" is registered first and is the default.
class cArchiver : public cSingleton<cArchiver>
{
    friend class cSingleton<cArchiver>;

public:
    // Sets (or replaces) the method of its name; the first one registered becomes the default.
    void RegisterMethod(cArchiverMethod* method);
    // Appends "" and then every method name in name order.
    void GetMethodNames(std::vector<std::string>& names) const;
    const std::string& GetDefaultMethod() const { return m_defaultMethod; }

    // Appends the unpacked bytes of the whole source to target: "" copies, an unknown method fails with a log
    // line, a failed unpacking appends nothing.
    bool Decompress(cStream& source, cStream& target, const std::string& method);
    // The same, with the method writing straight into target (whose content it replaces).
    bool DecompressInto(cStream& source, cMemoryStream& target, const std::string& method);
    // Appends the whole source to target packed by mode (0 default method, 1 smallest of all, other values
    // stored) and reports the method used ("" = stored). Always true: a failed method falls back to stored.
    bool Pack(cStream& source, cStream& target, int mode, std::string& method);

private:
    cArchiver();
    ~cArchiver() override = default;

    cArchiverMethod* FindMethod(const std::string& name) const;
    // Unpacks with a named method; logLine is the line the log gives for an unknown method.
    bool DecompressWith(cStream& source, cMemoryStream& target, const std::string& method, int logLine);

    std::map<std::string, cCountedRef<cArchiverMethod>> m_methods;
    std::string m_defaultMethod;
};
