/*
 * Tests the model writer in three ways. The built tool is run on an undamaged description and must
 * write it. Each committed model and fuzz seed is rebuilt in-process through WriteDescribedFile
 * and WriteModelFile and compared with its committed bytes. Damaged descriptions must be refused
 * with a message that ends in the line and the reason. Model lays the text out on fixed lines so
 * each expected line number can be counted, and Made is the one in-process path that both
 * comparison tests share.
 */
#include "tests/tools/CommittedContent.h"
#include "tests/tools/ToolRun.h"
#include "tools/common/DescriptionTool.h"
#include "tools/model_writer/ModelFileWriter.h"

#include <gtest/gtest.h>

namespace
{
// The built tool's path, in the form the run helpers ExpectWritten and ExpectEachRefused take it.
constexpr const char* kTool = "model_writer/model_writer";

// A one-triangle model: line 1 <model>, 2 <mesh>, 3 <vertices>, 4 <indices>, then `children` from line 5.
std::string Model(const std::string& meshAttributes = "", const std::string& children = "",
                  const std::string& vertices = "0 0 0  1 0 0  0 1 0", const std::string& indices = "0 1 2")
{
    return "<model>\n<mesh name=\"q\" format=\"xyz\"" + meshAttributes + ">\n<vertices>" + vertices +
           "</vertices>\n<indices>" + indices + "</indices>\n" + children + "</mesh>\n</model>\n";
}

TEST(ModelWriterTool, TheUndamagedModelIsWritten)
{
    TempDir scratch;
    ExpectWritten(kTool, Model(), scratch);
}

// What model_writer makes of the description now.
std::string Made(const std::string& description)
{
    std::string bytes, error;
    // The bytes are returned even when the write fails, so a refused description logs its error
    // here and also fails the caller's comparison.
    EXPECT_TRUE(WriteDescribedFile(std::string(FM_SOURCE_DIR) + "/" + description, "model", WriteModelFile, bytes,
                                   error))
        << error;
    return bytes;
}

// Each listed description is rebuilt now and compared with its committed output, so a change to
// the writer that alters any committed model fails here until the models are regenerated.
TEST(ModelWriterTool, CommittedModelsAreWhatTheToolMakesNow)
{
    const std::vector<sDescribedFile> models = DescribedFiles(kModelDescriptions);
    // An empty list would let the loop below pass without checking anything, so it is flagged on
    // its own.
    EXPECT_FALSE(models.empty());
    for (const sDescribedFile& model : models)
        EXPECT_TRUE(IsCommittedAs(model.output, Made(model.description))) << "regenerate with scripts/make-models.sh";
}

// The fuzz target's model seeds, written from their descriptions by the commands in tools/README.md.
TEST(ModelWriterTool, CommittedFuzzSeedsAreWhatTheToolMakesNow)
{
    // Each seed name gives both the description under fuzz/seeds/gscene and the committed file in
    // the fuzz corpus, and both go through the same Made path as the content models.
    for (const char* seed : {"quad", "full"})
    {
        EXPECT_TRUE(IsCommittedAs(std::string("fuzz/corpus/fuzz_gscene/") + seed + ".gscene",
                                  Made(std::string("fuzz/seeds/gscene/") + seed + ".xml")))
            << seed << ": regenerate with the command in tools/README.md";
    }
}

TEST(ModelWriterTool, DamagedDescriptionsAreRefusedWithTheirLineAndReason)
{
    TempDir scratch;
    ExpectEachRefused(
        kTool, DescriptionReader("model", WriteModelFile),
        {
            {"empty file", "", ": the file is empty"},
            {"only white space", " \n\t\n", ": the file is empty"},
            {"cut off inside an element", "<model>\n<mesh name=\"q\">\n<vertices>0 0 0</vertices>\n",
             ":2: <mesh> is never closed: the file ends first"},
            {"cut off inside a value", "<model>\n<mesh name=\"q\" format=\"xy",
             ":2: the value of format of <mesh> is not closed by a quote"},
            {"cut off inside a tag", "<model>\n<mesh name=\"q\"",
             ":2: <mesh> is cut off: the file ends inside the tag"},
            {"end tag of another element", "<model>\n<mesh name=\"q\">\n</model>\n",
             ":3: </model> closes <mesh> of line 2"},
            {"text after the root", Model() + "left over\n", ":7: text follows the root element"},
            {"no element at all", "<!-- nothing -->\n", ":1: the file holds no element"},
            {"a declaration the game's reader takes as an element", "<!DOCTYPE model>\n" + Model(),
             ":1: markup the game's XML reader does not know"},
            {"an empty model", "<model>\n</model>\n",
             ":1: <model> has no mesh, motion or collision: it would make an empty model"},
            {"NaN in a vertex", Model("", "", "0 0 0\n1 0 nan\n0 1 0"),
             ":3: <vertices> has \"nan\", which is not a finite number"},
            {"a number too large for a float", Model(" box=\"0 0 0 1e39 1 1\""),
             ":2: <mesh name=\"q\"> box has \"1e39\", which is not a finite number"},
            {"infinity in a key time", Model("", "<keys>0 inf</keys>\n"),
             ":5: <keys> has \"inf\", which is not a finite number"},
            {"index count not a multiple of three", Model("", "", "0 0 0  1 0 0  0 1 0", "0 1 2 0"),
             ":4: <indices> has 4 indices, which is not a multiple of three (three per triangle)"},
            {"controller 99", Model(" controller=\"99\""),
             ":2: <mesh name=\"q\"> controller has \"99\" where a whole number from 0 to 3 belongs"},
            {"frame count 2147483647",
             Model(" controller=\"frames\"",
                   "<frames u_step=\"0.5\" v_step=\"0.5\" count=\"2147483647\" columns=\"0\"/>\n"),
             ":5: <frames> count has \"2147483647\" where a whole number from 1 to 16777216 belongs"},
            {"frames without columns",
             Model(" controller=\"frames\"", "<frames u_step=\"0.5\" v_step=\"0.5\" count=\"4\" columns=\"0\"/>\n"),
             ":5: <frames> columns has \"0\" where a whole number from 1 to 4 belongs"},
            {"the frames controller without a grid", Model(" controller=\"frames\""),
             ":2: <mesh name=\"q\"> has the frames controller but no <frames> grid to step through"},
            {"a negative first index", Model("", "<material\tfirst=\"-3\"/>\n"),
             ":5: <material> first has \"-3\" where a whole number from 0 to 4294967295 belongs"},
            {"a line break right after a name", Model("", "<material\n first=\"1\"/>\n"),
             ":5: the game reads an element named \"material\\n\" here; put a space, not a line break, right "
             "after a name"},
            {"a negative bone weight's vertex",
             Model(" controller=\"skin\"", "<skin>\n<palette name=\"b\">-1 0.5</palette>\n</skin>\n"),
             ":6: <palette name=\"b\"> has -1 where a whole number from 0 to 4294967295 belongs"},
        },
        scratch);
}
} // namespace
