// RIFF/WAVE reading and writing, little-endian by hand so the files are the
// same on every host, and the Ogg Vorbis writer of the game's clips.
#include "wav.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace soundgen {
namespace {

// Appends the low 16 bits of v, low byte first: 0x1234 becomes 34 12. Higher bits are dropped.
void put16(std::vector<unsigned char>& b, std::uint32_t v) {
  b.push_back(static_cast<unsigned char>(v & 0xff));
  b.push_back(static_cast<unsigned char>((v >> 8) & 0xff));
}
void put32(std::vector<unsigned char>& b, std::uint32_t v) {
  put16(b, v & 0xffff);
  put16(b, v >> 16);
}
// Copies exactly four characters and no terminator, which is why "fmt " carries its trailing
// space.
void putTag(std::vector<unsigned char>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

// Does no bounds check: the caller must make sure that at + 1, or at + 3 for get32, lies inside b.
std::uint32_t get16(const std::vector<unsigned char>& b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8);
}
std::uint32_t get32(const std::vector<unsigned char>& b, std::size_t at) {
  return get16(b, at) | (get16(b, at + 2) << 16);
}

}  // namespace

// Encodes the whole clip in memory and opens the file only afterwards, so a refused encoder setup
// leaves an existing file as it was.
bool writeClip(const std::string& path, const Buffer& samples) {
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, 1, kRate, kClipQuality) != 0) {
    vorbis_info_clear(&vi);
    return false;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init(&vd, &vb);
  // A serial number of the file's name (FNV-1a), the same on every run.
  std::uint32_t serial = 2166136261u;
  // Only the part after the last slash counts, so the serial does not depend on the output folder.
  // Without a slash, npos + 1 wraps to 0 and the whole path is used.
  const std::string name = path.substr(path.find_last_of('/') + 1);
  for (unsigned char ch : name) serial = (serial ^ ch) * 16777619u;
  ogg_stream_state os;
  ogg_stream_init(&os, static_cast<int>(serial & 0x7fffffff));

  std::vector<unsigned char> bytes;
  ogg_page og;
  // The page points into memory owned by the stream, so its bytes are copied out before the next
  // call on that stream.
  auto putPage = [&] {
    bytes.insert(bytes.end(), og.header, og.header + og.header_len);
    bytes.insert(bytes.end(), og.body, og.body + og.body_len);
  };
  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  // Vorbis requires these three headers in this order. The flush after them closes the page, so
  // that audio starts on a fresh one.
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  while (ogg_stream_flush(&os, &og) != 0) putPage();

  // Feeds the samples in blocks, then the end of the stream (an empty block,
  // after which every packet is drained).
  constexpr std::size_t kBlock = 4096;
  std::size_t at = 0;
  bool ended = false;
  // With 10000 samples the passes take 4096, 4096, 1808 and then 0. Writing 0 tells the encoder
  // that the stream ends, and the inner loops still run in that pass to fetch the last packets.
  while (!ended) {
    const std::size_t n = std::min(kBlock, samples.size() - at);
    if (n > 0) {
      float** in = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      // Clamped to [-1, 1], as the mix may go beyond it.
      for (std::size_t i = 0; i < n; ++i) in[0][i] = std::fmax(-1.0f, std::fmin(1.0f, samples[at + i]));
      at += n;
    }
    vorbis_analysis_wrote(&vd, static_cast<int>(n));
    // One write may yield no block or several. Each block passes through the bitrate stage, which
    // hands back the finished packets; that is why vorbis_analysis gets no packet of its own.
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op) == 1) {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &og) != 0) putPage();
      }
    }
    if (n == 0) ended = true;
  }
  while (ogg_stream_flush(&os, &og) != 0) putPage();
  // Torn down in reverse order of setup: the encoder state refers to vi, so vi goes last.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);

  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!f) return false;
  // The same clip as WAV, left by a build from before the clips were
  // compressed, would be installed beside it: remove it.
  const std::size_t dot = path.rfind(kClipExtension);
  if (dot != std::string::npos) std::remove((path.substr(0, dot) + ".wav").c_str());
  return true;
}

bool writeWav(const std::string& path, const Buffer& samples) {
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::vector<unsigned char> b;
  b.reserve(44 + dataBytes);
  putTag(b, "RIFF");
  // The RIFF size leaves out the first 8 bytes of the 44-byte header, hence 36 plus the data:
  // 88200 samples make 176400 data bytes and a size of 176436.
  put32(b, 36 + dataBytes);
  putTag(b, "WAVE");
  putTag(b, "fmt ");
  put32(b, 16);
  put16(b, 1);  // PCM
  put16(b, 1);  // mono
  put32(b, kRate);
  put32(b, kRate * 2);
  put16(b, 2);
  put16(b, 16);
  putTag(b, "data");
  put32(b, dataBytes);
  for (float s : samples) {
    const double c = std::fmax(-1.0, std::fmin(1.0, static_cast<double>(s)));
    // Scaling by 32767 keeps both ends in range: 1.0 gives 32767 and -1.0 gives -32767.
    const long v = std::lround(c * 32767.0);
    put16(b, static_cast<std::uint32_t>(static_cast<std::uint16_t>(static_cast<std::int16_t>(v))));
  }
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  return static_cast<bool>(f);
}

// Touches `out` only once the file has passed each check; on false, `error` holds the reason.
bool readWav(const std::string& path, Buffer& out, std::string& error) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    error = "cannot open";
    return false;
  }
  const std::vector<unsigned char> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
      std::string(b.begin() + 8, b.begin() + 12) != "WAVE") {
    error = "not a RIFF/WAVE file";
    return false;
  }
  std::uint32_t rate = 0, channels = 0, bits = 0, format = 0;
  std::size_t dataAt = 0, dataBytes = 0;
  // Walks the chunks until "data", skipping unknown ones. "fmt " must come first, because the walk
  // stops at the data and the format would still be 0.
  for (std::size_t at = 12; at + 8 <= b.size();) {
    const std::string tag(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + 4));
    std::size_t size = get32(b, at + 4);
    const std::size_t body = at + 8;
    if (tag == "fmt " && size >= 16 && body + 16 <= b.size()) {
      format = get16(b, body);
      channels = get16(b, body + 2);
      rate = get32(b, body + 4);
      bits = get16(b, body + 14);
    } else if (tag == "data") {
      // Streamed output may leave the size unset (0 or 0xffffffff): take the rest.
      if (size == 0 || body + size > b.size()) size = b.size() - body;
      dataAt = body;
      dataBytes = size;
      break;
    }
    // Chunks are padded to an even length: a 5-byte body moves on by 8 + 5 + 1 = 14 bytes.
    at = body + size + (size & 1);
  }
  // Zero channels would divide by zero below, and a zero rate would make the resampling step 0.
  if (format != 1 || bits != 16 || channels == 0 || rate == 0) {
    error = "not 16-bit PCM";
    return false;
  }
  // Zero can stand for "not found", as a chunk body starts at byte 20 at the earliest.
  if (dataAt == 0) {
    error = "no data chunk";
    return false;
  }
  // An incomplete last frame is dropped: 10 bytes of stereo give 2 frames. Channels are then
  // averaged into one.
  const std::size_t frames = dataBytes / (2 * channels);
  Buffer in(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    double sum = 0;
    for (std::uint32_t c = 0; c < channels; ++c)
      sum += static_cast<std::int16_t>(get16(b, dataAt + 2 * (i * channels + c))) / 32768.0;
    in[i] = static_cast<float>(sum / channels);
  }
  // Resample to kRate with cubic (Catmull-Rom) interpolation.
  const double step = static_cast<double>(rate) / kRate;
  // The last output position never passes the last frame: 100 frames at 22050 Hz have step 0.5 and
  // give 199 samples, ending at position 99. Empty input is handled apart because frames - 1 would
  // wrap.
  const std::size_t n = frames == 0 ? 0 : static_cast<std::size_t>((frames - 1) / step) + 1;
  out.assign(n, 0.f);
  // Neighbours outside the recording read as silence, so the four-point curve needs no special
  // case at either end.
  auto at = [&](long i) { return i < 0 || i >= static_cast<long>(frames) ? 0.0 : static_cast<double>(in[i]); };
  for (std::size_t i = 0; i < n; ++i) {
    const double pos = i * step;
    const long k = static_cast<long>(pos);
    const double x = pos - k;
    const double p0 = at(k - 1), p1 = at(k), p2 = at(k + 1), p3 = at(k + 2);
    // Passes exactly through p1 at x = 0. Halfway between the values 0, 1, 1, 0 it gives 1.125, so
    // the result can rise above its neighbours.
    out[i] = static_cast<float>(
        p1 + 0.5 * x * (p2 - p0 + x * (2 * p0 - 5 * p1 + 4 * p2 - p3 + x * (3 * (p1 - p2) + p3 - p0))));
  }
  return true;
}

}  // namespace soundgen
