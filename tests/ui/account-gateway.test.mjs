import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { loadUi, ACCOUNT_SCRIPTS } from './support/load-ui.mjs';

// A gateway that answers from a list of replies, one per request, and keeps
// what it was sent. A reply is { status, body } or a function of the request.
function scriptedGateway(replies) {
  const calls = [];
  const fetch = async (url, init) => {
    const call = { url, headers: init.headers, body: JSON.parse(init.body), signal: init.signal };
    calls.push(call);
    const reply = replies[Math.min(calls.length - 1, replies.length - 1)];
    const { status = 200, body = '' } = typeof reply === 'function' ? await reply(call) : reply;
    const text = typeof body === 'string' ? body : JSON.stringify(body);
    return { ok: status >= 200 && status < 300, status, text: async () => text };
  };
  return { calls, fetch };
}

function load(gateway, { url = 'https://gw.example/api' } = {}) {
  const window = loadUi({
    scripts: ACCOUNT_SCRIPTS,
    url: 'http://localhost/index.html?edition=college&softwareVersion=0.2.6',
    beforeScripts: (w) => { if (gateway) w.fetch = gateway.fetch; },
  });
  window.mergeRuntimeConfig({ auth_api_url: url });
  return window;
}

// An identity user whose every refresh gives a new token.
function identityUser(prefix = 'token') {
  let issued = 0;
  return { uid: 'u1', getIdToken: async (force) => `${prefix}-${++issued}${force ? '-fresh' : ''}` };
}

async function failureOf(promise) {
  try {
    await promise;
  } catch (error) {
    return { message: error.message, status: error.status, payload: error.payload };
  }
  assert.fail('the request succeeded');
}

describe('postAuthRequest', () => {
  test('without a gateway address it fails before any network use', async () => {
    const gateway = scriptedGateway([{ body: { success: true } }]);
    const window = load(gateway, { url: '' });
    const failure = await failureOf(window.postAuthRequest({ action: 'sync_login' }));
    assert.equal(failure.message, 'Secure account server URL is missing. Set runtime config before signing in.');
    assert.equal(failure.status, 503);
    assert.equal(gateway.calls.length, 0);
  });

  test('sends the edition, the cleaned version and the identity token in header and body', async () => {
    const gateway = scriptedGateway([{ body: { success: true, message: 'ok' } }]);
    const window = load(gateway);
    window.state.appVersion = 'college';
    window.state.softwareVersion = '..0.2.6 beta!';
    const answer = await window.postAuthRequest({ action: 'sync_login', email: 'a@b.org' }, { firebaseUser: identityUser() });
    assert.equal(answer.message, 'ok');
    const [call] = gateway.calls;
    assert.equal(call.url, 'https://gw.example/api');
    assert.equal(call.headers['Content-Type'], 'application/json');
    assert.equal(call.headers.Authorization, 'Bearer token-1-fresh');
    assert.equal(call.body.id_token, 'token-1-fresh');
    assert.equal(call.body.app_edition, 'college');
    assert.equal(call.body.software_version, '0.2.6beta');
    assert.equal(call.body.session_token, undefined);
  });

  test('failures carry the gateway message, else a generic text: a raw body is kept, never shown', async () => {
    const cases = [
      [{ status: 200, body: { success: false, message: 'Profile is incomplete.' } }, 'Profile is incomplete.', 200],
      [{ status: 500, body: '  upstream exploded \n' }, 'Account server request failed. Please try again.', 500],
      [{ status: 502, body: '<html><h1>502 Bad Gateway</h1></html>' }, 'Account server request failed. Please try again.', 502],
      [{ status: 502, body: '' }, 'Account server request failed. Please try again.', 502],
      [{ status: 409, body: { success: false, message: 'Taken', account_removed: false } }, 'Taken', 409],
    ];
    for (const [reply, message, status] of cases) {
      const window = load(scriptedGateway([reply]));
      const failure = await failureOf(window.postAuthRequest({ action: 'save_progress' }));
      assert.equal(failure.message, message);
      assert.equal(failure.status, status);
      assert.ok(failure.payload && typeof failure.payload === 'object');
      if (typeof reply.body === 'string') assert.equal(failure.payload.raw, reply.body);
    }
  });

  test('a 401 is retried exactly once, with _retried and a fresh token', async () => {
    const gateway = scriptedGateway([{ status: 401, body: { success: false, message: 'Token expired' } }]);
    const window = load(gateway);
    const failure = await failureOf(window.postAuthRequest({ action: 'sync_login' }, { firebaseUser: identityUser() }));
    assert.equal(failure.status, 401);
    assert.equal(gateway.calls.length, 2);
    assert.equal(gateway.calls[0].body._retried, undefined);
    assert.equal(gateway.calls[1].body._retried, true);
    assert.notEqual(gateway.calls[1].body.id_token, gateway.calls[0].body.id_token);
    assert.equal(gateway.calls[1].headers.Authorization, `Bearer ${gateway.calls[1].body.id_token}`);
  });

  test('a retried request that succeeds resolves with its answer', async () => {
    const gateway = scriptedGateway([{ status: 401, body: '' }, { body: { success: true, user: { email: 'a@b.org' } } }]);
    const window = load(gateway);
    const answer = await window.postAuthRequest({ action: 'sync_login' }, { firebaseUser: identityUser() });
    assert.equal(answer.user.email, 'a@b.org');
    assert.equal(gateway.calls.length, 2);
  });

  test('a request that never answers times out with 408; a transport failure is status 0', async () => {
    const hanging = {
      fetch: (url, init) => new Promise((resolve, reject) => {
        init.signal.addEventListener('abort', () => reject(Object.assign(new Error('aborted'), { name: 'AbortError' })));
      }),
    };
    const slow = load(hanging);
    slow.AUTH_REQUEST_TIMEOUT_MS = 30;
    const timedOut = await failureOf(slow.postAuthRequest({ action: 'sync_login' }));
    assert.deepEqual([timedOut.status, timedOut.message],
      [408, 'Account server is taking too long. Please retry in a few seconds.']);

    const down = load({ fetch: async () => { throw new TypeError('Failed to fetch'); } });
    const unreachable = await failureOf(down.postAuthRequest({ action: 'sync_login' }));
    assert.deepEqual([unreachable.status, unreachable.message],
      [0, 'Could not reach account server. Please check your internet and retry.']);
  });
});

describe('institute session token', () => {
  test('is sent as the bearer and in the body on later requests, kept in memory only, and dropped on sign-out', async () => {
    const gateway = scriptedGateway([
      (call) => (call.body.action === 'login_by_uid'
        ? { body: { success: true, session_token: 'sess-XYZ', user: { login_uid: 'AB12CD', name: 'Asha' } } }
        : { body: { success: true } }),
    ]);
    const window = load(gateway);
    assert.equal(await window.loginByInstituteCode('ab12cd', 'secret1'), true);
    const login = gateway.calls[0];
    assert.equal(login.headers.Authorization, undefined, 'the sign-in itself carries no credential header');
    assert.equal(login.body.session_token, undefined);

    await window.postAuthRequest({ action: 'update_profile', uid: 'AB12CD', name: 'Asha K' });
    const later = gateway.calls[1];
    assert.equal(later.headers.Authorization, 'Bearer sess-XYZ');
    assert.equal(later.body.session_token, 'sess-XYZ');

    const stored = [window.localStorage, window.sessionStorage].flatMap((storage) =>
      Object.keys(storage).map((key) => key + '=' + storage.getItem(key)));
    assert.ok(stored.every((entry) => !entry.includes('sess-XYZ')), stored.join('\n'));
    assert.ok(!window.document.cookie.includes('sess-XYZ'));

    await window.signOutCurrentUser();
    window.state.authMode = 'uid';
    await window.postAuthRequest({ action: 'update_profile' }).catch(() => {});
    const afterSignOut = gateway.calls.at(-1);
    assert.equal(afterSignOut.headers.Authorization, undefined);
    assert.equal(afterSignOut.body.session_token, undefined);
  });

  test('e-mail linking sends the verified address token in the body and the session in the header', async () => {
    const gateway = scriptedGateway([
      (call) => (call.body.action === 'login_by_uid'
        ? { body: { success: true, session_token: 'sess-1', user: { login_uid: 'AB12CD' } } }
        : { body: { success: true } }),
    ]);
    const window = load(gateway);
    await window.loginByInstituteCode('AB12CD', 'secret1');
    await window.postAuthRequest({ action: 'attach_email', uid: 'AB12CD', email: 'a@b.org', id_token: 'verify-token' });
    const attach = gateway.calls[1];
    assert.equal(attach.headers.Authorization, 'Bearer sess-1');
    assert.equal(attach.body.id_token, 'verify-token');
    assert.equal(attach.body.session_token, 'sess-1');
  });
});

describe('a gateway too busy to take a save', () => {
  const at = '2026-03-01T10:00:00.000Z';
  const progress = {
    updated_at: at,
    features: { reading: { attempts: 1, total_score: 70, best_score: 70, last_score: 70, history: [{ score: 70, at }] } },
    timeline: {},
  };
  const busyFor = (seconds) => ({
    status: 503,
    body: { success: false, message: 'The account server is busy. Please retry in a moment.', retry_after_seconds: seconds },
  });
  const saved = { body: { success: true, message: 'Progress saved.', progress } };

  // A signed-in learner's page whose clock and timers are mock.timers', and
  // whose warnings are kept.
  function signedInPage(t, gateway) {
    t.mock.timers.enable({ apis: ['setTimeout', 'Date'], now: Date.parse(at) });
    const window = loadUi({
      scripts: ACCOUNT_SCRIPTS,
      url: 'http://localhost/index.html?edition=college',
      beforeScripts: (w) => {
        w.fetch = gateway.fetch;
        Object.defineProperty(w, 'Date', { configurable: true, get: () => globalThis.Date });
      },
    });
    window.mergeRuntimeConfig({ auth_api_url: 'https://gw.example/api' });
    window.state.authReady = true;
    window.state.user = { email: 'asha@school.org' };
    const warnings = [];
    window.console.warn = (...parts) => warnings.push(parts.join(' '));
    return { window, warnings };
  }

  // Every answer already given is taken in before the next macrotask.
  const answersTakenIn = () => new Promise((resolve) => setImmediate(resolve));

  // Moves the mocked clock on until `promise` settles.
  async function settled(t, promise) {
    let done = false;
    promise.then(() => { done = true; }, () => { done = true; });
    while (!done) {
      t.mock.timers.tick(250);
      await answersTakenIn();
    }
    return promise;
  }

  test('a push answered busy is sent again once the named wait is over, and lands with no failure shown', async (t) => {
    const gateway = scriptedGateway([busyFor(2), saved]);
    const { window, warnings } = signedInPage(t, gateway);
    const push = window.syncProgressToServer(progress, 'auto');
    await answersTakenIn();
    assert.equal(gateway.calls.length, 1);
    t.mock.timers.tick(1999);
    await answersTakenIn();
    assert.equal(gateway.calls.length, 1, 'not before the wait is over');
    assert.equal(await window.syncProgressToServer(progress, 'dashboard_refresh'), false, 'still one push at a time');
    t.mock.timers.tick(1);
    assert.equal(await push, true);
    assert.equal(gateway.calls.length, 2);
    assert.deepEqual(gateway.calls[1].body, gateway.calls[0].body, 'the same save, sent again');
    assert.deepEqual(warnings, []);
    assert.equal(window.state.isProgressSyncing, false);
    assert.notEqual(window.lastProgressSyncTime(), '', 'the push counts as synced');
  });

  test('only saves are sent again, a few times at most, and never past the request time-out', async (t) => {
    const cases = [
      { why: 'a support ticket is never sent twice', action: 'submit_support', replies: [busyFor(1), saved], sends: 1 },
      { why: 'a 503 that names no wait', action: 'save_progress', replies: [{ status: 503, body: { success: false, message: 'Down.' } }, saved], sends: 1 },
      { why: 'a wait that ends past the time-out', action: 'save_progress_by_uid', replies: [busyFor(12), saved], sends: 1 },
      { why: 'waits that add up past the time-out', action: 'save_progress', replies: [busyFor(5)], sends: 3 },
      { why: 'a save that stays busy', action: 'save_progress', replies: [busyFor(1)], sends: 4 },
    ];
    for (const c of cases) {
      const gateway = scriptedGateway(c.replies);
      const { window } = signedInPage(t, gateway);
      const failure = await failureOf(settled(t, window.postAuthRequest({ action: c.action, progress })));
      assert.equal(failure.status, 503, c.why);
      assert.equal(gateway.calls.length, c.sends, c.why);
      t.mock.timers.reset();
    }
  });
});
