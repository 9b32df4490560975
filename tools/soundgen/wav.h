// WAV files of the generator: writes 16-bit 44.1 kHz mono PCM, and reads the
// 16-bit PCM files that the speech synthesiser produces (any rate, mono or
// stereo), resampled to the generator's rate.
#pragma once

#include <string>

#include "synth.h"

namespace soundgen {

// Writes `samples` (clipped to [-1, 1]) as 16-bit mono PCM. False on an I/O error.
bool writeWav(const std::string& path, const Buffer& samples);

// Reads a 16-bit PCM WAV into `out` at kRate (channels averaged). On failure
// returns false and puts the reason in `error`.
bool readWav(const std::string& path, Buffer& out, std::string& error);

}  // namespace soundgen
