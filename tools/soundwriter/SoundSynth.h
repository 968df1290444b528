#pragma once

#include "tools/soundwriter/SoundWriter.h"

#include <string>

// A sine tone at `amplitude`, the same in every channel, with 5 ms ramps at both ends so it starts and ends
// without a click.
sSampleBuffer SineTone(double frequency, double seconds, int channels, int rate, float amplitude);

// One sound of the content description: "<name> <wav|ogg> <channels> <seconds> <recipe> <arguments...>".
struct sSoundRecipe
{
    std::string name;
    std::string fileKind;
    int channels = 1;
    double seconds = 0.0;
    std::string recipe;
    std::vector<std::string> arguments;
};

// Blank lines and lines starting with "#" (after white space) are not recipes: readers of a description skip them.
bool IsSoundRecipeLine(const std::string& line);
// Parses one description line; false (with `error` set) when it is malformed or its name is not plain letters,
// digits, "_" and "-" (a name such as "../x" would write outside the output folder).
bool ParseSoundRecipe(const std::string& line, sSoundRecipe& recipe, std::string& error);
// Renders a recipe at 44100 Hz; false (with `error` set) for an unknown recipe or bad arguments.
//   click <hz>                 a short filtered tick
//   blip <hz> <decay>          a sine with an exponential decay (per second)
//   sweep <from hz> <to hz>    a sine gliding between two pitches, faded in and out
//   chime <hz> <hz> ...        notes one after another, each ringing out
//   thud <hz>                  a low falling tone with a noise attack
//   music <bpm> <chord> ...    a looping piece: pad, bass and arpeggio over chords such as "A3m" or "F3",
//                              one bar each, repeated to fill the length in whole bars
bool RenderSoundRecipe(const sSoundRecipe& recipe, sSampleBuffer& out, std::string& error);
// The file of a recipe as fm_soundwriter writes it: 16-bit WAV or Ogg Vorbis at the writer's default quality. False
// (with `error` set) when the recipe cannot be rendered or the encoder refuses it.
bool MakeSoundFile(const sSoundRecipe& recipe, std::string& bytes, std::string& error);
