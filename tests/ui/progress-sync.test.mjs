import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { loadUi, ACCOUNT_SCRIPTS } from './support/load-ui.mjs';
import { installManualClock } from './support/media-fakes.mjs';

// Lets every pending promise of the page settle (a push's fetch and its answer).
async function settle() {
  for (let i = 0; i < 20; i += 1) await new Promise((resolve) => setImmediate(resolve));
}

const withAttempts = (at, score = 70) => ({
  updated_at: at,
  features: { reading: { attempts: 1, total_score: score, best_score: score, last_score: score, history: [{ score, at }] } },
  timeline: {},
});

// A gateway whose answers can be held back, to keep a push running.
function gateway(answer = () => ({ success: true })) {
  let release = null;
  const server = {
    calls: [],
    hold: false,
    releaseHeld: () => release && release(),
    fetch: async (url, init) => {
      const body = JSON.parse(init.body);
      server.calls.push(body);
      if (server.hold) await new Promise((resolve) => { release = resolve; });
      return { ok: true, status: 200, text: async () => JSON.stringify(answer(body)) };
    },
  };
  return server;
}

function load(server, learner = { email: 'asha@school.org' }) {
  const window = loadUi({
    scripts: ACCOUNT_SCRIPTS,
    url: 'http://localhost/index.html?edition=school',
    beforeScripts: (w) => { w.fetch = server.fetch; },
  });
  window.mergeRuntimeConfig({ auth_api_url: 'https://gw.example/api' });
  window.state.authReady = true;
  window.state.user = learner;
  return window;
}

describe('reading the server\'s progress from a gateway answer', () => {
  const progress = withAttempts('2026-01-02T00:00:00.000Z');
  const empty = { updated_at: '', features: {}, timeline: {} };

  test('takes the first candidate with progress, else the first record, else nothing', () => {
    const window = load(gateway());
    const cases = [
      [{ progress, user: { progress_data: empty } }, progress],
      [{ progress: empty, user: { progress_snapshot: JSON.stringify(progress) } }, progress],
      [{ user: { dashboard_progress: { summary: { total_sessions: 3 } } } }, { summary: { total_sessions: 3 } }],
      [{ user: { progressData: empty, progress: '{bad json' } }, empty],
      [{ progress: 'not json', user: {} }, undefined],
      [{ success: true }, undefined],
      [null, undefined],
    ];
    for (const [answer, expected] of cases) {
      assert.deepEqual(JSON.parse(JSON.stringify(window.extractProgressFromAuthPayload(answer) ?? null)), expected ?? null,
        JSON.stringify(answer));
    }
  });

  test('hasProgressSignal needs features, days, or a summary with attempts', () => {
    const window = load(gateway());
    const cases = [
      [{ features: { jam: {} } }, true],
      [{ timeline: { '2026-01-01': {} } }, true],
      [{ summary: { attempts: 2 } }, true],
      [{ summary: { total_attempts: 0 } }, false],
      [{ features: {}, timeline: {} }, false],
      ['text', false],
    ];
    for (const [value, expected] of cases) assert.equal(window.hasProgressSignal(value), expected, JSON.stringify(value));
  });
});

describe('applying and pushing progress', () => {
  test('the server copy is merged in, and a newer device copy is pushed about 900 ms later as local_newer', async () => {
    const server = gateway();
    const window = load(server);
    const clock = installManualClock(window);
    window.saveUserProgress(withAttempts('2026-03-01T10:00:00.000Z', 90), { syncToServer: false });
    const serverCopy = {
      updated_at: '2026-02-01T10:00:00.000Z',
      features: { jam: { attempts: 2, total_score: 100, best_score: 60, last_score: 40, history: [{ score: 40, at: '2026-02-01T10:00:00.000Z' }] } },
    };
    const merged = window.applyServerProgressSnapshot(serverCopy, true);
    assert.deepEqual(Object.keys(merged.features).sort(), ['jam', 'reading']);
    assert.equal(window.loadUserProgress().features.jam.attempts, 2);
    assert.equal(server.calls.length, 0, 'nothing is sent at once');
    await clock.advance(899);
    assert.equal(server.calls.length, 0, 'nor before 900 ms');
    await clock.advance(1);
    assert.equal(server.calls.length, 1);
    assert.equal(server.calls[0].action, 'save_progress');
    assert.equal(server.calls[0].email, 'asha@school.org');
    assert.equal(server.calls[0].source, 'local_newer');
    assert.deepEqual(Object.keys(server.calls[0].progress.features).sort(), ['jam', 'reading']);
  });

  test('an older device copy is not pushed', async () => {
    const server = gateway();
    const window = load(server);
    const clock = installManualClock(window);
    window.saveUserProgress(withAttempts('2026-01-01T00:00:00.000Z'), { syncToServer: false });
    window.applyServerProgressSnapshot(withAttempts('2026-02-01T00:00:00.000Z'), true);
    await clock.advance(60_000);
    assert.equal(server.calls.length, 0);
  });

  test('one push at a time: a push asked for while one runs is dropped', async () => {
    const server = gateway(() => ({ success: true, progress: withAttempts('2026-04-01T00:00:00.000Z', 55) }));
    const window = load(server, { login_uid: 'AB12CD', email: '' });
    window.state.authMode = 'uid';
    server.hold = true;
    const first = window.syncProgressToServer(withAttempts('2026-03-01T00:00:00.000Z'), 'dashboard_refresh');
    await settle();
    assert.equal(server.calls.length, 1, 'the first push is under way');
    assert.equal(await window.syncProgressToServer(withAttempts('2026-03-02T00:00:00.000Z'), 'auto'), false);
    server.hold = false;
    server.releaseHeld();
    assert.equal(await first, true);
    assert.equal(server.calls.length, 1);
    assert.deepEqual([server.calls[0].action, server.calls[0].uid, server.calls[0].source], ['save_progress_by_uid', 'AB12CD', 'dashboard_refresh']);
    assert.equal(window.state.isProgressSyncing, false);
    assert.equal(window.loadUserProgress().features.reading.history.length, 1, 'the answer\'s progress was merged in');
    assert.equal(await window.syncProgressToServer(withAttempts('2026-03-02T00:00:00.000Z'), 'auto'), true, 'free again afterwards');
  });

  test('a failed push keeps the device copy and reports false', async () => {
    const window = load({ fetch: async () => { throw new TypeError('offline'); } });
    window.saveUserProgress(withAttempts('2026-03-01T00:00:00.000Z'), { syncToServer: false });
    const before = window.localStorage.getItem('voxwell_progress_asha@school.org');
    assert.equal(await window.syncProgressToServer(window.loadUserProgress(), 'auto'), false);
    assert.equal(window.localStorage.getItem('voxwell_progress_asha@school.org'), before);
    assert.equal(window.state.isProgressSyncing, false);
  });

  test('the page turning hidden pushes the stored snapshot only when it holds progress', async () => {
    const server = gateway();
    const window = load(server);
    window.bindProgressSyncCadence();
    Object.defineProperty(window.document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    window.document.dispatchEvent(new window.Event('visibilitychange'));
    await settle();
    assert.equal(server.calls.length, 0);
    window.saveUserProgress(withAttempts('2026-03-01T00:00:00.000Z'), { syncToServer: false });
    window.document.dispatchEvent(new window.Event('visibilitychange'));
    await settle();
    assert.deepEqual(server.calls.map((call) => call.source), ['app_background']);
  });
});

describe('the push as the page closes', () => {
  // Every request as sent: the options given to fetch, and the parsed body.
  function closingGateway() {
    const sent = [];
    return { sent, fetch: async (url, init) => { sent.push({ init, body: JSON.parse(init.body) }); return { ok: true, status: 200, text: async () => '{"success":true}' }; } };
  }

  function closeWith(window) {
    window.bindProgressSyncCadence();
    window.dispatchEvent(new window.Event('pagehide'));
  }

  test('an institute learner\'s progress leaves with keepalive, its JSON type and the session token', () => {
    const server = closingGateway();
    const window = load(server, { login_uid: 'AB12CD', email: '' });
    window.state.authMode = 'uid';
    window.setInstituteSessionToken('sess-1');
    window.saveUserProgress(withAttempts('2026-03-01T00:00:00.000Z'), { syncToServer: false });
    closeWith(window);
    assert.equal(server.sent.length, 1);
    const [{ init, body }] = server.sent;
    assert.equal(init.keepalive, true);
    assert.equal(init.method, 'POST');
    assert.equal(init.headers['Content-Type'], 'application/json');
    assert.equal(init.headers.Authorization, 'Bearer sess-1');
    assert.deepEqual([body.action, body.uid, body.source, body.session_token], ['save_progress_by_uid', 'AB12CD', 'app_close', 'sess-1']);
    assert.equal(body.progress.features.reading.attempts, 1);
  });

  test('an e-mail learner\'s push carries the token last used, and only while it is fresh', async () => {
    const server = closingGateway();
    const window = load(server);
    const user = { uid: 'u1', getIdToken: async () => 'token-A' };
    window.identityAuth = { currentUser: user };
    window.saveUserProgress(withAttempts('2026-03-01T00:00:00.000Z'), { syncToServer: false });
    closeWith(window);
    assert.equal(server.sent.length, 0, 'no token in hand: nothing is sent');

    assert.equal(await window.syncProgressToServer(window.loadUserProgress(), 'dashboard_refresh'), true);
    window.dispatchEvent(new window.Event('pagehide'));
    const closing = server.sent.at(-1);
    assert.equal(closing.body.source, 'app_close');
    assert.equal(closing.init.headers.Authorization, 'Bearer token-A');
    assert.equal(closing.body.id_token, 'token-A');

    const realNow = window.Date.now;
    window.Date.now = () => realNow() + 51 * 60 * 1000;
    window.dispatchEvent(new window.Event('pagehide'));
    assert.equal(server.sent.at(-1), closing, 'an hour-old token is not sent');
  });

  test('a body past the browser\'s keepalive allowance still goes, as an ordinary request', () => {
    const server = closingGateway();
    const window = load(server, { login_uid: 'AB12CD', email: '' });
    window.state.authMode = 'uid';
    window.setInstituteSessionToken('sess-1');
    for (const [size, keepalive] of [[1000, true], [59_000, true], [61_000, false]]) {
      assert.equal(window.sendGatewayRequestOnClose({ action: 'save_progress_by_uid', note: 'x'.repeat(size) }), true);
      const { init } = server.sent.at(-1);
      assert.equal(init.keepalive, keepalive, `${init.body.length} bytes`);
    }
  });
});
