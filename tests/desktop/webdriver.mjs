// A minimal WebDriver client for Debian's WebKitWebDriver, which starts the real
// program and drives its window. No npm packages: the protocol is plain JSON
// over HTTP.
import { spawn } from 'node:child_process';
import { createServer } from 'node:net';
import { setTimeout as sleep } from 'node:timers/promises';

const DRIVER = process.env.WEBKIT_WEBDRIVER || 'WebKitWebDriver';

function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

async function request(base, method, path, body) {
  const response = await fetch(base + path, {
    method,
    headers: { 'Content-Type': 'application/json; charset=utf-8' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const reply = await response.json();
  if (!response.ok) {
    const { error, message } = reply.value || {};
    throw new Error(`WebDriver ${method} ${path}: ${error}: ${message}`);
  }
  return reply.value;
}

// Waits until the driver answers; its own start-up is quick, so a driver that
// never answers has failed to start (its output is shown).
async function waitUntilReady(base, driver) {
  for (;;) {
    if (driver.exitCode !== null) throw new Error(`${DRIVER} exited with ${driver.exitCode}`);
    try {
      const status = await request(base, 'GET', '/status');
      if (status.ready) return;
    } catch {
      // not listening yet
    }
    await sleep(50);
  }
}

export async function startDriver(environment) {
  const port = await freePort();
  const driver = spawn(DRIVER, [`--port=${port}`, '--host=127.0.0.1'], {
    env: environment,
    stdio: ['ignore', 'inherit', 'pipe'],
  });
  driver.stderr.pipe(process.stderr);
  const base = `http://127.0.0.1:${port}`;
  await waitUntilReady(base, driver);
  return {
    // The standard error of the driver and of the program it starts.
    errors: driver.stderr,
    request: (method, path, body) => request(base, method, path, body),
    async stop() {
      if (driver.exitCode !== null) return;
      const exited = new Promise((resolve) => driver.once('exit', resolve));
      driver.kill('SIGTERM');
      await exited;
    },
  };
}

// One session: WebKitWebDriver launches `binary --automation` (the flag is its
// own, always added) and drives the program's main window.
export async function startSession(driver, binary) {
  const created = await driver.request('POST', '/session', {
    capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary, args: [] } } },
  });
  const path = `/session/${created.sessionId}`;
  return {
    // Runs `body` (a function body) in the page; `return` gives the result.
    run: (body, args = []) => driver.request('POST', `${path}/execute/sync`, { script: body, args }),
    // Evaluates `expression` in the page and waits for its promise: gives
    // { resolved: true, value } or { resolved: false, isError, message }.
    settle: (expression) =>
      driver.request('POST', `${path}/execute/async`, {
        script: `const done = arguments[arguments.length - 1];
                 Promise.resolve().then(() => ${expression}).then(
                   (value) => done({ resolved: true, value }),
                   (error) => done({ resolved: false, isError: error instanceof Error, message: String(error && error.message) }));`,
        args: [],
      }),
    find: async (selector) =>
      Object.values(await driver.request('POST', `${path}/element`, { using: 'css selector', value: selector }))[0],
    click: (element) => driver.request('POST', `${path}/element/${element}/click`, {}),
    // Types `text` into the element key by key, as the learner would.
    type: (element, text) => driver.request('POST', `${path}/element/${element}/value`, { text }),
    screenshot: async () => Buffer.from(await driver.request('GET', `${path}/screenshot`), 'base64'),
    end: () => driver.request('DELETE', path),
  };
}
