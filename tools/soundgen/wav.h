// Sound files of the generator: the game's clips are written as Ogg Vorbis
// (44.1 kHz mono), a tenth of the size of PCM; WAV is written for tools and
// read from the speech synthesiser (16-bit PCM at any rate, mono or stereo,
// resampled to the generator's rate).
#pragma once

#include <string>

#include "synth.h"

namespace soundgen {

// The file name ending of the game's clips, as clips.json names them.
inline constexpr const char* kClipExtension = ".ogg";

// Writes a game clip: `samples` (clipped to [-1, 1]) as mono Ogg Vorbis of
// quality kClipQuality. The stream's serial number comes from the path, so
// the same samples give the same bytes on every run. False on an I/O error.
inline constexpr float kClipQuality = 0.3f;  // libvorbis's -0.1..1 scale; about 70 kbit/s mono
bool writeClip(const std::string& path, const Buffer& samples);

// Writes `samples` (clipped to [-1, 1]) as 16-bit mono PCM. False on an I/O error.
bool writeWav(const std::string& path, const Buffer& samples);

// Reads a 16-bit PCM WAV into `out` at kRate (channels averaged). On failure
// returns false and puts the reason in `error`.
bool readWav(const std::string& path, Buffer& out, std::string& error);

}  // namespace soundgen
