// The cheer-ups: short, bright, different little jingles that reward a
// finished step, each optionally with a spoken word of praise on top.
#pragma once

#include <string>
#include <vector>

#include "speech.h"
#include "synth.h"

namespace soundgen {

struct CheerUp {
  std::string words;  // what the voice says, when speech is used
  Buffer samples;
  bool spoken = false;
};

// Makes every cheer-up. With `useSpeech` the words are spoken through
// espeak-ng (scratch files in `scratchFolder`) over a softer jingle; when
// speech is off or fails the jingle plays alone at full level. `note`
// receives one line about how the speech went.
std::vector<CheerUp> makeCheerUps(bool useSpeech, const Voice& voice, const std::string& scratchFolder,
                                  std::string& note);

}  // namespace soundgen
