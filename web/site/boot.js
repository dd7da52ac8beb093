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

  // The games service's server the site was built for (none: the game keeps its records alone).
  var service = document.querySelector('meta[name="zarvik-games-service"]');
  // The network is back: what waits to be sent to the games service goes at once.
  window.addEventListener('online', function () {
    if (window.Module && Module._zarvik_network_returned) Module._zarvik_network_returned();
  });

  window.Module = {
    canvas: canvas,
    zarvikGamesService: service ? service.content.trim() : '',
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

  // When the program began to load, for the load benchmark (bench/web/site_bench.py).
  function loadGame() {
    if (window.zarvikLoadStartAt !== undefined) return;  // once a page
    window.zarvikLoadStartAt = performance.now();
    var script = document.createElement('script');
    script.src = 'zarvik.js';
    script.onerror = function () { say('Zarvik could not be loaded.'); };
    document.body.appendChild(script);
  }

  function takeOver(worker) {
    say('Updating...');
    navigator.serviceWorker.addEventListener('controllerchange', function () { location.reload(); });
    worker.postMessage('take-over');
  }

  function start() {
    if (!('serviceWorker' in navigator)) return loadGame();
    var sw = navigator.serviceWorker;
    // The first visit: the worker keeps the site for next time while the game loads.
    if (!sw.controller) {
      loadGame();
      sw.register('sw.js').catch(function (e) { console.warn('zarvik: playing without offline play: ' + e); });
      return;
    }
    // This page came from the kept site. A newer version found on an earlier visit (and kept
    // whole) takes over before anything of this one loads; else the game starts at once,
    // offline too, and a newer version the server has is kept meanwhile for the next visit.
    // (The registration as it stands, asked for briefly: a worker still taking over may hold
    // the answer, and the game does not wait for it.)
    var answered = false;
    setTimeout(function () { if (!answered) loadGame(); }, 1000);
    sw.getRegistration().then(function (reg) {
      answered = true;
      if (reg && reg.waiting && window.zarvikLoadStartAt === undefined) return takeOver(reg.waiting);
      loadGame();
      if (reg) return reg.update().catch(function () {});  // offline: nothing newer to find
    }).catch(function (e) {
      console.warn('zarvik: ' + e);
      loadGame();
    });
  }
  start();
})();
