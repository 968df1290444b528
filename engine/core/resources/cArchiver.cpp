/*
 * Keeps the compression methods by name and routes packing and unpacking to them. Decompress and
 * DecompressInto treat the empty method name as stored and otherwise go through DecompressWith,
 * which finds the method and logs when it is absent. Pack chooses between the default method, the
 * smallest result of all methods, and stored.
 */
#include "engine/core/resources/cArchiver.h"

#include "engine/core/resources/cArchiverMethod.h"
#include "engine/core/cLogger.h"
#include "engine/core/io/cMemoryStream.h"
#include "engine/core/resources/cZlibArchiver.h"

namespace {

// The source name the log gives for the archiver's messages (see LOG_AT).
constexpr const char* kArchiverSource = "source\\Archiver\\cArchiver";
// Each public unpacking call reports its own line when a method is missing.
constexpr int kDecompressLine = 70;
constexpr int kDecompressIntoLine = 93;

} // namespace

cArchiver::cArchiver()
{
    // Registered first, so this method becomes the default.
    RegisterMethod(new cZlibArchiver());
}

void cArchiver::RegisterMethod(cArchiverMethod* method)
{
    if (!method)
        return;
    const std::string name = method->GetName();
    // The default is only set when the map is empty, so re-registering a name replaces its method
    // but never moves the default.
    if (m_methods.empty())
        m_defaultMethod = name;
    m_methods[name].Reset(method);
}

void cArchiver::GetMethodNames(std::vector<std::string>& names) const
{
    // The empty name comes first, so stored always has index 0 in an archive's method list, ahead
    // of the names in map order.
    names.emplace_back();
    for (const auto& [name, method] : m_methods)
        names.push_back(name);
}

cArchiverMethod* cArchiver::FindMethod(const std::string& name) const
{
    const auto it = m_methods.find(name);
    return it == m_methods.end() ? nullptr : it->second.Get();
}

bool cArchiver::Decompress(cStream& source, cStream& target, const std::string& method)
{
    if (method.empty())
    {
        target.WriteFromStream(source, cStream::kWholeStream);
        return true;
    }
    // Unpacks into a scratch buffer first, so a failed method leaves target unchanged.
    cMemoryStream unpacked;
    if (!DecompressWith(source, unpacked, method, kDecompressLine))
        return false;
    target.WriteFromStream(unpacked, cStream::kWholeStream);
    return true;
}

bool cArchiver::DecompressInto(cStream& source, cMemoryStream& target, const std::string& method)
{
    if (method.empty())
    {
        target.WriteFromStream(source, cStream::kWholeStream);
        return true;
    }
    return DecompressWith(source, target, method, kDecompressIntoLine);
}

bool cArchiver::DecompressWith(cStream& source, cMemoryStream& target, const std::string& method, int logLine)
{
    cArchiverMethod* archiverMethod = FindMethod(method);
    if (!archiverMethod)
    {
        LOG_AT(cLogger::LEVEL_ERROR, kArchiverSource, logLine, "archiver method not found %s", method.c_str());
        return false;
    }
    return archiverMethod->Decompress(source, target);
}

bool cArchiver::Pack(cStream& source, cStream& target, int mode, std::string& method)
{
    // Mode 0: a missing or failing default method falls through to the stored copy at the end.
    if (mode == 0)
    {
        cMemoryStream packed;
        cArchiverMethod* defaultMethod = FindMethod(m_defaultMethod);
        if (defaultMethod && defaultMethod->Compress(source, packed))
        {
            target.WriteFromStream(packed, cStream::kWholeStream);
            method = m_defaultMethod;
            return true;
        }
    }
    else if (mode == 1)
    {
        // Stored is the baseline: a method wins only with a strictly smaller result. With 1000
        // source bytes and a 1200-byte method result, the entry stays stored and the method is "".
        // On a tie, the earlier name in map order keeps the win.
        cMemoryStream best(source);
        method.clear();
        for (const auto& [name, candidate] : m_methods)
        {
            cMemoryStream packed;
            if (candidate->Compress(source, packed) && packed.GetSize() < best.GetSize())
            {
                best = packed;
                method = name;
            }
        }
        target.WriteFromStream(best, cStream::kWholeStream);
        return true;
    }
    target.WriteFromStream(source, cStream::kWholeStream);
    method.clear();
    return true;
}
