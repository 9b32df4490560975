// Pixel loops of the direct drawing. Blending works on two channels per
// multiply (red and blue, then green) on whole 32-bit pixels; texel
// positions step in 16.16 fixed point along each row.
#include "backends/sdl/soft_draw.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace fizz::soft {
namespace {

// c * t / 255, rounded.
inline std::uint32_t mul255(std::uint32_t c, std::uint32_t t) {
  // Adding c >> 8 before the last shift turns a division by 256 into a rounded division by 255:
  // 200 by 128 gives 25728, then 25828 >> 8 = 100. 255 by 255 stays 255, so a full tint changes
  // nothing.
  c = c * t + 128;
  return (c + (c >> 8)) >> 8;
}

inline std::uint32_t modulate(std::uint32_t s, Tint t) {
  // Alpha is straight, so colour and alpha are scaled independently: t.a alone fades a picture
  // without darkening it.
  return mul255(s >> 24, t.a) << 24 | mul255((s >> 16) & 255u, t.r) << 16 | mul255((s >> 8) & 255u, t.g) << 8 |
         mul255(s & 255u, t.b);
}

// d = s over d by the alpha of s; the result is opaque.
inline void blendOver(std::uint32_t& d, std::uint32_t s) {
  const std::uint32_t a = s >> 24;
  if (a == 0) return;
  if (a == 255) {
    d = s;
    return;
  }
  // Alphas from 128 up gain one, so the two weights add up to 256 and a shift by 8 can replace the
  // division. Alpha 128 gives weights 129 and 127.
  const std::uint32_t w = a + (a >> 7), iw = 256 - w;  // 0..256
  // Red and blue sit 16 bits apart, and each weighted sum is at most 255 * 256 = 65280, so blue
  // cannot carry into red. The last mask drops the fraction bits of red that the shift moves below
  // it.
  const std::uint32_t rb = (((d & 0xFF00FFu) * iw + (s & 0xFF00FFu) * w) >> 8) & 0xFF00FFu;
  // Green is multiplied from the low byte, so the top byte of its sum already lies in bits 8 to
  // 15, where green belongs; no shift back is needed.
  const std::uint32_t g = (((d >> 8) & 0xFFu) * iw + ((s >> 8) & 0xFFu) * w) & 0xFF00u;
  d = 0xFF000000u | rb | g;
}

// a + (b - a) * f / 256 on all four channels, f in 0..255.
inline std::uint32_t lerp(std::uint32_t a, std::uint32_t b, std::uint32_t f) {
  // With f = 0 this weight is 256 and a comes back unchanged; f stops at 255, so b is approached
  // but not fully reached.
  const std::uint32_t nf = 256 - f;
  const std::uint32_t rb = (((a & 0xFF00FFu) * nf + (b & 0xFF00FFu) * f) >> 8) & 0xFF00FFu;
  const std::uint32_t ag = (((a >> 8) & 0xFF00FFu) * nf + ((b >> 8) & 0xFF00FFu) * f) & 0xFF00FF00u;
  return rb | ag;
}

// The four texels round a sample point weighed by its fractions (0..255):
// across each row first, then between the rows.
inline std::uint32_t bilinear(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t fu,
                              std::uint32_t fv) {
#if defined(__SSE2__)
  // The same sums as lerp's, every channel of both rows in one register.
  const __m128i zero = _mm_setzero_si128();
  // The bytes are widened to 16-bit lanes. The upper row's texels go to the low half of a register
  // and the lower row's to the high half, so one multiply serves both rows.
  const __m128i top = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(a)), zero);
  const __m128i topB = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(b)), zero);
  const __m128i bot = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(c)), zero);
  const __m128i botB = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(d)), zero);
  const __m128i left = _mm_unpacklo_epi64(top, bot), right = _mm_unpacklo_epi64(topB, botB);
  const __m128i wu = _mm_set1_epi16(static_cast<short>(fu)), nwu = _mm_set1_epi16(static_cast<short>(256 - fu));
  // Both weights add up to 256, so a lane holds at most 65280. That fits only as an unsigned
  // value, which is why the shift must be the logical one. Values 100 and 200 with fu = 128 give
  // 150.
  const __m128i across = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(left, nwu), _mm_mullo_epi16(right, wu)), 8);
  const __m128i wv = _mm_setr_epi16(static_cast<short>(256 - fv), static_cast<short>(256 - fv),
                                    static_cast<short>(256 - fv), static_cast<short>(256 - fv),
                                    static_cast<short>(fv), static_cast<short>(fv), static_cast<short>(fv),
                                    static_cast<short>(fv));
  const __m128i weighed = _mm_mullo_epi16(across, wv);
  // The high half, the lower row's share, is folded onto the low half, which finishes the step
  // between the rows.
  const __m128i sum = _mm_srli_epi16(_mm_add_epi16(weighed, _mm_srli_si128(weighed, 8)), 8);
  return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(sum, zero)));
#else
  return lerp(lerp(a, b, fu), lerp(c, d, fu), fv);
#endif
}

#if defined(__SSE2__)
// Four pixels of s over d (tinted first unless plain), on 16-bit lanes.
inline __m128i blend4(__m128i s, __m128i d, bool plain, __m128i tintLo, __m128i tintHi) {
  const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
  __m128i sl = _mm_unpacklo_epi8(s, zero), sh = _mm_unpackhi_epi8(s, zero);
  if (!plain) {  // c * t / 255, rounded
    // The same rounding as mul255; 255 * 255 + 128 = 65153 still fits an unsigned 16-bit lane.
    sl = _mm_add_epi16(_mm_mullo_epi16(sl, tintLo), half);
    sh = _mm_add_epi16(_mm_mullo_epi16(sh, tintHi), half);
    sl = _mm_srli_epi16(_mm_add_epi16(sl, _mm_srli_epi16(sl, 8)), 8);
    sh = _mm_srli_epi16(_mm_add_epi16(sh, _mm_srli_epi16(sh, 8)), 8);
  }
  // Each pixel's alpha in its four lanes, as a weight of 0..256.
  __m128i al = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sl, 0xFF), 0xFF);
  // Selector 0xFF copies lane 3, the alpha, over each group of four lanes.
  __m128i ah = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sh, 0xFF), 0xFF);
  al = _mm_add_epi16(al, _mm_srli_epi16(al, 7));
  ah = _mm_add_epi16(ah, _mm_srli_epi16(ah, 7));
  // Weights run the full 0..256 here, so see-through and opaque pixels in a mixed group come out
  // exact (d kept, s taken) without the branches blendOver has.
  const __m128i full = _mm_set1_epi16(256);
  const __m128i dl = _mm_unpacklo_epi8(d, zero), dh = _mm_unpackhi_epi8(d, zero);
  const __m128i rl = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(sl, al), _mm_mullo_epi16(dl, _mm_sub_epi16(full, al))), 8);
  const __m128i rh = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(sh, ah), _mm_mullo_epi16(dh, _mm_sub_epi16(full, ah))), 8);
  // Alpha was blended along with the colours, so it is forced back to 255 to keep the target
  // opaque.
  return _mm_or_si128(_mm_packus_epi16(rl, rh), _mm_set1_epi32(static_cast<int>(0xFF000000u)));
}
#endif

// n pixels of src over dst; runs of see-through pixels are skipped and
// runs of opaque ones copied.
void blendSpan(std::uint32_t* dst, const std::uint32_t* src, int n, Tint tint) {
  const bool plain = tint.plain();
  int i = 0;
#if defined(__SSE2__)
  // Lanes follow the byte order of 0xAARRGGBB in little-endian memory: blue, green, red, alpha,
  // repeated for the two pixels a widened register holds.
  const __m128i tint2 = _mm_setr_epi16(tint.b, tint.g, tint.r, tint.a, tint.b, tint.g, tint.r, tint.a);
  const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  for (; i + 4 <= n; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    const __m128i a = _mm_and_si128(s, alphaMask);
    // This test holds for a tinted span too, since an alpha of 0 stays 0 whatever it is multiplied
    // by. The opaque test below needs a plain tint, because a tint would change what is stored.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_setzero_si128())) == 0xFFFF) continue;  // all see-through
    if (plain && _mm_movemask_epi8(_mm_cmpeq_epi32(a, alphaMask)) == 0xFFFF) {          // all opaque
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
      continue;
    }
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), blend4(s, d, plain, tint2, tint2));
  }
#endif
  // Takes the one to three pixels left over by the groups of four, or the whole span where SSE2 is
  // not available.
  if (plain) {
    for (; i < n; ++i) blendOver(dst[i], src[i]);
  } else {
    for (; i < n; ++i) blendOver(dst[i], modulate(src[i], tint));
  }
}

inline const std::uint32_t* rowOf(const Image& im, int y) { return im.pixels + static_cast<std::ptrdiff_t>(y) * im.stride; }
inline std::uint32_t* rowOf(const Target& t, int y) { return t.pixels + static_cast<std::ptrdiff_t>(y) * t.stride; }

// Texels gathered at a time: a small buffer on the stack then serves rows of any width without
// allocating.
constexpr int kGather = 128;

// A pixel position as an int, held far past any window's size.
inline int whole(float v) { return static_cast<int>(std::clamp(v, -1e8f, 1e8f)); }

}  // namespace

std::vector<std::uint32_t> rowSpans(const std::uint32_t* pixels, int width, int height, int stride) {
  std::vector<std::uint32_t> spans(static_cast<std::size_t>(std::max(height, 0)), 0);
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * stride;
    int first = 0, end = width;
    while (first < width && (row[first] >> 24) == 0) ++first;
    while (end > first && (row[end - 1] >> 24) == 0) --end;
    // Both columns share one word, so they must fit 16 bits each. Visible columns 2 to 5 give
    // first 2 and end 6; a row with nothing visible keeps 0, an empty span.
    if (first < end) spans[static_cast<std::size_t>(y)] = static_cast<std::uint32_t>(first) | static_cast<std::uint32_t>(end) << 16;
  }
  return spans;
}

void copyRect(const Target& to, const Image& from, int sx, int sy, int sw, int sh, int dx, int dy, int dw, int dh,
              bool flipX, bool flipY, Tint tint) {
  if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0 || !from.pixels || !to.pixels) return;
  sx = std::clamp(sx, 0, from.width - 1);
  sy = std::clamp(sy, 0, from.height - 1);
  // Only the source is trimmed to the picture. The destination keeps its size, so a trimmed
  // rectangle is scaled to fill it.
  sw = std::min(sw, from.width - sx);
  sh = std::min(sh, from.height - sy);
  // Clipping narrows the pixels walked, while texels are still worked out from dx and dy, so a
  // clipped draw picks the same texels as a whole one.
  const int x0 = std::max(dx, to.clipX0), x1 = std::min(dx + dw, to.clipX1);
  const int y0 = std::max(dy, to.clipY0), y1 = std::min(dy + dh, to.clipY1);
  if (x0 >= x1 || y0 >= y1) return;
  const bool plain = tint.plain();
  // Vertical flips and scaling only choose another source row, so they can still use the direct
  // path; a horizontal flip reverses the texels and cannot.
  const bool oneToOne = dw == sw && !flipX;
  const std::uint64_t step = (static_cast<std::uint64_t>(sw) << 16) / static_cast<std::uint64_t>(dw);
  for (int y = y0; y < y1; ++y) {
    // The source row under the pixel's centre, in whole numbers: with sh = 2 and dh = 4, rows 0 to
    // 3 take 2/8, 6/8, 10/8 and 14/8, that is 0, 0, 1, 1.
    int r = dh == sh ? y - dy
                     : static_cast<int>((static_cast<std::int64_t>(y - dy) * 2 + 1) * sh / (2 * static_cast<std::int64_t>(dh)));
    r = std::min(r, sh - 1);
    const int row = sy + (flipY ? sh - 1 - r : r);
    const std::uint32_t* src = rowOf(from, row);
    std::uint32_t* dst = rowOf(to, y);
    if (oneToOne) {
      int a = x0, b = x1;
      // Spans count columns of the whole picture, so dx - sx moves them to target pixels: with sx
      // = 10 and dx = 100, first column 12 becomes pixel 102. An empty row puts b at or before dx,
      // and the row is skipped.
      if (from.rows) {
        const std::uint32_t span = from.rows[row];
        a = std::max(a, dx + static_cast<int>(span & 0xFFFFu) - sx);
        b = std::min(b, dx + static_cast<int>(span >> 16) - sx);
      }
      if (a >= b) continue;
      const std::uint32_t* s = src + sx - dx;  // s[x] is the texel under pixel x
      if (plain && from.opaque)
        std::memcpy(dst + a, s + a, static_cast<std::size_t>(b - a) * 4);
      else
        blendSpan(dst + a, s + a, b - a, tint);
      continue;
    }
    // Scaled or mirrored: the texels of a stretch of the row gathered, then blended.
    std::uint32_t picked[kGather];
    // Starting half a step in samples pixel centres. With sw = 3 and dw = 6 the step is 32768
    // (half a texel), and the positions 16384, 49152, 81920 pick texels 0, 0, 1.
    std::uint64_t pos = step * static_cast<std::uint64_t>(x0 - dx) + step / 2;
    for (int x = x0; x < x1; x += kGather) {
      const int n = std::min(kGather, x1 - x);
      for (int i = 0; i < n; ++i, pos += step) {
        const int c = std::min(static_cast<int>(pos >> 16), sw - 1);
        picked[i] = src[sx + (flipX ? sw - 1 - c : c)];
      }
      blendSpan(dst + x, picked, n, tint);
    }
  }
}

void mapQuad(const Target& to, const Image& from, const float x[4], const float y[4], const float tx[4],
             const float ty[4], Tint tint) {
  if (!from.pixels || !to.pixels || from.width <= 0 || from.height <= 0) return;
  // The clamp in whole() lets NaN through, and converting that to int is undefined, so such
  // corners are refused first.
  for (int i = 0; i < 4; ++i)
    if (!std::isfinite(x[i]) || !std::isfinite(y[i]) || !std::isfinite(tx[i]) || !std::isfinite(ty[i])) return;
  const float ex = x[1] - x[0], ey = y[1] - y[0], fx = x[3] - x[0], fy = y[3] - y[0];
  const float det = ex * fy - ey * fx;
  // Written as a negated comparison so that a NaN determinant is refused along with a quad of
  // almost no area, before the divisions below.
  if (!(std::fabs(det) > 1e-6f)) return;
  const float tux = tx[1] - tx[0], tuy = ty[1] - ty[0], tvx = tx[3] - tx[0], tvy = ty[3] - ty[0];
  // Texel = T0 + A (P - P0): A maps the quad's edges onto its texel edges.
  const float a11 = (tux * fy - tvx * ey) / det, a12 = (tvx * ex - tux * fx) / det;
  // For an upright quad of 20 by 20 pixels showing 10 by 10 texels, det is 400, a11 and a22 are
  // 0.5 and the other two 0: half a texel per pixel.
  const float a21 = (tuy * fy - tvy * ey) / det, a22 = (tvy * ex - tuy * fx) / det;

  // The texel box sampled (the part of the picture shown).
  const float uLo = std::min({tx[0], tx[1], tx[2], tx[3]}), uHi = std::max({tx[0], tx[1], tx[2], tx[3]});
  const float vLo = std::min({ty[0], ty[1], ty[2], ty[3]}), vHi = std::max({ty[0], ty[1], ty[2], ty[3]});
  // The 0.001 absorbs rounding in the corners: an edge at 15.9999 still starts at texel 16, so a
  // neighbouring part of the picture does not bleed in. The lower bound u0 + 1 below keeps at
  // least one texel in the box.
  const int u0 = std::clamp(whole(std::floor(uLo + 0.001f)), 0, from.width - 1);
  const int u1 = std::clamp(whole(std::ceil(uHi - 0.001f)), u0 + 1, from.width) - 1;  // inclusive
  const int v0 = std::clamp(whole(std::floor(vLo + 0.001f)), 0, from.height - 1);
  const int v1 = std::clamp(whole(std::ceil(vHi - 0.001f)), v0 + 1, from.height) - 1;

  const float yLo = std::min({y[0], y[1], y[2], y[3]}), yHi = std::max({y[0], y[1], y[2], y[3]});
  // A row belongs to the quad when its centre lies in yLo up to but not including yHi: 10.5 to
  // 12.5 covers rows 10 and 11. Quads that meet at an edge therefore do not both draw the same
  // row.
  const int rowFirst = std::max(to.clipY0, whole(std::ceil(yLo - 0.5f)));
  const int rowEnd = std::min(to.clipY1, whole(std::ceil(yHi - 0.5f)));
  const auto fixed = [](float v) { return static_cast<std::int32_t>(std::lround(v * 65536.0f)); };
  const std::int32_t du = fixed(a11), dv = fixed(a21);
  for (int row = rowFirst; row < rowEnd; ++row) {
    const float yc = static_cast<float>(row) + 0.5f;
    float lo = 0, hi = 0;
    bool any = false;
    for (int i = 0; i < 4; ++i) {
      const int j = (i + 1) & 3;
      // Each edge includes its upper end and leaves out its lower one, which matches the row
      // range. A level edge fails both tests, so the division by y[j] - y[i] cannot be by zero.
      if ((y[i] <= yc && yc < y[j]) || (y[j] <= yc && yc < y[i])) {
        const float xi = x[i] + (yc - y[i]) * (x[j] - x[i]) / (y[j] - y[i]);
        lo = any ? std::min(lo, xi) : xi;
        hi = any ? std::max(hi, xi) : xi;
        any = true;
      }
    }
    if (!any) continue;
    const int start = whole(std::ceil(lo - 0.5f));
    int first = std::max(to.clipX0, start);
    int end = std::min(to.clipX1, whole(std::ceil(hi - 0.5f)));
    if (first >= end) continue;
    // Texel position of the row's first pixel centre, less half a texel
    // (bilinear), stepped to the first pixel inside the clip: the same
    // texels whatever the clip.
    const float px = static_cast<float>(start) + 0.5f - x[0], py = yc - y[0];
    const std::int64_t skip = first - start;
    std::int32_t u = static_cast<std::int32_t>(fixed(tx[0] + a11 * px + a12 * py - 0.5f) + du * skip);
    std::int32_t v = static_cast<std::int32_t>(fixed(ty[0] + a21 * px + a22 * py - 0.5f) + dv * skip);
    // The row's see-through ends are left out: a pixel whose four texels
    // all lie outside their rows' visible spans shows nothing.
    if (from.rows) {
      // The columns and rows must be clamped just as in the sampling loop below, or this would
      // drop pixels that still show. An empty row's span of 0 fails the second comparison and
      // counts as unseen.
      const auto unseen = [&](std::int32_t pu, std::int32_t pv) {
        const int iu = pu >> 16, iv = pv >> 16;
        const int ca = std::clamp(iu, u0, u1), cb = std::clamp(iu + 1, u0, u1);
        for (int r : {std::clamp(iv, v0, v1), std::clamp(iv + 1, v0, v1)}) {
          const std::uint32_t span = from.rows[r];
          if (cb >= static_cast<int>(span & 0xFFFFu) && ca < static_cast<int>(span >> 16)) return false;
        }
        return true;
      };
      while (first < end && unseen(u, v)) {
        ++first;
        u += du;
        v += dv;
      }
      // Gives the position at any column counted from the current first, so the right end can be
      // tested while u and v stay at the left one, where sampling starts.
      const auto at = [&](int col, std::int32_t base, std::int32_t d) {
        return static_cast<std::int32_t>(base + static_cast<std::int64_t>(d) * (col - first));
      };
      while (end > first && unseen(at(end - 1, u, du), at(end - 1, v, dv))) --end;
      if (first >= end) continue;
    }
    std::uint32_t* dst = rowOf(to, row);
    std::uint32_t picked[kGather];
    for (int col = first; col < end; col += kGather) {
      const int n = std::min(kGather, end - col);
      for (int i = 0; i < n; ++i, u += du, v += dv) {
        // The shift rounds down for negative positions too: half a texel before column 0 gives
        // column -1, and the clamp then repeats the edge texel of the box.
        const int iu = u >> 16, iv = v >> 16;
        const int ca = std::clamp(iu, u0, u1), cb = std::clamp(iu + 1, u0, u1);
        const std::uint32_t* ra = rowOf(from, std::clamp(iv, v0, v1));
        const std::uint32_t* rb = rowOf(from, std::clamp(iv + 1, v0, v1));
        // The top eight bits of the fraction: position 3.25 gives 64, so column 3 weighs 192 and
        // column 4 weighs 64.
        const std::uint32_t fu = (static_cast<std::uint32_t>(u) >> 8) & 255u;
        const std::uint32_t fv = (static_cast<std::uint32_t>(v) >> 8) & 255u;
        picked[i] = bilinear(ra[ca], ra[cb], rb[ca], rb[cb], fu, fv);
      }
      blendSpan(dst + col, picked, n, tint);
    }
  }
}

}  // namespace fizz::soft
