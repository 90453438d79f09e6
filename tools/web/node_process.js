// Linked into the programs that run under node: they see the real environment and process id
// (emscripten's own has a few made-up variables and the id 42 for every process, so test
// programs running side by side would pick the same folders and ignore their shard settings).
mergeInto(LibraryManager.library, {
  getpid: function () {
    return typeof process !== 'undefined' ? process.pid : 42;
  },
});
