// psys_writer DESCRIPTION.xml OUTPUT.psys: writes a particle effect file from its XML description, reads it back
// with the engine's reader, and keeps it only when the engine accepts it.
#include "engine/core/io/cMemoryStream.h"
#include "engine/core/xml/cXmlDocument.h"
#include "engine/particles/cParticleEffectDesc.h"
#include "tools/common/ToolFiles.h"
#include "tools/psys_writer/PsysDescriptionXml.h"

#include <cstdio>

namespace {

int Fail(const std::string& message)
{
    std::fprintf(stderr, "psys_writer: %s\n", message.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return Fail("usage: psys_writer DESCRIPTION.xml OUTPUT.psys");
    cXmlDocument document;
    std::string error;
    const cXmlNode* root = ReadDescriptionRoot(argv[1], "psys", document, error);
    if (!root)
        return Fail(error);
    cParticleEffectDesc desc;
    if (!ReadPsysDescription(*root, desc, &error))
        return Fail(std::string(argv[1]) + ": " + error);
    cMemoryStream bytes;
    WriteParticleEffectDesc(bytes, desc);
    bytes.Seek(0, cStream::ORIGIN_BEGIN);
    cParticleEffectDesc check;
    if (!ReadParticleEffectDesc(bytes, check, argv[1]))
        return Fail(std::string(argv[1]) + " describes an effect the engine would refuse (see the line above)");
    if (!ReplaceFileWith(argv[2], std::string(reinterpret_cast<const char*>(bytes.GetData()), bytes.GetSize())))
        return Fail(std::string("cannot write ") + argv[2]);
    return 0;
}
