// emitter_writer DESCRIPTION.xml OUTPUT.emitter: writes an emitter effect file from its XML description, reads it
// back with the engine's reader, and keeps it only when the engine reads back the same bytes.
#include "engine/core/io/cMemoryStream.h"
#include "engine/core/xml/cXmlDocument.h"
#include "engine/particles/cEmitterEffect.h"
#include "tools/common/ToolFiles.h"
#include "tools/emitter_writer/EmitterDescriptionXml.h"

#include <cstdio>

namespace
{
int Fail(const std::string& message)
{
    std::fprintf(stderr, "emitter_writer: %s\n", message.c_str());
    return 1;
}

std::string BytesOf(const cMemoryStream& stream)
{
    return std::string(reinterpret_cast<const char*>(stream.GetData()), stream.GetSize());
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return Fail("usage: emitter_writer DESCRIPTION.xml OUTPUT.emitter");
    cXmlDocument document;
    std::string error;
    const cXmlNode* root = ReadDescriptionRoot(argv[1], "effect", document, error);
    if (!root)
        return Fail(error);
    cEmitterEffect effect;
    if (!ReadEmitterDescription(*root, effect, &error))
        return Fail(std::string(argv[1]) + ": " + error);
    cMemoryStream bytes;
    if (!WriteEmitterEffect(bytes, effect))
        return Fail("the effect could not be written");
    bytes.Seek(0, cStream::ORIGIN_BEGIN);
    cEmitterEffect check;
    cMemoryStream again;
    if (!ReadEmitterEffect(bytes, check, argv[1]) || !WriteEmitterEffect(again, check) ||
        BytesOf(again) != BytesOf(bytes))
        return Fail(std::string(argv[1]) + " describes an effect the engine would not read back as written");
    if (!ReplaceFileWith(argv[2], BytesOf(bytes)))
        return Fail(std::string("cannot write ") + argv[2]);
    return 0;
}
