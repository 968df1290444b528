/*
 * Builds an emitter file's bytes from its XML description and keeps them only after a round trip:
 * write to memory, read back with the engine's reader, write again, and require both byte strings
 * to match. The description reader's errors carry their own reason, while the two later failures
 * get the file's path in front. out is set only on success.
 */
#include "tools/emitter_writer/EmitterFileWriter.h"

#include "engine/core/io/cMemoryStream.h"
#include "engine/particles/cEmitterEffect.h"
#include "tools/common/cDescriptionFile.h"
#include "tools/emitter_writer/EmitterDescriptionXml.h"

namespace
{
// Copies GetSize bytes from GetData, so zero bytes inside the data are kept.
std::string BytesOf(const cMemoryStream& stream)
{
    return std::string(reinterpret_cast<const char*>(stream.GetData()), stream.GetSize());
}
} // namespace

bool WriteEmitterFile(const cXmlNode& root, const cDescriptionFile& file, std::string& out, std::string& error)
{
    cEmitterEffect effect;
    if (!ReadEmitterDescription(root, effect, &error, &file))
        return false;
    cMemoryStream bytes;
    if (!WriteEmitterEffect(bytes, effect))
    {
        error = file.Path() + ": the effect could not be written";
        return false;
    }
    // Rewinds so the engine's reader starts at the first written byte.
    bytes.Seek(0, cStream::ORIGIN_BEGIN);
    cEmitterEffect check;
    cMemoryStream again;
    if (!ReadEmitterEffect(bytes, check, file.Path()) || !WriteEmitterEffect(again, check) ||
        BytesOf(again) != BytesOf(bytes))
    {
        error = file.Path() + ": describes an effect the engine would not read back as written";
        return false;
    }
    out = BytesOf(bytes);
    return true;
}
