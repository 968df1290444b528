/*
 * Turns a <psys> description into psys file bytes: the XML is read into a cParticleEffectDesc,
 * serialised into memory, then parsed back with the engine's reader, and the bytes are returned
 * only when that read succeeds.
 */
#include "tools/psys_writer/PsysFileWriter.h"

#include "engine/core/io/cMemoryStream.h"
#include "engine/particles/cParticleEffectDesc.h"
#include "tools/common/cDescriptionFile.h"
#include "tools/psys_writer/PsysDescriptionXml.h"

bool WritePsysFile(const cXmlNode& root, const cDescriptionFile& file, std::string& out, std::string& error)
{
    cParticleEffectDesc desc;
    if (!ReadPsysDescription(root, desc, &error, &file))
        return false;
    cMemoryStream bytes;
    WriteParticleEffectDesc(bytes, desc);
    // Rewind so the reader starts at the first byte written.
    bytes.Seek(0, cStream::ORIGIN_BEGIN);
    cParticleEffectDesc check;
    if (!ReadParticleEffectDesc(bytes, check, file.Path()))
    {
        error = file.Path() + ": describes an effect the engine would refuse (see the line above)";
        return false;
    }
    out.assign(reinterpret_cast<const char*>(bytes.GetData()), bytes.GetSize());
    return true;
}
