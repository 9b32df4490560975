// The page side of the browser backend (linked into the glue with
// --js-library): the canvas and its drawing, the pictures, the sounds, the
// pointer, the back key and the storage. The C++ side calls the fizz_js_*
// functions; the page's events call the module's exported fizz_web_* ones.
mergeInto(LibraryManager.library, {
  $FIZZ__deps: ['$FS'],
  $FIZZ: {
    canvas: null, ctx: null, H: 0, frame: 0,
    art: {},          // id -> {pic, url}: the art ids of one picture share it
    pictures: {},     // url -> {img, ready, failed, rasters}
    missing: 0,       // pictures left out of the frame being drawn (still decoding)
    fullRedraw: true, // the next frame draws everything (fonts arrived, canvas reset)
    measures: null,   // text -> [lines, widest line] (a Map, made at the start)
    sounds: {},       // source id -> a play: {url, loop, volume, asked, node, stopped}
    clips: {},        // url -> promise of the decoded clip (null: cannot be decoded)
    decoded: {},      // url -> the decoded clip, once it is
    clipQueue: [],    // urls to decode in the background, in order
    clipsLoading: 0,
    audio: null,      // the AudioContext: made at the start, running from the first touch's end
    soundFailed: false,
    // The image of a picture of the game's art: its SVG read from the
    // page's data (already downloaded with the scenes), not fetched again.
    picture: function (url) {
      var p = FIZZ.pictures[url];
      if (p) return p;
      p = FIZZ.pictures[url] = { img: null, ready: false, failed: false, rasters: {} };
      if (url === 'assets/builtin:dot') {
        p.img = FIZZ.softDot(64);  // the particles' picture: drawn here, not a file
        p.ready = true;
        return p;
      }
      var src = url;
      try {
        var bytes = FS.readFile('/data/' + url);
        src = URL.createObjectURL(new Blob([bytes], { type: 'image/svg+xml' }));
      } catch (e) {}  // not in the data: by its address
      p.img = new Image();
      p.img.onload = function () { p.ready = true; };
      p.img.onerror = function () { p.failed = true; console.warn('fizzworks: picture ' + url + ' not loaded'); };
      p.img.src = src;
      return p;
    },
    // A white dot: a solid core, then a smooth fall to nothing at the rim.
    softDot: function (size) {
      var c = document.createElement('canvas');
      c.width = c.height = size;
      var x = c.getContext('2d'), img = x.createImageData(size, size), m = (size - 1) / 2, r = size / 2;
      for (var y = 0; y < size; ++y)
        for (var i = 0; i < size; ++i) {
          var d = Math.sqrt((i - m) * (i - m) + (y - m) * (y - m)) / r;
          var t = Math.min(1, Math.max(0, (d - 0.45) / 0.55)), k = (y * size + i) * 4;
          img.data[k] = img.data[k + 1] = img.data[k + 2] = 255;
          img.data[k + 3] = Math.round((1 - t * t * (3 - 2 * t)) * 255);
        }
      x.putImageData(img, 0, 0);
      return c;
    },
    // Sizes a picture is rasterised at: steps of 4 %, so a picture that
    // grows and shrinks (a wobble, a pulse) reuses a few bitmaps.
    step: function (v) {
      v = Math.max(1, Math.min(4096, v));
      return Math.min(4096, Math.ceil(Math.pow(1.04, Math.ceil(Math.log(v) / Math.log(1.04) - 1e-9))));
    },
    // The whole picture as a bitmap at (about) the size it is drawn at,
    // rasterised once: drawing the SVG itself rasterises it every frame.
    raster: function (p, w, h) {
      var bw = FIZZ.step(w), bh = FIZZ.step(h), key = bw + 'x' + bh, r = p.rasters[key];
      if (!r) {
        var c = document.createElement('canvas');
        c.width = bw; c.height = bh;
        c.getContext('2d').drawImage(p.img, 0, 0, bw, bh);
        r = p.rasters[key] = { canvas: c, tints: {}, used: 0 };
      }
      r.used = FIZZ.frame;
      return r;
    },
    // A bitmap tinted by a colour (multiplied), made once per colour.
    tinted: function (r, cr, cg, cb) {
      var key = ((cr * 255) | 0) + ',' + ((cg * 255) | 0) + ',' + ((cb * 255) | 0);
      if (r.tints[key]) return r.tints[key];
      var src = r.canvas, c = document.createElement('canvas');
      c.width = src.width; c.height = src.height;
      var x = c.getContext('2d');
      x.drawImage(src, 0, 0);
      x.globalCompositeOperation = 'multiply';
      x.fillStyle = 'rgb(' + key + ')';
      x.fillRect(0, 0, c.width, c.height);
      x.globalCompositeOperation = 'destination-in';
      x.drawImage(src, 0, 0);
      return (r.tints[key] = c);
    },
    // Bitmaps not drawn for two seconds go (the last scene's).
    sweep: function () {
      for (var url in FIZZ.pictures) {
        var rs = FIZZ.pictures[url].rasters;
        for (var k in rs) if (rs[k].used < FIZZ.frame - 120) delete rs[k];
      }
    },
    css: function (r, g, b, a) {
      return 'rgba(' + Math.round(r * 255) + ',' + Math.round(g * 255) + ',' + Math.round(b * 255) + ',' + a + ')';
    },
    corners: function (ptr) {
      var f = HEAPF32, i = ptr >> 2, H = FIZZ.H;
      return [[f[i], H - f[i + 1]], [f[i + 2], H - f[i + 3]], [f[i + 4], H - f[i + 5]], [f[i + 6], H - f[i + 7]]];
    },
    font: function (px, bold) { return (bold ? 'bold ' : '') + px + 'px "DejaVu Sans", sans-serif'; },
    wrap: function (ctx, text, width) {
      var out = [];
      text.split('\n').forEach(function (para) {
        var words = para.split(' '), line = '';
        for (var i = 0; i < words.length; ++i) {
          var next = line ? line + ' ' + words[i] : words[i];
          if (line && ctx.measureText(next).width > width) { out.push(line); line = words[i]; } else line = next;
        }
        out.push(line);
      });
      return out;
    },

    // Sound. A play asked for before the unlock (the menu's music) waits
    // and starts with it, and so does a one-shot asked for at most 0.25 s
    // before (the first tap's own click, asked for at the touch's start).
    firstPlay: function (url, how) {
      var seen = window.fizzSoundFirst = window.fizzSoundFirst || {};
      if (!(url in seen)) seen[url] = how;
    },
    running: function () { return FIZZ.audio && FIZZ.audio.state === 'running'; },
    decode: function (bytes) {
      return new Promise(function (ok, bad) {
        var p = FIZZ.audio.decodeAudioData(bytes, ok, bad);  // the callback form for older Safari
        if (p && p.catch) p.catch(bad);
      });
    },
    clip: function (url) {
      if (FIZZ.clips[url]) return FIZZ.clips[url];
      ++FIZZ.clipsLoading;
      return (FIZZ.clips[url] = fetch(url).then(function (r) {
        if (!r.ok) throw new Error('HTTP ' + r.status);
        return r.arrayBuffer();
      }).then(function (bytes) {
        if (window.fizzKeep) window.fizzKeep(url, bytes.slice(0), 'audio/ogg');  // for the offline copy
        return FIZZ.decode(bytes);
      }).catch(function (e) {
        if (!FIZZ.soundFailed) {
          FIZZ.soundFailed = true;  // said once: a browser without Vorbis refuses them all
          console.warn('fizzworks: sound ' + url + ' cannot be played here (' + e + '); the game goes on without it');
        }
        return null;
      }).then(function (buffer) {
        if (buffer) FIZZ.decoded[url] = buffer;
        --FIZZ.clipsLoading;
        FIZZ.pumpClips();
        return buffer;
      }));
    },
    // Two clips at a time in the background, so a clip the game asks for
    // meanwhile is not queued behind all of them.
    pumpClips: function () {
      while (FIZZ.clipsLoading < 2 && FIZZ.clipQueue.length) FIZZ.clip(FIZZ.clipQueue.shift());
      if (!FIZZ.clipsLoading && !FIZZ.clipQueue.length) window.fizzClipsDecoded = true;
    },
    start: function (entry, buffer, loop) {
      var ctx = FIZZ.audio, node = ctx.createBufferSource(), gain = ctx.createGain();
      node.buffer = buffer;
      node.loop = loop;
      gain.gain.value = Math.max(0, Math.min(1, entry.volume));
      node.connect(gain);
      gain.connect(ctx.destination);
      node.start();
      entry.node = node;
      window.fizzSoundsStarted = (window.fizzSoundsStarted || 0) + 1;
    },
    waiting: [],      // one-shots asked for before the unlock
    // The plays that waited for the unlock start now.
    startWaiting: function () {
      if (!FIZZ.running()) return;
      var now = performance.now(), shots = FIZZ.waiting;
      FIZZ.waiting = [];
      Object.keys(FIZZ.sounds).map(function (id) { return FIZZ.sounds[id]; }).concat(shots).forEach(function (e) {
        if (e.node || e.stopped || !e.buffer) return;
        if (e.loop || now - e.asked <= 250) { FIZZ.firstPlay(e.url, 'started'); FIZZ.start(e, e.buffer, e.loop); }
        else FIZZ.firstPlay(e.url, 'before the first touch');
      });
    },
    unlock: function () {
      var ctx = FIZZ.audio;
      if (!ctx || ctx.state === 'running' || document.hidden) return;
      ctx.resume().then(FIZZ.startWaiting, function () {});
      // Older iOS Safari unlocks only on a sound started inside the touch.
      try {
        var s = ctx.createBufferSource();
        s.buffer = ctx.createBuffer(1, 1, 22050);
        s.connect(ctx.destination);
        s.start(0);
      } catch (e) {}
    },
  },

  // The canvas fills the visible area in device pixels; touch and mouse
  // come as one pointer (pointer events, the first finger only), with no
  // scrolling, zoom or double-tap; Escape and the browser's back are the
  // back key, the digit keys typed digits; a hidden page pauses.
  fizz_js_init__deps: ['$FIZZ'],
  fizz_js_init: function () {
    var c = document.getElementById('fizz');
    FIZZ.canvas = c;
    FIZZ.ctx = c.getContext('2d', { alpha: false, desynchronized: true });
    FIZZ.measures = new Map();
    c.style.touchAction = 'none';
    var dpr = function () { return window.devicePixelRatio || 1; };
    // The canvas's own box (100dvh tall: the browser's toolbars never cover it).
    // Measured again only when the window or the visible area changes (a
    // measure every frame would be a layout every frame).
    var known = null;
    var size = function () {
      if (known) return known;
      var r = c.getBoundingClientRect(), w = r.width || window.innerWidth, h = r.height || window.innerHeight;
      return (known = [Math.max(1, Math.round(w * dpr())), Math.max(1, Math.round(h * dpr()))]);
    };
    var resized = function () { known = null; };
    window.addEventListener('resize', resized);
    window.addEventListener('orientationchange', resized);
    if (window.visualViewport) window.visualViewport.addEventListener('resize', resized);
    if (window.matchMedia) try {
      window.matchMedia('(resolution: ' + dpr() + 'dppx)').addEventListener('change', resized);  // another screen
    } catch (e) {}
    FIZZ.size = size;
    var held = null;
    var at = function (e) {
      var rect = c.getBoundingClientRect(), s = size();
      return [(e.clientX - rect.left) * s[0] / rect.width, s[1] - (e.clientY - rect.top) * s[1] / rect.height];
    };
    var Ctx = window.AudioContext || window.webkitAudioContext;
    if (Ctx) {
      try { FIZZ.audio = new Ctx(); } catch (e) { console.warn('fizzworks: no sound here: ' + e); }
      if (FIZZ.audio) FIZZ.audio.onstatechange = FIZZ.startWaiting;
    }
    // Browsers allow sound from a touch's end, a click or a key.
    ['pointerup', 'touchend', 'click', 'keydown', 'pointerdown'].forEach(function (name) {
      window.addEventListener(name, FIZZ.unlock, { capture: true, passive: true });
    });
    c.addEventListener('pointerdown', function (e) {
      e.preventDefault();
      if (held !== null) return;  // another finger while one is down
      held = e.pointerId;
      try { c.setPointerCapture(e.pointerId); } catch (err) {}
      var p = at(e); Module._fizz_web_pointer(0, p[0], p[1]);
    });
    c.addEventListener('pointermove', function (e) {
      if (e.pointerId !== held) return;
      e.preventDefault();
      var p = at(e); Module._fizz_web_pointer(1, p[0], p[1]);
    });
    var up = function (e) {
      if (e.pointerId !== held) return;
      e.preventDefault();
      held = null;
      var p = at(e); Module._fizz_web_pointer(2, p[0], p[1]);
    };
    c.addEventListener('pointerup', up);
    c.addEventListener('pointercancel', up);
    ['touchstart', 'touchmove', 'dblclick', 'contextmenu', 'gesturestart'].forEach(function (name) {
      c.addEventListener(name, function (e) { e.preventDefault(); }, { passive: false });
    });
    // Digit keys, of the number row or the keypad, for the grown-ups' gate.
    window.addEventListener('keydown', function (e) {
      if (e.repeat) return;
      if (e.key === 'Escape') { e.preventDefault(); Module._fizz_web_back(); }
      else if (e.key.length === 1 && e.key >= '0' && e.key <= '9') { e.preventDefault(); Module._fizz_web_digit(+e.key); }
    });
    // One history entry of our own: the browser's back lands on it, is
    // turned into the back key, and the entry is put back. A reload finds
    // itself on that entry already and adds none.
    if (!(history.state && history.state.fizzworks)) history.pushState({ fizzworks: 1 }, '');
    window.addEventListener('popstate', function () {
      history.pushState({ fizzworks: 1 }, '');
      Module._fizz_web_back();
    });
    // Hidden: the game pauses and lets go of a held finger, and so does the
    // page's own record of it (the finger's end may never come).
    document.addEventListener('visibilitychange', function () {
      if (document.hidden && held !== null) {
        try { c.releasePointerCapture(held); } catch (err) {}
        held = null;
      }
      Module._fizz_web_paused(document.hidden ? 1 : 0);
    });
    // What the web test reads of the sound: the context's state and the
    // clips playing now.
    window.fizzSound = function () {
      var playing = [];
      for (var id in FIZZ.sounds) if (FIZZ.sounds[id].node) playing.push(FIZZ.sounds[id].url);
      return { state: FIZZ.audio ? FIZZ.audio.state : 'none', time: FIZZ.audio ? FIZZ.audio.currentTime : 0,
               playing: playing };
    };
    if (document.fonts && document.fonts.addEventListener)
      document.fonts.addEventListener('loadingdone', function () { FIZZ.measures.clear(); FIZZ.fullRedraw = true; });
  },

  fizz_js_size__deps: ['$FIZZ'],
  fizz_js_size: function (out) {
    var s = FIZZ.size();
    HEAPF32[out >> 2] = s[0];
    HEAPF32[(out >> 2) + 1] = s[1];
  },

  // Whether the next frame must be drawn whole (and clears the wish).
  fizz_js_take_full_redraw__deps: ['$FIZZ'],
  fizz_js_take_full_redraw: function () {
    var full = FIZZ.fullRedraw;
    FIZZ.fullRedraw = false;
    return full ? 1 : 0;
  },

  // A frame: the whole canvas (rects 0), or only the damaged rectangles
  // (x0, y0, x1, y1 each, origin bottom left), each cleared and then drawn
  // over by the items that touch it.
  fizz_js_begin__deps: ['$FIZZ'],
  fizz_js_begin: function (w, h, vx, vy, vw, vh, r, g, b, rectsPtr, rects) {
    var c = FIZZ.canvas, ctx = FIZZ.ctx;
    if (c.width !== w || c.height !== h) { c.width = w; c.height = h; rects = 0; }
    FIZZ.H = h;
    FIZZ.missing = 0;
    if (++FIZZ.frame % 60 === 0) FIZZ.sweep();
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.save();
    if (rects > 0) {
      ctx.beginPath();
      for (var i = 0, f = HEAPF32, k = rectsPtr >> 2; i < rects; ++i, k += 4)
        ctx.rect(f[k], h - f[k + 3], f[k + 2] - f[k], f[k + 3] - f[k + 1]);
      ctx.clip();
    }
    ctx.fillStyle = '#000';
    ctx.fillRect(0, 0, w, h);  // the bars
    ctx.beginPath();
    ctx.rect(vx, h - vy - vh, vw, vh);
    ctx.clip();
    ctx.fillStyle = FIZZ.css(r, g, b, 1);
    ctx.fillRect(vx, h - vy - vh, vw, vh);
  },

  fizz_js_name_art__deps: ['$FIZZ'],
  fizz_js_name_art: function (id, url) {
    var u = UTF8ToString(url);
    FIZZ.art[id] = { url: u, pic: FIZZ.picture(u) };
  },

  // Returns 0 when the picture is not decoded yet (left out: the presenter
  // draws that place again next frame).
  fizz_js_quad__deps: ['$FIZZ'],
  fizz_js_quad: function (art, cornersPtr, u0, v0, u1, v1, pw, ph, r, g, b, a) {
    var ctx = FIZZ.ctx, p = FIZZ.corners(cornersPtr);
    var entry = art ? FIZZ.art[art] : null, pic = entry ? entry.pic : null;
    if (pic && !pic.ready) {
      if (pic.failed) return 1;
      ++FIZZ.missing;
      return 0;
    }
    if (a <= 0) return 1;
    ctx.globalAlpha = Math.min(1, a);
    if (!pic) {
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.fillStyle = FIZZ.css(r, g, b, 1);
      ctx.beginPath();
      ctx.moveTo(p[0][0], p[0][1]);
      for (var i = 1; i < 4; ++i) ctx.lineTo(p[i][0], p[i][1]);
      ctx.closePath();
      ctx.fill();
      return 1;
    }
    // bl, br, tr, tl; a mirrored part of the picture swaps the corners.
    var bl = p[0], br = p[1], tr = p[2], tl = p[3], t;
    if (u1 < u0) { t = u0; u0 = u1; u1 = t; t = bl; bl = br; br = t; t = tl; tl = tr; tr = t; }
    if (v1 < v0) { t = v0; v0 = v1; v1 = t; t = bl; bl = tl; tl = t; t = br; br = tr; tr = t; }
    if (!(u1 - u0 > 0 && v1 - v0 > 0)) return 1;
    // pw x ph: the whole picture's size on screen (of which the part u, v shows).
    if (!(pw > 0 && ph > 0)) {
      pw = Math.hypot(tr[0] - tl[0], tr[1] - tl[1]) / (u1 - u0);
      ph = Math.hypot(bl[0] - tl[0], bl[1] - tl[1]) / (v1 - v0);
    }
    var ras = FIZZ.raster(pic, pw, ph);
    var src = (r < 0.999 || g < 0.999 || b < 0.999) ? FIZZ.tinted(ras, r, g, b) : ras.canvas;
    var W = src.width, Hs = src.height, sw = (u1 - u0) * W, sh = (v1 - v0) * Hs;
    ctx.setTransform(tr[0] - tl[0], tr[1] - tl[1], bl[0] - tl[0], bl[1] - tl[1], tl[0], tl[1]);
    ctx.drawImage(src, u0 * W, (1 - v1) * Hs, sw, sh, 0, 0, 1, 1);
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    return 1;
  },

  // A text's lines when wrapped at `width` and its widest line (out[0],
  // out[1]), for the presenter to know where it draws.
  fizz_js_text_measure__deps: ['$FIZZ'],
  fizz_js_text_measure: function (textPtr, length, pixels, bold, width, out) {
    var text = UTF8ToString(textPtr, length), px = Math.round(pixels);
    var key = px + (bold ? 'b' : 'n') + Math.round(width) + ':' + text, m = FIZZ.measures.get(key);
    if (!m) {
      var ctx = FIZZ.ctx;
      ctx.font = FIZZ.font(px, bold);
      var lines = FIZZ.wrap(ctx, text, Math.max(1, width)), widest = 0;
      for (var i = 0; i < lines.length; ++i) widest = Math.max(widest, ctx.measureText(lines[i]).width);
      if (FIZZ.measures.size > 4000) FIZZ.measures.clear();
      FIZZ.measures.set(key, (m = [lines.length, widest]));
    }
    HEAPF32[out >> 2] = m[0];
    HEAPF32[(out >> 2) + 1] = m[1];
  },

  fizz_js_text__deps: ['$FIZZ'],
  fizz_js_text: function (textPtr, length, cornersPtr, pixels, align, bold, r, g, b, a) {
    if (!(pixels >= 1) || a <= 0 || length <= 0) return;
    var text = UTF8ToString(textPtr, length), ctx = FIZZ.ctx, p = FIZZ.corners(cornersPtr);
    var left = Math.min(p[0][0], p[1][0], p[2][0], p[3][0]), right = Math.max(p[0][0], p[1][0], p[2][0], p[3][0]);
    var top = Math.min(p[0][1], p[1][1], p[2][1], p[3][1]), bottom = Math.max(p[0][1], p[1][1], p[2][1], p[3][1]);
    var px = Math.round(pixels);
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = Math.min(1, a);
    ctx.font = FIZZ.font(px, bold);
    ctx.fillStyle = FIZZ.css(r, g, b, 1);
    // Placed as the desktop places its rendered text: the block of lines
    // (DejaVu Sans: a line is 1.164 em, the baseline 0.928 em below its top)
    // centred in the box.
    ctx.textBaseline = 'alphabetic';
    ctx.textAlign = align === 0 ? 'left' : align === 2 ? 'right' : 'center';
    var x = align === 0 ? left : align === 2 ? right : (left + right) / 2;
    var lines = FIZZ.wrap(ctx, text, Math.max(1, right - left)), step = Math.ceil(px * 1.164);
    var y = Math.round((top + bottom - lines.length * step) / 2) + Math.round(px * 0.928);
    for (var i = 0; i < lines.length; ++i) ctx.fillText(lines[i], x, y + i * step);
  },

  // Ends a frame; returns the pictures left out of it (still decoding).
  fizz_js_end__deps: ['$FIZZ'],
  fizz_js_end: function () {
    FIZZ.ctx.restore();
    FIZZ.ctx.globalAlpha = 1;
    return FIZZ.missing;
  },

  // Web Audio, one context from the start: it decodes the clips (in the
  // background after the first frame, or at a clip's first play) while
  // browsers still keep it silent, and plays from the first touch's end.
  // Suspended while the page is hidden.
  // action 0: play (restart; loops when asked), 1: stop, 2: a one-shot on top.
  fizz_js_sound__deps: ['$FIZZ'],
  fizz_js_sound: function (source, urlPtr, action, loop, volume) {
    var old = FIZZ.sounds[source];
    if (action !== 2 && old) {
      old.stopped = true;
      if (old.node) try { old.node.stop(); } catch (e) {}
      delete FIZZ.sounds[source];
    }
    if (action === 1 || !FIZZ.audio) return;
    var url = UTF8ToString(urlPtr);
    var entry = { url: url, loop: action === 0 && loop !== 0, volume: volume, asked: performance.now(),
                  node: null, stopped: false, buffer: null };
    if (action === 0) FIZZ.sounds[source] = entry;
    else if (!FIZZ.running()) {
      var now = entry.asked;
      FIZZ.waiting = FIZZ.waiting.filter(function (e) { return now - e.asked <= 250; });
      FIZZ.waiting.push(entry);
    }
    // Decoded already (the background decoding is done by the time the game
    // gets going): it starts now, not a moment later.
    var ready = FIZZ.decoded[url];
    if (ready && FIZZ.running()) {
      entry.buffer = ready;
      FIZZ.firstPlay(url, 'started');
      FIZZ.start(entry, ready, entry.loop);
      return;
    }
    FIZZ.clip(url).then(function (buffer) {
      if (!buffer) { FIZZ.firstPlay(url, 'cannot be decoded'); return; }
      if (entry.stopped) return;  // stopped meanwhile: stays stopped
      entry.buffer = buffer;
      if (!FIZZ.running()) return;  // a play waits for the unlock (startWaiting)
      // A one-shot (or a play that does not loop) that would come late is dropped.
      if (!entry.loop && performance.now() - entry.asked > 250) { FIZZ.firstPlay(url, 'late'); return; }
      FIZZ.firstPlay(url, 'started');
      FIZZ.start(entry, buffer, entry.loop);
    });
  },

  // Every clip, decoded in the background (urls one a line).
  fizz_js_preload_sounds__deps: ['$FIZZ'],
  fizz_js_preload_sounds: function (listPtr) {
    if (!FIZZ.audio) return;
    UTF8ToString(listPtr).split('\n').forEach(function (u) { if (u && !FIZZ.clips[u]) FIZZ.clipQueue.push(u); });
    FIZZ.pumpClips();
  },

  fizz_js_pause_sound__deps: ['$FIZZ'],
  fizz_js_pause_sound: function (paused) {
    if (!FIZZ.audio) return;
    if (paused) FIZZ.audio.suspend();
    else FIZZ.audio.resume().then(FIZZ.startWaiting, function () {});  // stays suspended before the first touch
  },

  fizz_js_query: function (namePtr) {
    var v = new URLSearchParams(window.location.search).get(UTF8ToString(namePtr));
    if (v === null) return 0;
    var n = lengthBytesUTF8(v) + 1, p = _malloc(n);
    stringToUTF8(v, p, n);
    return p;
  },
  // What the page's tests read: log and hash lines, the end, the first frame.
  fizz_js_note__deps: ['$FIZZ'],
  fizz_js_note: function (kind, textPtr) {
    var t = UTF8ToString(textPtr), w = window;
    w.fizzNotes = w.fizzNotes || [];
    w.fizzNotes.push([kind, t, performance.now()]);
    if (kind === 2 || kind === 3) w.fizzAutoplayDone = { ok: kind === 2, line: t };
    if (kind === 4) {
      w.fizzFirstFrameMs = performance.now();
      w.fizzFirstFramePictures = FIZZ.missing;  // left out of it: 0 unless they took too long
      if (w.fizzStarted) w.fizzStarted();
    }
  },
  // A line for whoever looks at the page (an address it cannot follow).
  fizz_js_message: function (textPtr) {
    var t = UTF8ToString(textPtr);
    console.error('fizzworks: ' + t);
    if (window.fizzMessage) window.fizzMessage(t);
  },
  fizz_js_keep_shot__deps: ['$FIZZ'],
  fizz_js_keep_shot: function (scenePtr, index) {
    window.fizzShots = window.fizzShots || [];
    window.fizzShots.push({ scene: UTF8ToString(scenePtr), index: index, png: FIZZ.canvas.toDataURL('image/png') });
  },

  // Every picture of the game's art decoded (the bot's pictures show them
  // all), then the module's fizz_web_start.
  fizz_js_load_all_art__deps: ['$FIZZ'],
  fizz_js_load_all_art: function () {
    var urls = [], walk = function (dir) {
      FS.readdir(dir).forEach(function (n) {
        if (n === '.' || n === '..') return;
        var path = dir + '/' + n;
        if (FS.isDir(FS.stat(path).mode)) walk(path);
        else if (/\.svg$/.test(n)) urls.push(path.substr('/data/'.length));
      });
    };
    try { walk('/data/assets/art'); } catch (e) { console.warn('fizzworks: no art in the page\'s data: ' + e); }
    Promise.all(urls.map(function (u) {
      var p = FIZZ.picture(u);
      if (!p.img.decode) return new Promise(function (done) { p.img.addEventListener('load', done); p.img.addEventListener('error', done); });
      return p.img.decode().then(function () { p.ready = true; }, function () {});
    })).then(function () { Module._fizz_web_start(); });
  },

  fizz_js_open_url: function (url) { window.open(UTF8ToString(url), '_blank', 'noopener'); },
  fizz_js_online: function () { return navigator.onLine ? 1 : 0; },
  // Leaving goes back past the page's own history entry to what came
  // before it; with nothing before, the browser stays (a page cannot close).
  fizz_js_leave: function () { history.go(history.state && history.state.fizzworks ? -2 : -1); },

  fizz_js_storage_get: function (keyPtr) {
    var v = null;
    try { v = window.localStorage.getItem(UTF8ToString(keyPtr)); } catch (e) { v = null; }
    if (v === null) return 0;
    var n = lengthBytesUTF8(v) + 1, p = _malloc(n);
    stringToUTF8(v, p, n);
    return p;
  },
  fizz_js_storage_set: function (keyPtr, valuePtr) {
    try { window.localStorage.setItem(UTF8ToString(keyPtr), UTF8ToString(valuePtr)); }
    catch (e) { console.warn('fizzworks: settings not stored: ' + e); }
  },
});
