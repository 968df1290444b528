// psys_writer DESCRIPTION.xml OUTPUT.psys: writes a particle effect file from its XML description, reads it back
// with the engine's reader, and keeps it only when the engine accepts it.
#include "engine/core/cMemoryStream.h"
#include "engine/core/cXmlDocument.h"
#include "engine/particles/cParticleEffectDesc.h"
#include "tools/psys_writer/PsysDescriptionXml.h"

#include <cstdio>
#include <fstream>
#include <sstream>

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
    std::ifstream in(argv[1], std::ios::binary);
    if (!in)
        return Fail(std::string("cannot read ") + argv[1]);
    std::ostringstream text;
    text << in.rdbuf();
    cXmlDocument document;
    if (!document.ParseText(text.str()))
        return Fail(std::string(argv[1]) + " is not well-formed XML");
    const cXmlNode* psys = document.root.name == "psys" ? &document.root : document.root.FindChild("psys");
    if (!psys)
        return Fail(std::string(argv[1]) + " has no <psys> element");
    cParticleEffectDesc desc;
    std::string error;
    if (!ReadPsysDescription(*psys, desc, &error))
        return Fail(std::string(argv[1]) + ": " + error);
    cMemoryStream bytes;
    WriteParticleEffectDesc(bytes, desc);
    bytes.Seek(0, cStream::ORIGIN_BEGIN);
    cParticleEffectDesc check;
    if (!ReadParticleEffectDesc(bytes, check, argv[2]))
        return Fail(std::string(argv[1]) + " describes an effect the engine would refuse (see the line above)");
    const std::string temporary = std::string(argv[2]) + ".tmp";
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.GetData()), std::streamsize(bytes.GetSize()));
    out.close();
    if (!out || std::rename(temporary.c_str(), argv[2]) != 0)
    {
        std::remove(temporary.c_str());
        return Fail(std::string("cannot write ") + argv[2]);
    }
    return 0;
}
