// The page side of the browser backend (linked into the glue with
// --js-library): the canvas and its drawing, the pictures, the sounds, the
// pointer, the back key and the storage. The C++ side calls the fizz_js_*
// functions; the page's events call the module's exported fizz_web_* ones.
mergeInto(LibraryManager.library, {
  $FIZZ: {
    canvas: null, ctx: null, H: 0,
    art: {},          // id -> {url, img, ready, tints}
    sounds: {},       // source id -> {node, stopped} of its play (one-shots are not kept)
    clips: {},        // url -> promise of the decoded clip
    audio: null,      // the AudioContext, from the page's first touch
    fontsReady: false,
    image: function (id) {
      var a = FIZZ.art[id];
      if (!a) return null;
      if (!a.img && a.url === 'assets/builtin:dot') {
        a.img = FIZZ.softDot(64);  // the particles' picture: drawn here, not a file
        a.ready = true;
      }
      if (!a.img && window.fizzPictures && window.fizzPictures[a.url]) {
        a.img = window.fizzPictures[a.url];  // loaded by the page before the start
        a.ready = true;
      }
      if (!a.img) {
        a.img = new Image();
        a.img.onload = function () { a.ready = true; };
        a.img.onerror = function () { a.failed = true; console.warn('fizzworks: picture ' + a.url + ' not loaded'); };
        a.img.src = a.url;
      }
      return a.ready ? a : null;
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
    // A picture tinted by a colour (multiplied), made once per colour.
    tinted: function (a, r, g, b) {
      var key = ((r * 255) | 0) + ',' + ((g * 255) | 0) + ',' + ((b * 255) | 0);
      a.tints = a.tints || {};
      if (a.tints[key]) return a.tints[key];
      var w = Math.max(1, Math.ceil((a.img.naturalWidth || a.img.width) * 2));
      var h = Math.max(1, Math.ceil((a.img.naturalHeight || a.img.height) * 2));
      var c = document.createElement('canvas');
      c.width = w; c.height = h;
      var x = c.getContext('2d');
      x.drawImage(a.img, 0, 0, w, h);
      x.globalCompositeOperation = 'multiply';
      x.fillStyle = 'rgb(' + key + ')';
      x.fillRect(0, 0, w, h);
      x.globalCompositeOperation = 'destination-in';
      x.drawImage(a.img, 0, 0, w, h);
      a.tints[key] = c;
      return c;
    },
    css: function (r, g, b, a) {
      return 'rgba(' + Math.round(r * 255) + ',' + Math.round(g * 255) + ',' + Math.round(b * 255) + ',' + a + ')';
    },
    corners: function (ptr) {
      var f = HEAPF32, i = ptr >> 2, H = FIZZ.H;
      return [[f[i], H - f[i + 1]], [f[i + 2], H - f[i + 3]], [f[i + 4], H - f[i + 5]], [f[i + 6], H - f[i + 7]]];
    },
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
  },

  // The canvas fills the window in device pixels; touch and mouse come as
  // one pointer (pointer events, the first finger only), with no scrolling,
  // zoom or double-tap; Escape and the browser's back are the back key, the
  // digit keys typed digits; a hidden page pauses.
  fizz_js_init__deps: ['$FIZZ'],
  fizz_js_init: function () {
    var c = document.getElementById('fizz');
    FIZZ.canvas = c;
    FIZZ.ctx = c.getContext('2d', { alpha: false });
    c.style.touchAction = 'none';
    var dpr = function () { return window.devicePixelRatio || 1; };
    var size = function () {
      return [Math.max(1, Math.round(window.innerWidth * dpr())), Math.max(1, Math.round(window.innerHeight * dpr()))];
    };
    FIZZ.size = size;
    var held = null;
    var at = function (e) {
      var rect = c.getBoundingClientRect(), s = size();
      return [(e.clientX - rect.left) * s[0] / rect.width, s[1] - (e.clientY - rect.top) * s[1] / rect.height];
    };
    var unlock = function () {
      var Ctx = window.AudioContext || window.webkitAudioContext;
      if (!FIZZ.audio && Ctx) FIZZ.audio = new Ctx();
      if (FIZZ.audio && FIZZ.audio.state === 'suspended' && !document.hidden) FIZZ.audio.resume();
    };
    c.addEventListener('pointerdown', function (e) {
      e.preventDefault();
      unlock();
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
    // turned into the back key, and the entry is put back.
    history.pushState({ fizzworks: 1 }, '');
    window.addEventListener('popstate', function () {
      history.pushState({ fizzworks: 1 }, '');
      Module._fizz_web_back();
    });
    document.addEventListener('visibilitychange', function () { Module._fizz_web_paused(document.hidden ? 1 : 0); });
  },

  fizz_js_size__deps: ['$FIZZ'],
  fizz_js_size: function (out) {
    var s = FIZZ.size();
    HEAPF32[out >> 2] = s[0];
    HEAPF32[(out >> 2) + 1] = s[1];
  },

  fizz_js_begin__deps: ['$FIZZ'],
  fizz_js_begin: function (w, h, vx, vy, vw, vh, r, g, b) {
    var c = FIZZ.canvas;
    if (c.width !== w || c.height !== h) { c.width = w; c.height = h; }
    var ctx = FIZZ.ctx;
    FIZZ.H = h;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.fillStyle = '#000';
    ctx.fillRect(0, 0, w, h);  // the bars
    ctx.save();
    ctx.beginPath();
    ctx.rect(vx, h - vy - vh, vw, vh);
    ctx.clip();
    ctx.fillStyle = FIZZ.css(r, g, b, 1);
    ctx.fillRect(vx, h - vy - vh, vw, vh);
  },

  fizz_js_name_art__deps: ['$FIZZ'],
  fizz_js_name_art: function (id, url) {
    FIZZ.art[id] = { url: UTF8ToString(url), img: null, ready: false };
  },

  fizz_js_quad__deps: ['$FIZZ'],
  fizz_js_quad: function (art, cornersPtr, u0, v0, u1, v1, r, g, b, a) {
    if (a <= 0) return;
    var ctx = FIZZ.ctx, p = FIZZ.corners(cornersPtr);
    var pic = art ? FIZZ.image(art) : null;
    ctx.globalAlpha = Math.min(1, a);
    if (!pic) {
      if (art) return;  // still loading: nothing rather than a box
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.fillStyle = FIZZ.css(r, g, b, 1);
      ctx.beginPath();
      ctx.moveTo(p[0][0], p[0][1]);
      for (var i = 1; i < 4; ++i) ctx.lineTo(p[i][0], p[i][1]);
      ctx.closePath();
      ctx.fill();
      return;
    }
    // bl, br, tr, tl; a mirrored part of the picture swaps the corners.
    var bl = p[0], br = p[1], tr = p[2], tl = p[3], t;
    if (u1 < u0) { t = u0; u0 = u1; u1 = t; t = bl; bl = br; br = t; t = tl; tl = tr; tr = t; }
    if (v1 < v0) { t = v0; v0 = v1; v1 = t; t = bl; bl = tl; tl = t; t = br; br = tr; tr = t; }
    var src = (r < 0.999 || g < 0.999 || b < 0.999) ? FIZZ.tinted(pic, r, g, b) : pic.img;
    var W = src.naturalWidth || src.width, Hs = src.naturalHeight || src.height;
    var sw = (u1 - u0) * W, sh = (v1 - v0) * Hs;
    if (!(sw > 0 && sh > 0)) return;
    ctx.setTransform(tr[0] - tl[0], tr[1] - tl[1], bl[0] - tl[0], bl[1] - tl[1], tl[0], tl[1]);
    ctx.drawImage(src, u0 * W, (1 - v1) * Hs, sw, sh, 0, 0, 1, 1);
    ctx.setTransform(1, 0, 0, 1, 0, 0);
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
    ctx.font = (bold ? 'bold ' : '') + px + 'px "DejaVu Sans", sans-serif';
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

  fizz_js_end__deps: ['$FIZZ'],
  fizz_js_end: function () {
    FIZZ.ctx.restore();
    FIZZ.ctx.globalAlpha = 1;
  },

  // Web Audio: each clip fetched and decoded once, at its first play; the
  // context made and resumed by the page's first touch (browsers keep sound
  // off until then) and suspended while the page is hidden.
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
    var url = UTF8ToString(urlPtr), ctx = FIZZ.audio, asked = ctx.currentTime;
    var entry = { node: null, stopped: false };
    if (action === 0) FIZZ.sounds[source] = entry;
    var clip = FIZZ.clips[url];
    if (!clip) {
      clip = FIZZ.clips[url] = fetch(url).then(function (r) { return r.arrayBuffer(); })
        .then(function (bytes) { return ctx.decodeAudioData(bytes); })
        .catch(function (e) { console.warn('fizzworks: sound ' + url + ' not loaded: ' + e); return null; });
    }
    clip.then(function (buffer) {
      // A one-shot that comes late is dropped; a sound stopped meanwhile stays stopped.
      if (!buffer || entry.stopped || (action === 2 && ctx.currentTime - asked > 0.25)) return;
      var node = ctx.createBufferSource(), gain = ctx.createGain();
      node.buffer = buffer;
      node.loop = action === 0 && loop !== 0;
      gain.gain.value = Math.max(0, Math.min(1, volume));
      node.connect(gain);
      gain.connect(ctx.destination);
      node.start();
      entry.node = node;
    });
  },

  fizz_js_pause_sound__deps: ['$FIZZ'],
  fizz_js_pause_sound: function (paused) {
    if (!FIZZ.audio) return;
    if (paused) FIZZ.audio.suspend(); else FIZZ.audio.resume();
  },

  fizz_js_query: function (namePtr) {
    var v = new URLSearchParams(window.location.search).get(UTF8ToString(namePtr));
    if (v === null) return 0;
    var n = lengthBytesUTF8(v) + 1, p = _malloc(n);
    stringToUTF8(v, p, n);
    return p;
  },
  // What the page's tests read: log and hash lines, the end, the first frame.
  fizz_js_note: function (kind, textPtr) {
    var t = UTF8ToString(textPtr), w = window;
    w.fizzNotes = w.fizzNotes || [];
    w.fizzNotes.push([kind, t, performance.now()]);
    if (kind === 2 || kind === 3) w.fizzAutoplayDone = { ok: kind === 2, line: t };
    if (kind === 4) w.fizzFirstFrameMs = performance.now();
  },
  fizz_js_keep_shot__deps: ['$FIZZ'],
  fizz_js_keep_shot: function (scenePtr, index) {
    window.fizzShots = window.fizzShots || [];
    window.fizzShots.push({ scene: UTF8ToString(scenePtr), index: index, png: FIZZ.canvas.toDataURL('image/png') });
  },

  fizz_js_open_url: function (url) { window.open(UTF8ToString(url), '_blank', 'noopener'); },
  fizz_js_online: function () { return navigator.onLine ? 1 : 0; },
  fizz_js_restart: function () { if (window.fizzRestart) window.fizzRestart(); },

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
