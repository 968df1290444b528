#pragma once

#include <string>

class cDescriptionFile;
class cEmitterEffect;
class cXmlNode;

// An emitter effect from its XML description (numbers in the "C" notation, key lists separated by white space):
//
//   <effect name="snowfall" texture="engine_atlas" loop="1">
//     <emitter>                                  <!-- one per emitter description, played together -->
//       <affector parameter="EmissionRate" kind="EmitterTime" alternative="0" keys="0 40  4 40"/>
//     </emitter>
//   </effect>
//
// parameter and kind are the names of AffectorTypes.h or their numbers. Kinds 6 to 8 (ParticleLife...) act on each
// particle and go to the description's particle-level list, the others to its emitter-level list, each in the
// order written. keys holds, per key, the time and then the value: one number for scalar parameters, x y z for
// PositionOffset, Velocity, Acceleration and SpawnBoxExtent, r g b a for Color. Pair kinds (the blend kinds)
// take their keys in pairs of one time: lower, then upper.
//
// Key times are never negative, colour channels lie from 0 to 1, loop and alternative are 0 or 1, and an effect has
// at least one emitter. False, with the reason in `error` (with its line when `file`, the description's file, is
// given), for anything else, NaN and infinities among them; `effect` is then incomplete.
bool ReadEmitterDescription(const cXmlNode& effectElement, cEmitterEffect& effect, std::string* error,
                            const cDescriptionFile* file = nullptr);
