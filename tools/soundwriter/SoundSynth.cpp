/*
 * Turns one line of a sound description into audio samples and then into file bytes.
 * ParseSoundRecipe splits and validates the line into an sSoundRecipe. RenderSoundRecipe then
 * picks a recipe by name and sums voices into a zeroed sSampleBuffer through Mix, which applies
 * the edge ramps and panning. MakeSoundFile hands the buffer to the WAV or Ogg Vorbis writer.
 * Recipes render at 44100 Hz, and cNoise always starts from the same seed, so the same line gives
 * the same samples on each run.
 */
#include "tools/soundwriter/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
// Length of the linear fade at each end of every voice; EdgeRamp divides by it, so a voice reaches
// full gain 5 ms after its start.
constexpr double kRampSeconds = 0.005;

bool ParseNumber(const std::string& text, double& value)
{
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    // strtod accepts "nan" and "inf", so the isfinite test is what keeps them out. The end pointer
    // must reach the terminator, so "12Hz" or "1 2" are refused, and an empty text is refused
    // before strtod's 0 could count.
    return !text.empty() && end && *end == '\0' && std::isfinite(value);
}

// A name the game can ask for and that names a file inside the output folder: no separators, no "..", no
// hidden or empty names.
bool IsPlainSoundName(const std::string& name)
{
    // Only ASCII letters, digits, '_' and '-' pass, so '.' and '/' never appear and "..", "a/b"
    // and ".hidden" all fail.
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

// Reads every argument as a positive number.
bool Numbers(const sSoundRecipe& recipe, size_t minimum, std::vector<double>& values, std::string& error)
{
    values.clear();
    for (const auto& argument : recipe.arguments)
    {
        double value = 0.0;
        // Zero and negative values are refused along with non-numbers, since each recipe reading
        // them uses them as a frequency or a decay rate; the first bad argument ends the loop.
        if (!ParseNumber(argument, value) || value <= 0.0)
        {
            error = recipe.name + ": \"" + argument + "\" is not a positive number";
            return false;
        }
        values.push_back(value);
    }
    // Extra arguments past `minimum` are kept: chime uses all of them, while blip reads only the
    // first two.
    if (values.size() >= minimum)
        return true;
    error = recipe.name + ": " + recipe.recipe + " needs " + std::to_string(minimum) + " numbers";
    return false;
}

// The gain of a short linear ramp at both ends of a span of `length` seconds, at time t.
double EdgeRamp(double t, double length)
{
    // Distance in seconds to the nearer end, divided by 5 ms and capped at 1. At t = 0.0025 in a 1
    // s span the gain is 0.5, and a span shorter than 10 ms never reaches full gain.
    return std::clamp(std::min(t, length - t) / kRampSeconds, 0.0, 1.0);
}

// Deterministic white noise in -1..1 (the engine's own generator sequence, so runs are reproducible).
class cNoise
{
public:
    double Next()
    {
        // A 32-bit linear congruential step that wraps modulo 2^32. Bits 16 to 30 give 0..32767,
        // and dividing by 16383.5 and subtracting 1 maps that to -1..1. Each new cNoise starts
        // from the same seed.
        m_state = m_state * 214013u + 2531011u;
        return static_cast<double>((m_state >> 16) & 0x7FFF) / 16383.5 - 1.0;
    }

private:
    uint32_t m_state = 12345u;
};

// Renders a mono voice function into every channel with `pan` (-1 left .. 1 right; centred in mono).
template <class Voice>
void Mix(sSampleBuffer& out, double start, double length, double pan, Voice&& voice)
{
    // Start and length are truncated to whole frames, and a negative start is clamped to frame 0.
    // The loop also stops at the end of the buffer, so a voice that runs past it is cut.
    const size_t first = static_cast<size_t>(std::max(0.0, start) * out.rate);
    const size_t count = static_cast<size_t>(length * out.rate);
    // Equal-power panning: pan 0 gives sqrt(0.5), about 0.707, to each side, and pan -1 gives left
    // 1 and right 0. In mono both gains are 1 and only frame[0] is written.
    const double left = out.channels == 2 ? std::sqrt(0.5 * (1.0 - pan)) : 1.0;
    const double right = out.channels == 2 ? std::sqrt(0.5 * (1.0 + pan)) : 1.0;
    for (size_t i = 0; i < count && first + i < out.Frames(); ++i)
    {
        const double t = static_cast<double>(i) / out.rate;
        // t restarts at 0 for each voice, so voice functions see the time since their own start.
        // The result is added to what the buffer holds, so the buffer must be sized and zeroed
        // first.
        const double value = voice(t) * EdgeRamp(t, length);
        float* frame = &out.samples[(first + i) * out.channels];
        frame[0] += static_cast<float>(value * left);
        if (out.channels == 2)
            frame[1] += static_cast<float>(value * right);
    }
}

double Sine(double frequency, double t)
{
    return std::sin(2.0 * kPi * frequency * t);
}

// "A3", "C#4", "Bb2", with "m" at the end for a minor chord; the root's frequency and the chord's third.
bool ParseChord(const std::string& text, double& root, int& third)
{
    // Semitones of each letter above C, indexed from 'A'. A sharp or flat moves the note by one,
    // so "Cb4" lands on MIDI note 59, the B below C4.
    static const int kSteps[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G from C
    if (text.size() < 2 || text[0] < 'A' || text[0] > 'G')
        return false;
    int semitone = kSteps[text[0] - 'A'];
    size_t at = 1;
    if (text[at] == '#' || text[at] == 'b')
        semitone += text[at++] == '#' ? 1 : -1;
    // Exactly one octave digit 0..9 must follow; only a trailing "m" may come after it, and
    // anything else fails at the size check.
    if (at >= text.size() || !std::isdigit(static_cast<unsigned char>(text[at])))
        return false;
    const int octave = text[at++] - '0';
    third = 4;
    if (at < text.size() && text[at] == 'm')
    {
        third = 3;
        ++at;
    }
    if (at != text.size())
        return false;
    // MIDI numbering with A4 = 69 at 440 Hz: "A3m" gives semitone 9, octave 3, midi 4*12+9 = 57,
    // root 440*2^(-12/12) = 220 Hz and a minor third of 3 semitones.
    const int midi = (octave + 1) * 12 + semitone;
    root = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
    return true;
}

// Equal temperament: 12 steps double the frequency, so Semitones(220, 7) is about 329.6 Hz, the
// fifth.
double Semitones(double frequency, int steps)
{
    return frequency * std::pow(2.0, steps / 12.0);
}

bool RenderMusic(const sSoundRecipe& recipe, sSampleBuffer& out, std::string& error)
{
    double bpm = 0.0;
    // The tempo must be a finite number from 20 to 300, and at least one chord must follow. All
    // chords are parsed before rendering, so a bad one leaves the samples untouched.
    if (recipe.arguments.size() < 2 || !ParseNumber(recipe.arguments[0], bpm) || bpm < 20.0 || bpm > 300.0)
    {
        error = recipe.name + ": music needs a tempo of 20..300 and at least one chord";
        return false;
    }
    std::vector<std::pair<double, int>> chords;
    for (size_t i = 1; i < recipe.arguments.size(); ++i)
    {
        double root = 0.0;
        int third = 0;
        if (!ParseChord(recipe.arguments[i], root, third))
        {
            error = recipe.name + ": \"" + recipe.arguments[i] + "\" is not a chord";
            return false;
        }
        chords.emplace_back(root, third);
    }
    const double beat = 60.0 / bpm;
    const double bar = 4.0 * beat;
    // Length is rounded to whole bars, at least one. At 120 bpm a beat is 0.5 s and a bar 2 s, so
    // 7 seconds gives lround(3.5) = 4 bars and an 8 s buffer, longer than the recipe asked.
    const int bars = std::max(1, static_cast<int>(std::lround(recipe.seconds / bar)));
    out.samples.assign(static_cast<size_t>(bars * bar * out.rate) * out.channels, 0.0f);
    for (int b = 0; b < bars; ++b)
    {
        // Chords repeat in order when there are fewer chords than bars: with 2 chords and 4 bars
        // the sequence is c0, c1, c0, c1.
        const auto [root, third] = chords[static_cast<size_t>(b) % chords.size()];
        const double start = b * bar;
        // Root, third (3 or 4 semitones up) and fifth, the triad that every voice of the bar draws
        // from.
        const double tones[] = {root, Semitones(root, third), Semitones(root, 7)};
        // Pad: the triad swelling in and out within the bar, so the piece loops without a seam.
        for (int n = 0; n < 3; ++n)
            Mix(out, start, bar, n - 1.0, [&, n](double t) {
                // A half sine over the bar, 0 at both bar lines, so the pad of consecutive bars
                // joins at silence. The second partial is detuned by 0.3% for a slight beating.
                const double swell = std::sin(kPi * t / bar);
                return 0.07 * swell * (Sine(tones[n], t) + 0.3 * Sine(2.0 * tones[n] * 1.003, t));
            });
        // Bass on beats one and three, from tones[0] (the root: clang 14 cannot capture a structured binding).
        for (int beatIndex = 0; beatIndex < 4; beatIndex += 2)
            Mix(out, start + beatIndex * beat, 2.0 * beat, 0.0,
                [&](double t) { return 0.16 * std::exp(-2.5 * t) * Sine(tones[0] / 2.0, t); });
        // Arpeggio in eighths, an octave up, alternating sides.
        static const int kPattern[] = {0, 1, 2, 1, 0, 2, 1, 2};
        // Eight steps half a beat long fill the bar exactly; even steps pan to -0.6 and odd steps
        // to 0.6.
        for (int step = 0; step < 8; ++step)
        {
            const double frequency = 2.0 * tones[kPattern[step]];
            Mix(out, start + step * beat / 2.0, beat / 2.0, step % 2 == 0 ? -0.6 : 0.6,
                [&](double t) { return 0.09 * std::exp(-9.0 * t) * Sine(frequency, t); });
        }
    }
    return true;
}

} // namespace

// Frames are seconds times rate, truncated. Each frame writes the same value into all its
// channels, so stereo output is centred.
sSampleBuffer SineTone(double frequency, double seconds, int channels, int rate, float amplitude)
{
    sSampleBuffer out;
    out.channels = channels;
    out.rate = rate;
    const size_t frames = static_cast<size_t>(seconds * rate);
    out.samples.resize(frames * channels);
    for (size_t i = 0; i < frames; ++i)
    {
        const double t = static_cast<double>(i) / rate;
        const auto value = static_cast<float>(amplitude * EdgeRamp(t, seconds) * Sine(frequency, t));
        std::fill_n(out.samples.begin() + static_cast<std::ptrdiff_t>(i * channels), channels, value);
    }
    return out;
}

bool IsSoundRecipeLine(const std::string& line)
{
    // Only spaces, tabs and carriage returns count as blank, so a line that still ends in "\r" is
    // handled like one without it.
    const size_t first = line.find_first_not_of(" \t\r");
    return first != std::string::npos && line[first] != '#';
}

bool ParseSoundRecipe(const std::string& line, sSoundRecipe& recipe, std::string& error)
{
    std::istringstream words(line);
    std::string channels, seconds;
    // Words are split on white space; every word after the recipe word becomes an argument,
    // however many there are.
    words >> recipe.name >> recipe.fileKind >> channels >> seconds >> recipe.recipe;
    recipe.arguments.clear();
    for (std::string argument; words >> argument;)
        recipe.arguments.push_back(argument);
    // The name is checked before the other fields, so a path-like name is reported as such even on
    // an otherwise broken line.
    if (!IsPlainSoundName(recipe.name))
    {
        error = "\"" + recipe.name + "\" is not a sound name: letters, digits, \"_\" and \"-\" only, so that the file "
                "stays in the output folder";
        return false;
    }
    double channelCount = 0.0;
    // Channels parse as a number, so "1" and "1.0" both pass, but only 1 or 2 are accepted.
    // Seconds must be above 0 and at most 600, and the file kind must be "wav" or "ogg".
    if (recipe.recipe.empty() || (recipe.fileKind != "wav" && recipe.fileKind != "ogg") ||
        !ParseNumber(channels, channelCount) || (channelCount != 1.0 && channelCount != 2.0) ||
        !ParseNumber(seconds, recipe.seconds) || recipe.seconds <= 0.0 || recipe.seconds > 600.0)
    {
        error = "not a sound description: " + line;
        return false;
    }
    recipe.channels = static_cast<int>(channelCount);
    return true;
}

bool RenderSoundRecipe(const sSoundRecipe& recipe, sSampleBuffer& out, std::string& error)
{
    // Channels and rate are set before dispatch because both Mix and RenderMusic size and pan from
    // them.
    out.channels = recipe.channels;
    out.rate = kRate;
    if (recipe.recipe == "music")
        return RenderMusic(recipe, out, error);
    // Every recipe other than music renders into exactly seconds × 44100 frames of zeroes,
    // truncated.
    out.samples.assign(static_cast<size_t>(recipe.seconds * kRate) * out.channels, 0.0f);
    const double length = recipe.seconds;
    std::vector<double> v;
    // When a recipe name matches but Numbers fails, Numbers sets `error` and control falls through
    // the remaining tests, none of which match. The check at the end then keeps that message
    // instead of reporting an unknown recipe.
    if (recipe.recipe == "click" && Numbers(recipe, 1, v, error))
    {
        cNoise noise;
        Mix(out, 0.0, length, 0.0, [&](double t) {
            // A decaying sine at the given pitch, with a noise burst that fades within a few
            // milliseconds.
            return std::exp(-60.0 * t) * (0.5 * Sine(v[0], t) + 0.25 * noise.Next() * std::exp(-200.0 * t));
        });
        return true;
    }
    if (recipe.recipe == "blip" && Numbers(recipe, 2, v, error))
    {
        Mix(out, 0.0, length, 0.0, [&](double t) { return 0.45 * std::exp(-v[1] * t) * Sine(v[0], t); });
        return true;
    }
    if (recipe.recipe == "sweep" && Numbers(recipe, 2, v, error))
    {
        // The phase integrates the gliding frequency, so the glide has no jumps.
        const double rate = (v[1] - v[0]) / length;
        // Frequency moves linearly from v[0] to v[1]. For example, 200 to 800 Hz over 2 s gives
        // 300 Hz per second, and the phase's derivative v[0] + rate × t reaches 800 at t = 2.
        Mix(out, 0.0, length, 0.0, [&](double t) {
            const double phase = 2.0 * kPi * (v[0] * t + 0.5 * rate * t * t);
            return 0.35 * std::sin(kPi * t / length) * std::sin(phase);
        });
        return true;
    }
    if (recipe.recipe == "chime" && Numbers(recipe, 1, v, error))
    {
        // Notes start at evenly spaced points and each rings until the end of the buffer. For
        // example, 3 notes over 2 s give a step of 0.5, starts at 0, 0.5 and 1.0 s, and pans of
        // -0.5, 0 and 0.5; a single note is centred.
        const double step = length / static_cast<double>(v.size() + 1);
        for (size_t i = 0; i < v.size(); ++i)
            Mix(out, step * static_cast<double>(i), length - step * static_cast<double>(i),
                v.size() > 1 ? -0.5 + static_cast<double>(i) / static_cast<double>(v.size() - 1) : 0.0,
                [&, i](double t) {
                    return 0.25 * std::exp(-3.0 * t) * (Sine(v[i], t) + 0.2 * Sine(3.0 * v[i], t));
                });
        return true;
    }
    if (recipe.recipe == "thud" && Numbers(recipe, 1, v, error))
    {
        cNoise noise;
        Mix(out, 0.0, length, 0.0, [&](double t) {
            // The pitch starts at 2.5 times v[0] and falls toward v[0] as exp(-20t) decays, with
            // the noise fading faster than the tone.
            const double frequency = v[0] * (1.0 + 1.5 * std::exp(-20.0 * t));
            return std::exp(-12.0 * t) * (0.6 * Sine(frequency, t) + 0.3 * noise.Next() * std::exp(-80.0 * t));
        });
        return true;
    }
    // Reached only when no recipe rendered; an argument error already set by Numbers is kept.
    if (error.empty())
        error = recipe.name + ": unknown recipe \"" + recipe.recipe + "\"";
    return false;
}

bool MakeSoundFile(const sSoundRecipe& recipe, std::string& bytes, std::string& error)
{
    sSampleBuffer sound;
    if (!RenderSoundRecipe(recipe, sound, error))
        return false;
    // 16-bit WAV, or Ogg Vorbis at OggVorbisFile's default quality; an empty result is taken as
    // the encoder's refusal.
    bytes = recipe.fileKind == "wav" ? WavFile(sound, 16) : OggVorbisFile(sound);
    if (bytes.empty())
        error = "the encoder refuses " + recipe.name;
    return !bytes.empty();
}
