// Spoken words for the cheer-ups, made by the espeak-ng program when it is
// installed. It is started directly (no shell) with fixed arguments; the
// only variable ones are the words, which come from the generator's own table.
#pragma once

#include <string>

#include "synth.h"

namespace soundgen {

struct Voice {
  std::string name = "en-us+Annie";  // espeak-ng voice and variant: bright, lively intonation
  int wordsPerMinute = 140;
  int pitch = 70;  // 0..99
};

// Speaks `words` into `out` (44.1 kHz mono), using `scratchWav` as the
// synthesiser's output file (removed afterwards). False, with the reason in
// `error`, when espeak-ng is missing or fails.
bool speak(const std::string& words, const Voice& voice, const std::string& scratchWav, Buffer& out,
           std::string& error);

}  // namespace soundgen
