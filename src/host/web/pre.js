// The page's side of the web host (written for Emscripten's optimiser, which reads no destructuring): storage, the text box, sound, wake lock and the messages the page shows.
// The C++ host reaches these through Module.crankelsPage and Module.crankelsAudio.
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
    flush() {
      if (storage.failed) return;
      if (storage.busy) {
        storage.again = true;
        return;
      }
      storage.busy = true;
      FS.syncfs(false, (error) => {
        storage.busy = false;
        if (error) {
          storage.failed = true;
          console.warn('saves could not be written to the browser storage: ' + error);
          if (page) page.warn('Your progress could not be saved: the browser refused its storage.');
          return;
        }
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
          // A looped clip asked for before it was ready starts now.
          audio.voices.forEach((wanted, voice) => {
            if (wanted.slot === slot && !wanted.source && wanted.loop) audio.start(voice, wanted);
          });
        },
        () => console.warn('the sound ' + name + ' cannot be decoded by this browser'),
      );
    },
    start(voice, wanted) {
      const buffer = audio.buffers[wanted.slot];
      if (!buffer) return;
      const source = audio.context.createBufferSource();
      source.buffer = buffer;
      source.loop = wanted.loop;
      source.connect(wanted.gain);
      source.onended = () => {
        if (audio.voices.get(voice) === wanted) audio.voices.delete(voice);
      };
      source.start();
      wanted.source = source;
    },
    play(voice, slot, loop, gain) {
      const node = audio.context.createGain();
      node.gain.value = gain;
      node.connect(audio.context.destination);
      const wanted = { slot, loop, gain: node, source: null };
      audio.voices.set(voice, wanted);
      // A one-shot is heard only when the context runs now; a suspended one would play it late.
      if (loop || audio.context.state === 'running') audio.start(voice, wanted);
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
