// Keeps the page's files on the visitor's machine at the first visit, so that later visits load and
// play without the network. The build puts the site's version in place of the placeholder below, so a
// new build is a new worker with a cache of its own.
'use strict';

const kCache = 'demo3-@SITE_VERSION@';

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const site = await (await fetch('site.json', {cache: 'no-cache'})).json();
    const cache = await caches.open(kCache);
    await cache.addAll(['./', 'site.json', ...site.kept]);
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name !== kCache && name.startsWith('demo3-')) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// The kept copy first; what is not kept (the video's muxer, fetched only when it is used) is kept the
// first time it comes from the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(kCache);
    const kept = await cache.match(request, {ignoreSearch: true}) ||
                 (request.mode === 'navigate' ? await cache.match('./') : undefined);
    if (kept) return kept;
    const response = await fetch(request);
    if (response.ok) await cache.put(request, response.clone());
    return response;
  })());
});
