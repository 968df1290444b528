// fm_soundwriter <description file> <output folder>: writes every sound the description lists, as
// "<output folder>/<name>.<wav|ogg>". Lines are "<name> <wav|ogg> <channels> <seconds> <recipe> <args...>";
// blank lines and lines starting with "#" are skipped. Exit code 1 on the first bad line (told with the file and
// the line) or failed write; names are plain (letters, digits, "_", "-"), so every file lands in the folder.
#include "tools/common/ToolFiles.h"
#include "tools/soundwriter/SoundSynth.h"

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: fm_soundwriter <description file> <output folder>\n");
        return 2;
    }
    std::ifstream description(argv[1]);
    if (!description)
    {
        std::fprintf(stderr, "fm_soundwriter: cannot read %s\n", argv[1]);
        return 1;
    }
    int written = 0;
    int lineNumber = 0;
    for (std::string line; std::getline(description, line);)
    {
        ++lineNumber;
        if (!IsSoundRecipeLine(line))
            continue;
        sSoundRecipe recipe;
        std::string bytes, error;
        if (!ParseSoundRecipe(line, recipe, error) || !MakeSoundFile(recipe, bytes, error))
        {
            std::fprintf(stderr, "fm_soundwriter: %s:%d: %s\n", argv[1], lineNumber, error.c_str());
            return 1;
        }
        const std::string path = std::string(argv[2]) + "/" + recipe.name + "." + recipe.fileKind;
        if (!ReplaceFileWith(path, bytes))
        {
            std::fprintf(stderr, "fm_soundwriter: could not write %s\n", path.c_str());
            return 1;
        }
        ++written;
    }
    std::printf("fm_soundwriter: %d sounds written to %s\n", written, argv[2]);
    return 0;
}
