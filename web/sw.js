// Keeps the whole game for offline play: filled after the first visit (the
// page registers it once it has loaded what it needs), answering every
// request of the page from its copy. Each build writes its own VERSION, so a
// new build is a new worker: it fills a new copy, takes over when the page
// running the old one says it has all it needs (or the page is closed), and
// the old copy goes.
'use strict';
var VERSION = '@VERSION@';
var FILES = /*@FILES@*/[];
var CACHE = 'fizzworks-' + VERSION;

// What the page of this same build already fetched it has put in the copy;
// the rest comes from the network.
self.addEventListener('install', function (e) {
  e.waitUntil(caches.open(CACHE).then(function (cache) {
    return Promise.all(FILES.map(function (f) {
      return cache.match(f).then(function (hit) { return hit || cache.add(new Request(f, { cache: 'no-cache' })); });
    }));
  }));
});

self.addEventListener('activate', function (e) {
  e.waitUntil(caches.keys().then(function (keys) {
    return Promise.all(keys.filter(function (k) { return k.indexOf('fizzworks-') === 0 && k !== CACHE; })
                           .map(function (k) { return caches.delete(k); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('message', function (e) {
  if (e.data === 'take over') self.skipWaiting();
});

// The game's files from the copy (the page's address without its query:
// ?autoplay= is the same page); anything else, or a miss, from the network.
self.addEventListener('fetch', function (e) {
  var req = e.request, url = new URL(req.url);
  if (req.method !== 'GET' || url.origin !== self.location.origin) return;
  var key = /\/index\.html$/.test(url.pathname) ? url.href.replace(/index\.html.*$/, '') : req;
  e.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(key, { ignoreSearch: true }).then(function (hit) { return hit || fetch(req); });
  }));
});
