// The page's side of the web host (written for Emscripten's optimiser, which reads no destructuring): storage, the text box, sound, wake lock and the messages the page shows.
// The C++ host reaches these through Module.crankelsPage, Module.crankelsAudio and Module.crankelsOnline.
(function () {
  'use strict';
  const page = (typeof window === 'object' && window.crankelsLoader) || null;

  // The data folder is kept in IndexedDB. It is read before the game starts, and written back after every change
  // to a file in it; a change made while a write is under way is written once that one ends. Only the tab that
  // holds the lock of the saves reads and writes them, so a second tab can never overwrite the first one's.
  const storage = {
    busy: false,
    again: false,
    failed: false,
    retries: 0,
    flush() {
      if (storage.failed) return;
      if (storage.busy) {
        storage.again = true;
        return;
      }
      storage.busy = true;
      storage.again = false;
      FS.syncfs(false, (error) => {
        storage.busy = false;
        if (error && (storage.again || storage.retries < 2)) {
          // A file that was moved or removed while the copy was being made (a save's temporary file, renamed
          // over the save) fails that copy; the next one sees the files as they are now.
          storage.retries++;
          storage.flush();
          return;
        }
        if (error) {
          storage.failed = true;
          console.warn('saves could not be written to the browser storage: ' + error);
          if (page) page.warn('Your progress could not be saved: the browser refused its storage.');
          return;
        }
        storage.retries = 0;
        if (storage.again) {
          storage.again = false;
          storage.flush();
        }
      });
    },
    watch(root) {
      const inside = (path) => typeof path === 'string' && (path === root || path.startsWith(root + '/'));
      const wrap = (name, changes) => {
        const original = FS[name];
        FS[name] = function () {
          const result = original.apply(FS, arguments);
          if (changes.apply(null, arguments)) storage.flush();
          return result;
        };
      };
      wrap('close', (stream) => stream && inside(stream.path) && (stream.flags & 3) !== 0);
      wrap('rename', (from, to) => inside(from) || inside(to));
      wrap('unlink', (path) => inside(path));
      wrap('rmdir', (path) => inside(path));
      wrap('mkdir', (path) => inside(path));
    },
  };

  function mountData(done) {
    FS.mkdir('/data');
    try {
      FS.mount(IDBFS, {}, '/data');
    } catch (error) {
      done('the browser storage cannot be opened: ' + error);
      return;
    }
    FS.syncfs(true, (error) => {
      if (error) {
        done('the browser refused its storage (' + error + ')');
        return;
      }
      storage.watch('/data');
      done(null);
    });
  }

  function holdSaves(granted) {
    if (!navigator.locks || !navigator.locks.request) {
      granted();
      return;
    }
    let waiting = false;
    const hold = () => new Promise(() => {});
    navigator.locks
      .request('crankels-saves', { ifAvailable: true }, (lock) => {
        if (lock) {
          granted();
          return hold();
        }
        waiting = true;
        return null;
      })
      .then(() => {
        if (!waiting) return;
        if (page) page.waitForOtherTab();
        navigator.locks.request('crankels-saves', () => {
          if (page) page.otherTabClosed();
          granted();
          return hold();
        });
      });
  }

  if (typeof window === 'object') {
    Module.preRun = Module.preRun || [];
    Module.preRun.push(() => {
      addRunDependency('crankels-data');
      holdSaves(() =>
        mountData((error) => {
          if (error) {
            if (page) page.fail('Your saves cannot be kept: ' + error + '.');
            return;
          }
          removeRunDependency('crankels-data');
        }),
      );
    });
    window.addEventListener('pagehide', () => storage.flush());
  }

  // The backend beside the game: crankels-server serves the site and answers "health" at the same address with
  // JSON; a static host does not. Once found, the page keeps to it (remembered in the browser), so that a start
  // with no network still uses the site's saves and the client is only offline.
  const backendKey = 'crankels-backend';
  function findBackend(found) {
    let known = null;
    try {
      known = window.localStorage.getItem(backendKey);
    } catch (error) {}
    if (known === 'site') return found('site');
    const controller = typeof AbortController === 'function' ? new AbortController() : null;
    const timer = setTimeout(() => controller && controller.abort(), 3000);
    fetch('health', { cache: 'no-store', credentials: 'omit', signal: controller ? controller.signal : undefined })
      .then((response) => {
        const type = response.headers.get('Content-Type') || '';
        if (!response.ok || type.indexOf('application/json') < 0) return 'off';
        try {
          window.localStorage.setItem(backendKey, 'site');
        } catch (error) {}
        return 'site';
      })
      .catch(() => 'off')
      .then((backend) => {
        clearTimeout(timer);
        found(backend);
      });
  }
  if (typeof window === 'object') {
    Module.preRun.push(() => {
      addRunDependency('crankels-backend');
      findBackend((backend) => {
        Module.crankelsBackend = backend;
        removeRunDependency('crankels-backend');
      });
    });
  }

  // The web client's exchanges with that backend: "health" is read, every other route is posted to "v1/ROUTE"
  // with the sign-in and the device id. The answer goes back through crankels_online_answer; one that is not the
  // backend's JSON, or larger than a megabyte, counts as no answer.
  Module.crankelsOnline = {
    send(exchange, route, token, device, body, timeout) {
      const answer = (status, timedOut, text) => {
        const size = lengthBytesUTF8(text) + 1;
        const pointer = _malloc(size);
        stringToUTF8(text, pointer, size);
        try {
          Module._crankels_online_answer(exchange, status, timedOut, pointer);
        } finally {
          _free(pointer);
        }
      };
      const health = route === 'health';
      const headers = { 'Content-Type': 'application/json' };
      if (token) headers['Authorization'] = 'Bearer ' + token;
      if (device) headers['X-Crankels-Device'] = device;
      const controller = typeof AbortController === 'function' ? new AbortController() : null;
      let late = false;
      const timer = setTimeout(() => {
        late = true;
        if (controller) controller.abort();
      }, Math.max(1, timeout));
      const request = {
        method: health ? 'GET' : 'POST',
        headers: headers,
        cache: 'no-store',
        credentials: 'omit',
        signal: controller ? controller.signal : undefined,
      };
      if (!health) request.body = body;
      fetch(health ? 'health' : 'v1/' + route, request)
        .then((response) => {
          const type = response.headers.get('Content-Type') || '';
          if (type.indexOf('application/json') < 0) return [0, ''];
          return response.text().then((text) => (text.length > 1048576 ? [0, ''] : [response.status, text]));
        })
        .catch(() => [0, ''])
        .then((result) => {
          clearTimeout(timer);
          if (late) answer(0, 1, '');
          else answer(result[0], 0, result[1]);
        });
    },
  };

  // The hidden text box: focused while a text field wants typing, so that a phone shows its keyboard.
  let typed = [];
  let textBox = null;
  function makeTextBox() {
    if (textBox || typeof document !== 'object') return textBox;
    textBox = document.getElementById('typing');
    if (!textBox) return null;
    textBox.addEventListener('input', (event) => {
      if (event.isComposing) return;
      if (textBox.value) typed.push('T' + textBox.value.replace(/\n/g, ''));
      textBox.value = '';
    });
    textBox.addEventListener('compositionend', () => {
      if (textBox.value) typed.push('T' + textBox.value.replace(/\n/g, ''));
      textBox.value = '';
    });
    textBox.addEventListener('beforeinput', (event) => {
      if (event.inputType === 'deleteContentBackward' && !textBox.value) {
        typed.push('KBackspace');
        event.preventDefault();
      } else if (event.inputType === 'insertLineBreak') {
        typed.push('KEnter');
        event.preventDefault();
      }
    });
    return textBox;
  }

  // Sound: one AudioContext, suspended until the first touch and while the page is hidden.
  const audio = {
    context: null,
    limiter: null,
    buffers: [],
    voices: new Map(),
    touched: false,
    visible: true,
    available() {
      if (audio.context) return true;
      const Context = typeof window === 'object' && (window.AudioContext || window.webkitAudioContext);
      if (!Context) return false;
      try {
        audio.context = new Context();
      } catch (error) {
        console.warn('no sound: ' + error);
        return false;
      }
      const wake = () => {
        audio.touched = true;
        audio.update();
      };
      for (const name of ['pointerdown', 'touchend', 'keydown'])
        window.addEventListener(name, wake, { capture: true, passive: true });
      // A browser that lets sound start on its own still waits for the player's first touch.
      audio.update();
      return true;
    },
    update() {
      if (!audio.context) return;
      const wanted = audio.touched && audio.visible;
      if (wanted && audio.context.state !== 'running') audio.context.resume().catch(() => {});
      if (!wanted && audio.context.state === 'running') audio.context.suspend().catch(() => {});
    },
    decode(slot, name, bytes) {
      audio.context.decodeAudioData(
        bytes,
        (buffer) => {
          audio.buffers[slot] = buffer;
          // A clip asked for before it was ready starts now: a loop from its start, a one-shot (a film's
          // soundtrack) where it would be by now, if it would not have ended.
          audio.voices.forEach((wanted, voice) => {
            if (wanted.slot !== slot || wanted.source) return;
            const late = wanted.loop ? 0 : audio.context.currentTime - wanted.asked;
            if (late < buffer.duration) audio.start(voice, wanted, late);
            else audio.voices.delete(voice);
          });
        },
        () => console.warn('the sound ' + name + ' cannot be decoded by this browser'),
      );
    },
    fetch(slot, name, url) {
      fetch(url)
        .then((response) => {
          if (!response.ok) throw new Error('status ' + response.status);
          return response.arrayBuffer();
        })
        .then((bytes) => audio.decode(slot, name, bytes))
        .catch((error) => console.warn('the sound ' + name + ' cannot be fetched: ' + error));
    },
    start(voice, wanted, offset) {
      const buffer = audio.buffers[wanted.slot];
      if (!buffer) return;
      const source = audio.context.createBufferSource();
      source.buffer = buffer;
      source.loop = wanted.loop;
      source.connect(wanted.gain);
      source.onended = () => {
        if (audio.voices.get(voice) === wanted) audio.voices.delete(voice);
      };
      source.start(0, offset || 0);
      wanted.source = source;
    },
    // The master bus: every voice meets in a limiter on its way out, so a heavy battle is pressed under full
    // scale instead of clipping. It leaves a single clip at its baked level alone.
    bus() {
      if (!audio.limiter) {
        const limiter = audio.context.createDynamicsCompressor();
        limiter.threshold.value = -3;
        limiter.knee.value = 2;
        limiter.ratio.value = 20;
        limiter.attack.value = 0.002;
        limiter.release.value = 0.25;
        limiter.connect(audio.context.destination);
        audio.limiter = limiter;
      }
      return audio.limiter;
    },
    play(voice, slot, loop, gain) {
      const node = audio.context.createGain();
      node.gain.value = gain;
      node.connect(audio.bus());
      const wanted = { slot, loop, gain: node, source: null, asked: audio.context.currentTime };
      audio.voices.set(voice, wanted);
      // A one-shot is heard only when the context runs now; a suspended one would play it late.
      if (loop || audio.context.state === 'running') audio.start(voice, wanted, 0);
      else audio.voices.delete(voice);
    },
    gain(voice, gain) {
      const wanted = audio.voices.get(voice);
      if (wanted) wanted.gain.gain.value = gain;
    },
    stop(voice) {
      const wanted = audio.voices.get(voice);
      if (!wanted) return;
      audio.voices.delete(voice);
      if (wanted.source) {
        try {
          wanted.source.stop();
        } catch (error) {}
      }
      wanted.gain.disconnect();
    },
    sweep() {},
  };

  let wakeLock = null;
  let wantAwake = false;
  function keepAwake(awake) {
    wantAwake = awake;
    if (!awake) {
      if (wakeLock) wakeLock.release().catch(() => {});
      wakeLock = null;
      return;
    }
    if (wakeLock || !navigator.wakeLock || document.visibilityState !== 'visible') return;
    navigator.wakeLock
      .request('screen')
      .then((lock) => {
        wakeLock = lock;
        lock.addEventListener('release', () => {
          if (wakeLock === lock) wakeLock = null;
        });
      })
      .catch(() => {});
  }

  // Films: each is a muted video element, decoded by the browser; the game draws its pictures into its own
  // texture. The element follows the player's clock: it plays while the player asks for moving pictures, and is
  // put back when it drifts far.
  const video = {
    films: new Map(),
    next: 1,
    drawn: 0,
    open(url) {
      if (typeof document !== 'object') return 0;
      const element = document.createElement('video');
      element.muted = true;
      element.playsInline = true;
      element.preload = 'auto';
      element.addEventListener('error', () => console.warn('the film ' + url + ' cannot be played by this browser'));
      const film = video.next++;
      const entry = { element, canvas: null, context: null, address: null };
      video.films.set(film, entry);
      // The whole file is fetched first and played from memory, so that a seek works whether or not the server,
      // or the offline copy, answers requests for parts of a file.
      fetch(url)
        .then((response) => {
          if (!response.ok) throw new Error('status ' + response.status);
          return response.blob();
        })
        .then((blob) => {
          if (video.films.get(film) !== entry) return;
          entry.address = URL.createObjectURL(blob);
          element.src = entry.address;
        })
        .catch((error) => console.warn('the film ' + url + ' cannot be fetched: ' + error));
      return film;
    },
    close(film) {
      const entry = video.films.get(film);
      if (!entry) return;
      video.films.delete(film);
      entry.element.pause();
      entry.element.removeAttribute('src');
      entry.element.load();
      if (entry.address) URL.revokeObjectURL(entry.address);
    },
    follow(film, seconds, playing) {
      const entry = video.films.get(film);
      if (!entry) return;
      const element = entry.element;
      if (!playing) {
        if (!element.paused) element.pause();
        if (element.currentTime !== seconds) element.currentTime = seconds;
        return;
      }
      // Both run in real time, so they part only when the element stalls or the page was away; a seek costs
      // a stall of its own, so only a large drift is put back.
      const drift = Math.abs(element.currentTime - seconds);
      if (drift > 1 && element.readyState >= 3 && !element.seeking) element.currentTime = seconds;
      if (element.paused && !element.ended) element.play().catch(() => {});
    },
    draw(film, at, width, height) {
      const entry = video.films.get(film);
      if (!entry || entry.element.readyState < 2) return false;
      if (!entry.canvas) {
        entry.canvas = document.createElement('canvas');
        entry.canvas.width = width;
        entry.canvas.height = height;
        entry.context = entry.canvas.getContext('2d', { willReadFrequently: true });
      }
      entry.context.drawImage(entry.element, 0, 0, width, height);
      const pixels = entry.context.getImageData(0, 0, width, height).data;
      HEAPU8.set(pixels, at);
      video.drawn++;
      return true;
    },
  };

  // Where a touch would reach the object at a path, in CSS pixels of the page; null when none can. For tests.
  Module.crankelsWhere = (path) => {
    const bytes = new TextEncoder().encode(path + '\0');
    const text = Module._malloc(bytes.length);
    const xy = Module._malloc(8);
    HEAPU8.set(bytes, text);
    const found = Module._crankels_where(text, xy) !== 0;
    const x = HEAPF32[xy >> 2];
    const y = HEAPF32[(xy >> 2) + 1];
    Module._free(text);
    Module._free(xy);
    if (!found) return null;
    const ratio = (typeof window === 'object' && window.devicePixelRatio) || 1;
    return [x / ratio, y / ratio];
  };
  // Where a touch would reach each child named NAME ("*": any) of the object at PARENT: a list of points in CSS
  // pixels, of those a touch can reach. For tests.
  Module.crankelsWhereEach = (parent, name) => {
    const most = 64;
    const parentBytes = new TextEncoder().encode(parent + '\0');
    const nameBytes = new TextEncoder().encode(name + '\0');
    const parentText = Module._malloc(parentBytes.length);
    const nameText = Module._malloc(nameBytes.length);
    const xy = Module._malloc(8 * most);
    HEAPU8.set(parentBytes, parentText);
    HEAPU8.set(nameBytes, nameText);
    const count = Module._crankels_where_each(parentText, nameText, xy, most);
    const ratio = (typeof window === 'object' && window.devicePixelRatio) || 1;
    const points = [];
    for (let i = 0; i < count; i++)
      points.push([HEAPF32[(xy >> 2) + 2 * i] / ratio, HEAPF32[(xy >> 2) + 2 * i + 1] / ratio]);
    Module._free(parentText);
    Module._free(nameText);
    Module._free(xy);
    return points;
  };
  // The text the object at a path shows, or null when it shows none. For tests.
  Module.crankelsText = (path) => {
    const bytes = new TextEncoder().encode(path + '\0');
    const text = Module._malloc(bytes.length);
    const size = 256;
    const out = Module._malloc(size);
    HEAPU8.set(bytes, text);
    const length = Module._crankels_text(text, out, size);
    const shown = length < 0 ? null : UTF8ToString(out);
    Module._free(text);
    Module._free(out);
    return shown;
  };
  Module.crankelsVideo = video;
  Module.crankelsAudio = audio;
  Module.crankelsPage = {
    pixelRatio: () => (typeof window === 'object' ? window.devicePixelRatio || 1 : 1),
    safeInset(side) {
      const probe = typeof document === 'object' && document.getElementById('safe-area');
      if (!probe) return 0;
      const style = getComputedStyle(probe);
      const value = [style.paddingLeft, style.paddingTop, style.paddingRight, style.paddingBottom][side];
      return Math.round(parseFloat(value) || 0);
    },
    language: () => (navigator.languages && navigator.languages[0]) || navigator.language || 'en',
    takeTyped() {
      if (!typed.length) return '';
      const all = typed.join('\n');
      typed = [];
      return all;
    },
    wantText(wanted) {
      const box = makeTextBox();
      if (!box) return;
      if (wanted) box.focus({ preventScroll: true });
      else box.blur();
    },
    open(url) {
      // With noopener the browser gives no handle back, so a blocked pop-up cannot be told from an opened one.
      window.open(url, '_blank', 'noopener');
      return true;
    },
    keepAwake,
    visible(visible) {
      audio.visible = visible;
      audio.update();
      if (visible && wantAwake) keepAwake(true);
      if (!visible) storage.flush();
    },
    quit() {
      storage.flush();
      if (page) page.ended();
    },
    ready() {
      makeTextBox();
      if (page) page.ready();
    },
    fail(reason) {
      if (page) page.fail(reason);
    },
  };
})();
