// The browser side of the platform layer, linked into the game with
// --js-library. The C++ side declares these in engine/platform/Web.h.
mergeInto(LibraryManager.library, {
  // The data folder lives on IndexedDB. A sync puts the files changed since
  // the last one in one transaction, made and committed at once: a page
  // being closed runs no more callbacks, and IDBFS's own syncfs reads the
  // whole database before it writes, so it never got to write then.
  // What the database holds is known from the load (web/shell.html) and
  // from every write since; a file written in the same millisecond as the
  // last sync counts as changed. Without that knowledge (no load, a failed
  // write) syncfs compares with the database itself, coalesced: one asked
  // for while one runs runs again after it.
  pr_web_sync_data: function () {
    var s = Module.prSync || (Module.prSync = { running: false, again: false, done: 0, failed: '' });
    var known = Module.prDataKnown, db = IDBFS.dbs['/data'];
    var failed = function (what) {
      s.failed = String(what && (what.message || what.name || what.code || what.errno) || what);
      console.warn('[warning] the save could not be written to the browser storage: ' + s.failed);
    };
    if (known && db && !s.running) {
      var at = Date.now(), local = prDataFiles();
      if (!local) return;
      try {
        var tx = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
        var store = tx.objectStore(IDBFS.DB_STORE_NAME);
        Object.keys(local).sort().forEach(function (p) {
          if (known.files[p] === local[p] && local[p] < known.at) return;
          IDBFS.loadLocalEntry(p, function (err, entry) {
            if (err) throw err;
            store.put(entry, p);
          });
        });
        Object.keys(known.files).sort().reverse().forEach(function (p) { if (!(p in local)) store['delete'](p); });
        Module.prDataKnown = { files: local, at: at };
        tx.oncomplete = function () { s.failed = ''; s.done++; };
        tx.onabort = function () {
          Module.prDataKnown = null;  // the next save compares with the database
          failed(tx.error || 'aborted');
        };
        if (tx.commit) tx.commit();
      } catch (e) {
        Module.prDataKnown = null;
        failed(e);
        if (tx) try { tx.abort(); } catch (e2) { /* done already */ }
      }
      return;
    }
    if (s.running) { s.again = true; return; }
    s.running = true;
    var since = Date.now(), files = prDataFiles();  // what syncfs sees now
    FS.syncfs(false, function (err) {
      s.running = false;
      if (err) {
        failed(err);
      } else {
        s.failed = '';
        s.done++;
        if (files) Module.prDataKnown = { files: files, at: since };
      }
      if (s.again) { s.again = false; _pr_web_sync_data(); }
    });
  },
  pr_web_sync_data__deps: ['$FS', '$IDBFS', '$prDataFiles'],

  // The data folder's files and their times (path -> ms); null when it is not mounted.
  $prDataFiles: function () {
    var out = null;
    try {
      IDBFS.getLocalSet(FS.lookupPath('/data').node.mount, function (err, set) {
        if (err) return;
        out = {};
        Object.keys(set.entries).forEach(function (p) { out[p] = set.entries[p].timestamp.getTime(); });
      });
    } catch (e) { /* not mounted */ }
    return out;
  },
  $prDataFiles__deps: ['$FS', '$IDBFS'],

  pr_web_page_width: function () { return window.innerWidth | 0; },
  // What SDL's browser code calls (Emscripten's own SDL port adds the same).
  pr_web_page_width__deps: ['$autoResumeAudioContext', '$dynCall'],
  pr_web_page_height: function () { return window.innerHeight | 0; },

  // A finger is the main pointer: a phone's or tablet's browser.
  pr_web_touch_first: function () {
    return window.matchMedia && window.matchMedia('(pointer: coarse)').matches ? 1 : 0;
  },

  pr_web_reduced_motion: function () {
    if (!window.matchMedia) return -1;
    if (window.matchMedia('(prefers-reduced-motion: reduce)').matches) return 1;
    return window.matchMedia('(prefers-reduced-motion: no-preference)').matches ? 0 : -1;
  },

  pr_web_open_url: function (url) {
    var w = window.open(UTF8ToString(url), '_blank', 'noopener');
    return w === null ? 0 : 1;
  },

  // A file the game wrote (Keep's files) is offered as a download.
  pr_web_offer_download: function (path) {
    var p = UTF8ToString(path);
    try {
      var bytes = FS.readFile(p);
      var name = p.substring(p.lastIndexOf('/') + 1);
      var type = /\.png$/i.test(name) ? 'image/png' : /\.gif$/i.test(name) ? 'image/gif' :
                 /\.pdf$/i.test(name) ? 'application/pdf' : 'application/octet-stream';
      var url = URL.createObjectURL(new Blob([bytes], { type: type }));
      var a = document.createElement('a');
      a.href = url;
      a.download = name;
      document.body.appendChild(a);
      a.click();
      a.remove();
      setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
      Module.prDownloads = (Module.prDownloads || []).concat([name]);
      return 1;
    } catch (e) {
      console.warn('[warning] cannot offer ' + p + ' as a download: ' + e);
      return 0;
    }
  },
  pr_web_offer_download__deps: ['$FS'],

  // The browser's file chooser stands in for the gallery; the picked file is
  // copied into the file system and its path handed to the game.
  pr_web_choose_file: function (accept) {
    var input = document.getElementById('pr-file');
    if (!input) return 0;
    input.accept = UTF8ToString(accept).trim().split(/\s+/).join(',');
    input.value = '';
    input.click();
    return 1;
  },

  // --- HttpClient over fetch. Transfers live here by id; the C++ side
  // polls them once a frame.
  pr_fetch_start: function (urlPtr, headersPtr, connectMs, totalMs, maxBytes) {
    var F = Module.prFetch || (Module.prFetch = { next: 1, all: {} });
    var id = F.next++;
    var t = { state: 0, status: 0, error: '', body: null, ctl: new AbortController(), why: '' };
    F.all[id] = t;
    var url = UTF8ToString(urlPtr);
    var lines = UTF8ToString(headersPtr);
    var headers = new Headers();
    var hasHeaders = false;
    lines.split('\n').forEach(function (l) {
      if (!l) return;
      var i = l.indexOf(':');
      headers.append(l.substring(0, i), l.substring(i + 1));
      hasHeaders = true;
    });
    var finish = function (error) {
      if (t.state) return;
      t.state = 1;
      t.error = error;
      clearTimeout(t.connectTimer);
      clearTimeout(t.totalTimer);
    };
    var abortWith = function (why) { t.why = why; t.ctl.abort(); };
    t.totalTimer = setTimeout(function () { abortWith('timed out'); }, totalMs);
    t.connectTimer = setTimeout(function () { abortWith('timed out while connecting'); }, connectMs);
    var read = function (response) {
      clearTimeout(t.connectTimer);
      t.status = response.status;
      var length = Number(response.headers.get('Content-Length') || 0);
      if (length > maxBytes) { abortWith(''); finish('response larger than ' + maxBytes + ' bytes'); return; }
      var chunks = [], size = 0;
      var reader = response.body ? response.body.getReader() : null;
      if (!reader) { t.body = new Uint8Array(0); finish(''); return; }
      var pump = function () {
        return reader.read().then(function (r) {
          if (r.done) {
            var body = new Uint8Array(size), at = 0;
            chunks.forEach(function (c) { body.set(c, at); at += c.length; });
            t.body = body;
            finish('');
            return;
          }
          size += r.value.length;
          if (size > maxBytes) { abortWith(''); finish('response larger than ' + maxBytes + ' bytes'); return; }
          chunks.push(r.value);
          return pump();
        });
      };
      return pump();
    };
    var failed = function (e) { finish(t.why || ('network error: ' + (e && e.message ? e.message : e))); };
    // Headers never follow a redirect: the browser would send them on to
    // whatever origin it leads to. Such a request is answered by the
    // redirect, then asked again at the same address without its headers.
    fetch(url, { headers: headers, redirect: hasHeaders ? 'manual' : 'follow', signal: t.ctl.signal,
                 credentials: 'omit', cache: 'no-store' })
      .then(function (response) {
        if (response.type === 'opaqueredirect') {
          console.info('[info] HTTP GET redirected; asked again without its request headers');
          return fetch(url, { redirect: 'follow', signal: t.ctl.signal, credentials: 'omit', cache: 'no-store' }).then(read);
        }
        return read(response);
      })
      .catch(failed);
    return id;
  },

  pr_fetch_done: function (id) { var t = Module.prFetch.all[id]; return t && t.state ? 1 : 0; },
  pr_fetch_status: function (id) { return Module.prFetch.all[id].status; },
  pr_fetch_body_size: function (id) { var b = Module.prFetch.all[id].body; return b ? b.length : 0; },
  pr_fetch_body_copy: function (id, ptr) { var b = Module.prFetch.all[id].body; if (b) HEAPU8.set(b, ptr); },
  // The error as a malloc'd string (the caller frees it), or 0 when none.
  pr_fetch_error: function (id) {
    var e = Module.prFetch.all[id].error;
    if (!e) return 0;
    var n = lengthBytesUTF8(e) + 1, p = _malloc(n);
    stringToUTF8(e, p, n);
    return p;
  },
  pr_fetch_drop: function (id) {
    var F = Module.prFetch;
    var t = F && F.all[id];
    if (!t) return;
    if (!t.state) { t.why = 'cancelled'; t.ctl.abort(); }
    clearTimeout(t.connectTimer);
    clearTimeout(t.totalTimer);
    delete F.all[id];
  },
});
