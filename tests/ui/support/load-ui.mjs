// Loads real UI scripts from web/ into one jsdom window, in the order given,
// sharing one global scope as they do in the document. Tests then call the
// scripts' functions through the returned window.

import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { JSDOM } from 'jsdom';

const repoRoot = join(dirname(fileURLToPath(import.meta.url)), '..', '..', '..');
export const webRoot = join(repoRoot, 'web');

// Files the build copies into the UI from installed front-end packages, under
// the same paths the page uses ("vendor/purify.min.js").
const packagesRoot = join(repoRoot, 'web-packages');
const mounts = JSON.parse(readFileSync(join(packagesRoot, 'mounts.json'), 'utf8'));

function uiFile(path) {
  return path in mounts ? join(packagesRoot, mounts[path]) : join(webRoot, path);
}

// Every script the page loads, in its order (paths under web/).
export const PAGE_SCRIPTS = [...readFileSync(join(webRoot, 'index.html'), 'utf8')
  .matchAll(/<script src="([^"]+)"><\/script>/g)].map((match) => match[1]);

// The module registry and every module registration, in page order: what a
// test loads after shell.js so that the feature tables, views and back
// targets are those of the real page.
export const MODULE_SCRIPTS = PAGE_SCRIPTS.filter((path) => path === 'app/module-registry.js'
  || path.startsWith('app/interview-') || path.startsWith('app/practice/') || path.startsWith('features/'));

// `scripts` with the module scripts inserted right after shell.js, where the
// page has them.
export function withModules(scripts) {
  const at = scripts.indexOf('app/shell.js') + 1;
  return [...scripts.slice(0, at), ...MODULE_SCRIPTS.filter((path) => !scripts.includes(path)), ...scripts.slice(at)];
}

// The sign-in scripts, in page order.
export const SIGN_IN_SCRIPTS = PAGE_SCRIPTS.filter((path) => path.startsWith('app/sign-in'));

// The account chain, in page order: what the sign-in, sync and gateway tests load.
export const ACCOUNT_SCRIPTS = withModules(['app/runtime-config.js', 'app/progress.js', 'app/shell.js',
  'app/account-gateway.js', ...SIGN_IN_SCRIPTS, 'app/progress-sync.js']);

// `scripts` are paths under web/ ("app/progress.js"); `html` is the document
// body to start from; `url` sets location (and so the query the scripts read);
// `beforeScripts(window)` may install stand-ins (a host bridge, storage) first.
export function loadUi({ scripts, html = '<!doctype html><html><head></head><body></body></html>',
  url = 'http://localhost/index.html', beforeScripts } = {}) {
  const dom = new JSDOM(html, { url, runScripts: 'outside-only', pretendToBeVisual: true });
  const { window } = dom;
  if (beforeScripts) beforeScripts(window);
  for (const script of scripts) {
    window.eval(readFileSync(uiFile(script), 'utf8') + `\n//# sourceURL=${script}`);
  }
  return window;
}
