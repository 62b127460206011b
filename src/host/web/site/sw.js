// Keeps the whole site in the browser's cache, so that once loaded the game starts with no network. Each build
// has its own cache named by its version; a new version is fetched whole when the browser finds this file
// changed, takes over at once, and the caches of older versions are deleted. The backend's requests are never
// cached.
const version = '@VERSION@';
const files = @FILES@;
const cacheName = 'crankels-' + version;

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches
      .open(cacheName)
      .then((cache) => cache.addAll(files.map((file) => new Request(file, { cache: 'reload' }))))
      .then(() => self.skipWaiting()),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) =>
        Promise.all(names.filter((name) => name.startsWith('crankels-') && name !== cacheName).map((name) => caches.delete(name))),
      )
      .then(() => self.clients.claim()),
  );
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  const scope = new URL(self.registration.scope);
  let path = url.pathname.startsWith(scope.pathname) ? url.pathname.slice(scope.pathname.length) : null;
  if (path === null) return;
  if (path === '' || request.mode === 'navigate') path = 'index.html';
  if (!files.includes(path)) return;
  event.respondWith(
    caches.open(cacheName).then((cache) =>
      cache.match(path).then((cached) => cached || fetch(request)),
    ),
  );
});
