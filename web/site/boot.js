// Starts the game in the page: the service worker first (so that a new version of the site
// replaces the old one before any of its files load), then the program, zarvik.js.
(function () {
  'use strict';
  var status = document.getElementById('status');
  var canvas = document.getElementById('canvas');
  function say(text) {
    status.textContent = text;
    status.style.display = text ? '' : 'none';
  }

  // No gesture does what a browser would otherwise do with it: scroll, zoom, select, a menu.
  ['contextmenu', 'selectstart', 'dragstart', 'gesturestart', 'gesturechange', 'gestureend', 'dblclick']
    .forEach(function (type) {
      document.addEventListener(type, function (e) { e.preventDefault(); }, { passive: false });
    });
  document.addEventListener('touchmove', function (e) { e.preventDefault(); }, { passive: false });

  // Browsers start sound only after a gesture: the first touch, click or key starts it. The
  // listener only looks, so the touch still reaches the game.
  var soundWanted = false;
  function audioContext() {
    return window.Module && Module.SDL2 && Module.SDL2.audioContext;
  }
  function startSound() {
    soundWanted = true;
    var ctx = audioContext();
    if (ctx && ctx.state === 'suspended' && !document.hidden) ctx.resume();
  }
  ['touchstart', 'touchend', 'pointerup', 'mousedown', 'keydown'].forEach(function (type) {
    document.addEventListener(type, startSound, { capture: true, passive: true });
  });
  // A hidden tab costs nothing: no frames (the browser stops them), no sound, and the data
  // directory handed to the storage at once.
  document.addEventListener('visibilitychange', function () {
    var ctx = audioContext();
    if (document.hidden) {
      if (ctx && ctx.state === 'running') ctx.suspend();
      if (window.Module && Module.zarvikStorage) Module.zarvikStorage.tick();
    } else if (ctx && soundWanted && ctx.state === 'suspended') {
      ctx.resume();
    }
  });
  window.addEventListener('pagehide', function () {
    if (window.Module && Module.zarvikStorage) Module.zarvikStorage.tick();
  });

  window.Module = {
    canvas: canvas,
    print: function (text) { console.log(text); },
    // The game's own notes (no sound device, a damaged file kept aside...) are not page errors.
    printErr: function (text) { console.warn(text); },
    setStatus: function (text) { if (text) say(text.replace(/\(.*\)/, '').trim()); },
    zarvikFirstFrame: function () {
      window.zarvikFirstFrameAt = performance.now();
      say('');
    },
    zarvikFailed: function (why) {
      console.error('zarvik: ' + why);
      say('Zarvik cannot start: ' + why);
    },
    onAbort: function (what) { say('Zarvik stopped: ' + what); },
  };

  function loadGame() {
    var script = document.createElement('script');
    script.src = 'zarvik.js';
    script.onerror = function () { say('Zarvik could not be loaded.'); };
    document.body.appendChild(script);
  }
  function within(ms, promise) {
    return Promise.race([promise, new Promise(function (resolve) { setTimeout(resolve, ms); })]);
  }
  function installed(worker) {
    return new Promise(function (resolve) {
      var check = function () {
        if (worker.state === 'installed' || worker.state === 'activated') resolve(true);
        if (worker.state === 'redundant') resolve(false);
      };
      worker.addEventListener('statechange', check);
      check();
    });
  }

  function start() {
    if (!('serviceWorker' in navigator)) return loadGame();
    navigator.serviceWorker.register('sw.js').then(function (reg) {
      // The first visit: the worker keeps the site for next time while the game loads.
      if (!navigator.serviceWorker.controller) return loadGame();
      // This page came from the kept site: a newer one, if the server has it, takes over first.
      return within(3000, reg.update().catch(function () {})).then(function () {
        var next = reg.installing || reg.waiting;
        if (!next) return loadGame();
        say('Updating...');
        return within(20000, installed(next)).then(function (ok) {
          if (!ok) return loadGame();
          navigator.serviceWorker.addEventListener('controllerchange', function () { location.reload(); });
          next.postMessage('take-over');
        });
      });
    }).catch(function (e) {
      console.warn('zarvik: playing without offline play: ' + e);
      loadGame();
    });
  }
  start();
})();
