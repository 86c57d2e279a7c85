// Starting the real program under WebKitWebDriver, with its own folders and a
// runtime configuration written for the test.
import { chmodSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { setTimeout as sleep } from 'node:timers/promises';

import { startDriver, startSession } from './webdriver.mjs';

export const repoRoot = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const binary = process.env.VOXWELL_BINARY || join(repoRoot, 'build/voxwell');
// A small generated speech model that hears any audio as one fixed sentence.
export const speechModel = process.env.VOXWELL_TEST_MODEL || join(dirname(binary), 'test-models/fixed_text.bin');

// What the program prints when it cannot show its window.
export const FAILED_TO_START = 'error while running Voxwell';

// `auth_api_url` is not a text, so the command must answer it as null.
const RUNTIME_CONFIG = { auth_api_url: 5, firebase: { apiKey: 'k' } };

// The system's default browser, as far as GIO can tell: a stand-in that notes
// every address it is asked to open in the file `opened`.
function installBrowserStandIn(folder) {
  const program = join(folder, 'browser');
  writeFileSync(program, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${join(folder, 'opened')}'\n`);
  chmodSync(program, 0o755);
  mkdirSync(join(folder, 'data/applications'), { recursive: true });
  writeFileSync(join(folder, 'data/applications/voxwell-test-browser.desktop'),
    `[Desktop Entry]\nType=Application\nName=Test browser\nExec=${program} %u\n` +
    'MimeType=x-scheme-handler/http;x-scheme-handler/https;\n');
  mkdirSync(join(folder, 'config'));
  writeFileSync(join(folder, 'config/mimeapps.list'), '[Default Applications]\n' +
    'x-scheme-handler/http=voxwell-test-browser.desktop\nx-scheme-handler/https=voxwell-test-browser.desktop\n');
}

// Fresh data, cache, log and settings folders, so no earlier run's local
// storage or the machine's own browser counts.
function appEnvironment(folder, runtimeConfig, model) {
  installBrowserStandIn(folder);
  const configPath = join(folder, 'runtime_config.json');
  writeFileSync(configPath, JSON.stringify(runtimeConfig));
  return {
    ...process.env,
    VOXWELL_ALLOW_AUTOMATION: '1',
    VOXWELL_MOCK_CAPTURE: '1',
    VOXWELL_RUNTIME_CONFIG: configPath,
    VOXWELL_WHISPER_MODEL: model,
    XDG_DATA_HOME: join(folder, 'data'),
    XDG_CACHE_HOME: join(folder, 'cache'),
    XDG_STATE_HOME: join(folder, 'state'),
    XDG_CONFIG_HOME: join(folder, 'config'),
    // The page's processes outlive the window by a moment; without a shader
    // cache they leave nothing behind to write into the removed folder.
    MESA_SHADER_CACHE_DISABLE: 'true',
  };
}

// Until the app's own start page has finished loading.
async function waitForStartPage(session) {
  for (;;) {
    const loaded = await session.run(
      "return location.protocol === 'voxwell:' && document.readyState === 'complete';");
    if (loaded) return;
    await sleep(20);
  }
}

// WebKitWebDriver waits for ever on a program that could not start; the
// program's own message ends the wait instead.
function failureToStart(errors) {
  const failed = new Promise((_, reject) => {
    let recent = '';
    errors.on('data', (chunk) => {
      recent = (recent + chunk).slice(-200);
      if (recent.includes(FAILED_TO_START)) reject(new Error(`the program did not start: ${FAILED_TO_START}`));
    });
  });
  failed.catch(() => {});  // only the race below cares
  return failed;
}

async function start(environment) {
  const driver = await startDriver(environment);
  try {
    const launchedAt = Date.now();
    const session = await Promise.race([startSession(driver, binary), failureToStart(driver.errors)]);
    await waitForStartPage(session);
    return { driver, session, launchedAt };
  } catch (error) {
    await driver.stop();
    throw error;
  }
}

// Launches the program with `runtimeConfig` as its runtime configuration and
// `model` as its speech model; `launchedAt` is the wall-clock time just before
// the driver was asked to start it.
export async function launchApp(runtimeConfig = RUNTIME_CONFIG, { model = speechModel } = {}) {
  const folder = mkdtempSync(join(tmpdir(), 'voxwell-desktop-'));
  const environment = appEnvironment(folder, runtimeConfig, model);
  let run = await start(environment).catch((error) => {
    rmSync(folder, { recursive: true, force: true });
    throw error;
  });
  const stop = async () => {
    await run.session.end().catch(() => {});
    await run.driver.stop();
  };
  return {
    get session() {
      return run.session;
    },
    get launchedAt() {
      return run.launchedAt;
    },
    // The addresses handed to the system's browser so far.
    openedInBrowser() {
      const file = join(folder, 'opened');
      return existsSync(file) ? readFileSync(file, 'utf8').split('\n').filter(Boolean) : [];
    },
    // Quits the program and starts it again with the same folders.
    async restart() {
      await stop();
      run = await start(environment);
    },
    async close() {
      await stop();
      rmSync(folder, { recursive: true, force: true, maxRetries: 5 });
    },
  };
}
