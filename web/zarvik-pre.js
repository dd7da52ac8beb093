// Linked into zarvik.js ahead of the program: the data directory in IndexedDB, and files handed
// to and taken from the player. The C++ half is src/frontend/web/.

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  // One game on the site's storage at a time: every tab of the site shares it. The lock is held
  // for the page's life (the browser lets it go with the page); a second tab finds it taken.
  if (typeof navigator !== 'undefined' && navigator.locks) {
    addRunDependency('zarvik-lock');
    navigator.locks.request('zarvik-data-directory', { ifAvailable: true }, function (lock) {
      Module.zarvikStorage.lockTaken = !lock;
      removeRunDependency('zarvik-lock');
      return lock ? new Promise(function () {}) : null;
    });
  }
  Module.zarvikStorage.mendReconcile();
  // The data directory is read back from the browser's storage before the game starts.
  var dir = '/data';
  FS.mkdir(dir);
  var persistent = typeof indexedDB !== 'undefined';
  if (persistent) {
    try {
      FS.mount(IDBFS, {}, dir);
    } catch (e) {
      persistent = false;
      console.warn('zarvik: no lasting storage here, playing without it: ' + e);
    }
  }
  Module.zarvikStorage.persistent = persistent;
  if (!persistent) {
    Module.zarvikStorage.problem = 1;
    return;
  }
  addRunDependency('zarvik-storage');
  FS.syncfs(true, function (err) {
    if (err) {
      // The game starts all the same, from what could be read (or a new game), and nothing is
      // written back: a sync makes the storage what memory holds, so it would delete whatever
      // was not read. What the storage keeps stays there for the next visit.
      console.warn('zarvik: the saved data could not be read back, playing without storing: ' + err);
      Module.zarvikStorage.persistent = false;
      Module.zarvikStorage.problem = 2;
    }
    Module.zarvikStorage.synced = Module.zarvikStorage.signature();
    removeRunDependency('zarvik-storage');
  });
});

// One sync at a time from memory to IndexedDB (a whole transaction: every file written before it
// began lands together), whenever the directory changed or a claim waits for one.
Module.zarvikStorage = {
  dir: '/data',
  persistent: false,
  lockTaken: false, // another tab plays on this storage
  problem: 0,       // nothing is stored: 1 no lasting storage here, 2 it could not be read back
  started: 0,   // syncs begun
  done: 0,      // the number of the last sync that finished well
  running: false,
  wanted: false,
  retryAt: 0,
  synced: '',   // the directory as the last sync began
  // Names, sizes and change times of everything in the directory: what IDBFS itself compares.
  signature: function () {
    var parts = [];
    var walk = function (path) {
      var node;
      try { node = FS.lookupPath(path).node; } catch (e) { return; }
      parts.push(path + ':' + node.timestamp + ':' + (node.usedBytes || 0));
      if (FS.isDir(node.mode)) {
        FS.readdir(path).forEach(function (name) {
          if (name !== '.' && name !== '..') walk(path + '/' + name);
        });
      }
    };
    walk(this.dir);
    return parts.join('|');
  },
  // The number of the next sync to begin: one running now began before the caller's writes.
  nextSync: function () {
    this.wanted = true;
    return this.started + 1;
  },
  tick: function () {
    if (this.running || !this.persistent) return this.done;
    if (Date.now() < this.retryAt) return this.done;
    var now = this.signature();
    if (!this.wanted && now === this.synced) return this.done;
    var self = this;
    var number = ++this.started;
    this.running = true;
    this.wanted = false;
    var finished = false;
    var finish = function (err) {
      if (finished) return;
      finished = true;
      clearTimeout(watchdog);
      self.running = false;
      if (err) {
        // A failure, told to the game (once a run, as a failed write on a disk is), and tried again
        // a little later: room may come free. What waits for the storage keeps waiting.
        console.warn('zarvik: the storage did not take the data directory: ' + err);
        self.failures.push(self.reason(err));
        self.wanted = true;
        self.retryAt = Date.now() + 3000;
        return;
      }
      self.synced = now;
      self.done = number;
      self.keep();
    };
    // A sync that never ends is a failed one: the page would otherwise wait for it for ever and
    // never store again.
    var watchdog = setTimeout(function () { finish(new Error('the storage did not answer')); }, 20000);
    FS.syncfs(false, finish);
    return this.done;
  },
  failures: [],  // why syncs failed, not yet told to the game
  // The player's words for a storage's error: a full one is the usual.
  reason: function (err) {
    var name = err && (err.name || (err.target && err.target.error && err.target.error.name));
    if (name === 'QuotaExceededError') return "the browser's storage for the site is full";
    return String((err && err.message) || err || 'unknown error');
  },
  // Emscripten's IndexedDB file system hears a write transaction's error and completion but not
  // its abort, which is how a full storage ends one (and its error handler passes no error on):
  // such a sync never called back, and the page never stored again. The same reconcile, with the
  // abort and the error both ending the sync as a failure.
  mendReconcile: function () {
    if (typeof IDBFS === 'undefined' || IDBFS.zarvikMended) return;
    IDBFS.zarvikMended = true;
    IDBFS.reconcile = function (src, dst, callback) {
      var create = [], remove = [];
      Object.keys(src.entries).forEach(function (key) {
        var e = src.entries[key], e2 = dst.entries[key];
        if (!e2 || e['timestamp'].getTime() != e2['timestamp'].getTime()) create.push(key);
      });
      Object.keys(dst.entries).forEach(function (key) {
        if (!src.entries[key]) remove.push(key);
      });
      if (!create.length && !remove.length) return callback(null);
      var ended = false;
      var end = function (err) {
        if (ended) return;
        ended = true;
        callback(err);
      };
      var transaction;
      try {
        var db = src.type === 'remote' ? src.db : dst.db;
        transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
      } catch (e) {
        return end(e);
      }
      var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
      var failed = function (err) { if (err) end(err); };
      transaction.onerror = function (e) {
        end(transaction.error || (e.target && e.target.error) || new Error('the storage refused a write'));
        e.preventDefault();
      };
      transaction.onabort = function () {
        end(transaction.error || new Error('the storage gave the write up'));
      };
      transaction.oncomplete = function () { end(null); };
      // Directories before the files in them; files removed before their directories.
      create.sort().forEach(function (path) {
        if (dst.type === 'local') {
          IDBFS.loadRemoteEntry(store, path, function (err, entry) {
            if (err) return failed(err);
            IDBFS.storeLocalEntry(path, entry, failed);
          });
        } else {
          IDBFS.loadLocalEntry(path, function (err, entry) {
            if (err) return failed(err);
            IDBFS.storeRemoteEntry(store, path, entry, failed);
          });
        }
      });
      remove.sort().reverse().forEach(function (path) {
        if (dst.type === 'local') IDBFS.removeLocalEntry(path, failed);
        else IDBFS.removeRemoteEntry(store, path, failed);
      });
    };
  },
  // Once the storage holds the game, the browser is asked to keep it: storage left "best effort"
  // may be cleared to free space, and the saved run with it. Asked once a page; `kept` is the
  // browser's answer (a browser may say no, or decide by how the site is used).
  keepAsked: false,
  kept: undefined,
  keep: function () {
    if (this.keepAsked) return;
    this.keepAsked = true;
    var storage = navigator.storage;
    if (!storage || !storage.persist || !storage.persisted) return;
    var self = this;
    storage.persisted().then(function (already) {
      return already || storage.persist();
    }).then(function (granted) {
      self.kept = !!granted;
      if (!granted) console.info('zarvik: the browser keeps the saved game only while it has room to');
    }, function () { self.kept = false; });
  },
};

Module.zarvikFiles = {
  // A download of `bytes` named `name`.
  offer: function (name, bytes) {
    var url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    var a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 10000);
  },
  // The file picker; the chosen file's bytes go to the game for its next frame.
  pick: function () {
    var input = document.getElementById('zarvik-import');
    if (!input) {
      input = document.createElement('input');
      input.type = 'file';
      input.id = 'zarvik-import';
      input.accept = '.zvk,application/octet-stream';
      input.style.display = 'none';
      input.addEventListener('change', function () {
        var file = input.files && input.files[0];
        input.value = '';
        if (!file) return;
        // Far larger than any saved game: refused by the game's reader, not read whole here.
        var limit = 1 << 20;
        file.slice(0, limit + 1).arrayBuffer().then(function (buffer) {
          var bytes = new Uint8Array(buffer);
          var ptr = _malloc(Math.max(1, bytes.length));
          HEAPU8.set(bytes, ptr);
          _zarvik_file_picked(ptr, bytes.length);
          _free(ptr);
        }, function (e) {
          console.warn('zarvik: the file could not be read: ' + e);
        });
      });
      document.body.appendChild(input);
    }
    input.click();
  },
};
