// model_writer DESCRIPTION.xml OUTPUT.gscene: writes a model file from its XML description, reads it back with
// the engine's reader, and keeps it only when the engine accepts it.
#include "engine/core/cXmlDocument.h"
#include "engine/graphics/GSceneReader.h"
#include "tools/model_writer/GSceneWriter.h"
#include "tools/model_writer/ModelDescriptionXml.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace
{
int Fail(const std::string& message)
{
    std::fprintf(stderr, "model_writer: %s\n", message.c_str());
    return 1;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return Fail("usage: model_writer DESCRIPTION.xml OUTPUT.gscene");
    std::ifstream in(argv[1], std::ios::binary);
    if (!in)
        return Fail(std::string("cannot read ") + argv[1]);
    std::ostringstream text;
    text << in.rdbuf();
    cXmlDocument document;
    if (!document.ParseText(text.str()))
        return Fail(std::string(argv[1]) + " is not well-formed XML");
    const cXmlNode* model = document.root.name == "model" ? &document.root : document.root.FindChild("model");
    if (!model)
        return Fail(std::string(argv[1]) + " has no <model> element");
    ModelDescription description;
    std::string error;
    if (!ReadModelDescription(*model, description, &error))
        return Fail(std::string(argv[1]) + ": " + error);
    const std::string bytes = WriteGScene(BuildGSceneModel(description));
    GSceneContents check;
    if (!ReadGScene(bytes, check))
        return Fail(std::string(argv[1]) + " describes a model the engine would refuse (see the line above)");
    const std::string temporary = std::string(argv[2]) + ".tmp";
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.close();
    if (!out || std::rename(temporary.c_str(), argv[2]) != 0)
    {
        std::remove(temporary.c_str());
        return Fail(std::string("cannot write ") + argv[2]);
    }
    return 0;
}
