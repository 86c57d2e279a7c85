// Ahead of the identity-service kit: Android's web view does not keep its
// indexed database across restarts of the shell, so the kit is made to keep
// the sign-in in local storage there, which it does keep.
(function () {
  if (!/Android/i.test(navigator.userAgent || '')) return;
  try {
    Object.defineProperty(window, 'indexedDB', { configurable: true, get: function () { return undefined; } });
  } catch (error) {
    console.warn('[mobile] the indexed database could not be hidden', error);
  }
})();
