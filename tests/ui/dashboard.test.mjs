// The console drawn into the real document by the real scripts: sections,
// cards, escaping of outside text, the trend drawing, the skill table, the
// help-desk card, the refresh with its push, and the account forms.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { loadUi, webRoot, withModules } from './support/load-ui.mjs';

process.env.TZ = 'Asia/Kolkata';

const DAY_MS = 86400000;
const documentMarkup = readFileSync(join(webRoot, 'index.html'), 'utf8');
const SCRIPTS = withModules(['vendor/purify.min.js', 'app/runtime-config.js', 'app/markup-safety.js', 'app/progress.js', 'app/shell.js',
  'app/skill-levels.js', 'app/sign-in-errors.js', 'app/sign-in-avatar.js', 'app/dashboard-figures.js', 'app/dashboard.js',
  'app/dashboard-account.js']);

const plain = (value) => (value === undefined ? value : JSON.parse(JSON.stringify(value)));

// `withSync` adds the gateway client and the progress sync scripts.
function boot({ user = { email: 'asha@example.org', name: 'Asha Rao' }, extra = {}, snapshot, withSync = false } = {}) {
  const scripts = withSync ? [...SCRIPTS.slice(0, -1), 'app/account-gateway.js', 'app/progress-sync.js', SCRIPTS.at(-1)] : SCRIPTS;
  const window = loadUi({ scripts, html: documentMarkup, url: 'http://localhost/index.html?edition=school' });
  window.eval("state.authReady = true; state.appVersion = 'school';");
  window.state.user = plain(user);
  Object.assign(window.state, extra);
  window.registerShellViews();
  if (snapshot) window.localStorage.setItem(window.progressStorageKey(), JSON.stringify(snapshot));
  return window;
}

function daysAgo(back) {
  return new Date(Date.now() - back * DAY_MS);
}

// Practice two days out of the last fortnight, with a history to match.
function practisedSnapshot() {
  const first = daysAgo(11);
  const second = daysAgo(4);
  return {
    updated_at: second.toISOString(),
    features: {
      reading: { attempts: 3, total_score: 210, best_score: 80, last_score: 74, history: [
        { score: 60, at: first.toISOString() }, { score: 76, at: first.toISOString().replace(/\.\d+Z$/, '.500Z') },
        { score: 74, at: second.toISOString() }] },
      jam: { attempts: 1, total_score: 60, best_score: 60, last_score: 60, history: [{ score: 60, at: second.toISOString() }] },
    },
    timeline: {
      [first.toISOString().slice(0, 10)]: { attempts: 2, total_score: 136 },
      [second.toISOString().slice(0, 10)]: { attempts: 2, total_score: 134 },
    },
  };
}

const text = (window, id) => window.document.getElementById(id).textContent.trim();
const tick = () => new Promise((resolve) => setTimeout(resolve, 0));

describe('console shell', () => {
  test('cards move into their sections and the sidebar switches them', () => {
    const window = boot();
    window.showView('dashboard');
    const sectionOf = (id) => window.document.getElementById(id).closest('.dash-section').getAttribute('data-dash-section');
    assert.equal(sectionOf('db-welcome'), 'analytics');
    assert.equal(sectionOf('db-table-card'), 'progress');
    assert.equal(sectionOf('email-change-card'), 'creds');
    assert.equal(sectionOf('pw-status'), 'creds');
    assert.equal(sectionOf('profile-status'), 'profile');
    assert.equal(sectionOf('help-status'), 'help');
    assert.equal(sectionOf('dashboard-helpdesk-card'), 'help');
    assert.equal(window.document.getElementById('back-from-dashboard').hidden, true);

    window.document.querySelector('.dash-nav-btn[data-dash="progress"]').click();
    const visible = [...window.document.querySelectorAll('.dash-section')].filter((s) => !s.hidden)
      .map((s) => s.getAttribute('data-dash-section'));
    assert.deepEqual(visible, ['progress']);
    assert.equal(text(window, 'dash-page-title'), 'Progress report');
    assert.equal(text(window, 'dash-page-sub'), 'Every skill: sessions, scores, level and recent change.');
    assert.ok(window.document.querySelector('.dash-nav-btn[data-dash="progress"]').classList.contains('active'));

    window.setDashNav('nowhere');
    assert.equal(text(window, 'dash-page-title'), 'Dashboard');
    assert.equal(text(window, 'dash-page-sub'), '');
  });

  test('the identity block shows name and initials; the forms are prefilled', () => {
    const window = boot({ user: { login_uid: 'AB12CD', name: 'Ravi kumar singh' }, extra: { authMode: 'uid' } });
    window.showView('dashboard');
    assert.equal(text(window, 'dash-user-name'), 'Ravi kumar singh');
    assert.equal(window.document.querySelector('#dash-avatar .dash-avatar-initials').textContent, 'RK');
    assert.equal(window.document.getElementById('profile-name-input').value, 'Ravi kumar singh');
    assert.equal(window.document.getElementById('support-login').value, 'AB12CD');
    assert.equal(window.document.getElementById('pw-uid-block').hidden, false);
    assert.equal(window.document.getElementById('pw-email-block').hidden, true);
    assert.equal(window.dashInitials(''), 'U');
  });

  test('nothing is drawn before a learner is signed in', () => {
    const window = boot();
    window.state.authReady = false;
    window.renderUserDashboard();
    assert.equal(window.document.getElementById('db-skill-table').children.length, 0);
  });
});

describe('overview', () => {
  test('tiles, trend, bars, next steps, recent activity and the table come from the stored snapshot', () => {
    const window = boot({ snapshot: practisedSnapshot() });
    window.showView('dashboard');
    assert.equal(text(window, 'db-total-attempts'), '4');
    assert.equal(text(window, 'db-average-score'), '68%');
    assert.equal(window.document.getElementById('db-average-score').getAttribute('data-level'), 'developing');
    assert.equal(text(window, 'db-best-feature'), 'Reading Test');
    assert.equal(text(window, 'db-best-sub'), '70% average');
    assert.equal(text(window, 'db-active-features'), '2');

    const chart = window.document.querySelector('#db-trend-chart svg');
    assert.equal(chart.getAttribute('aria-label'), 'Daily average score for the last 14 days');
    assert.equal(chart.getAttribute('viewBox'), '0 0 640 230');
    const dots = [...chart.querySelectorAll('circle')];
    assert.deepEqual(dots.map((dot) => [dot.getAttribute('cx'), dot.getAttribute('cy')]),
      [[String(38 + 2 * 44), String(16 + 0.32 * 180)], [String(38 + 9 * 44), String(16 + 0.33 * 180)]]);
    assert.match(dots[0].querySelector('title').textContent, /^\d+ \w+: 68% average \(2 sessions\)$/);
    assert.equal(chart.querySelectorAll('polyline').length, 1);
    assert.equal(chart.querySelector('polyline').getAttribute('points').split(' ').length, 2);
    assert.equal(chart.querySelectorAll('.db-guide').length, 5);
    assert.equal(chart.querySelector('.db-guide-target').getAttribute('stroke-dasharray'), '6 5');
    assert.equal(chart.querySelectorAll('.db-day-label').length, 7);

    const bars = [...window.document.querySelectorAll('#db-feature-bars .db-bar-row')];
    assert.deepEqual(bars.map((bar) => bar.querySelector('.db-bar-label').textContent), ['Reading Test', 'JAM']);
    assert.equal(bars[0].querySelector('.db-bar-fill').style.width, '70%');
    assert.equal(bars[0].querySelectorAll('.db-bar-tick').length, 3);
    // One chip per listed feature not yet tried (two were).
    const listed = window.eval('DASHBOARD_FEATURES_BY_EDITION.school.length');
    assert.equal(window.document.querySelectorAll('#db-feature-bars .db-chip').length, listed - 2);

    const next = [...window.document.querySelectorAll('#db-next .db-next-title')].map((node) => node.textContent);
    assert.deepEqual(next, ['Strengthen JAM', 'Try Pronunciation']);
    assert.equal(window.document.querySelectorAll('#db-recent .db-recent-item').length, 4);

    const rows = [...window.document.querySelectorAll('#db-skill-table tbody tr')];
    assert.equal(rows.length, listed);
    const reading = [...rows[1].children].map((cell) => cell.textContent.trim());
    assert.deepEqual(reading.slice(0, 7), ['Reading Test', '3', '70%', '80%', '74%', '▲ 4 pts', 'Proficient']);
    assert.match(reading[7], /, /);
    assert.ok(rows[2].classList.contains('db-row-idle'));
    assert.deepEqual([...rows[2].children].map((cell) => cell.textContent.trim()),
      ['Pronunciation', '0', '—', '—', '—', '—', 'Not started', '—']);
  });

  test('an empty snapshot shows the empty states', () => {
    const window = boot();
    window.showView('dashboard');
    assert.match(text(window, 'db-trend-chart'), /^No practice in the last 14 days/);
    assert.match(text(window, 'db-feature-bars'), /^No skills practised yet/);
    assert.match(text(window, 'db-recent'), /^No sessions yet/);
    assert.equal(text(window, 'db-week-sessions'), 'None this week yet');
    assert.equal(window.document.getElementById('dashboard-helpdesk-card').hidden, true);
  });

  test('hostile feature labels and names are shown as text, never as markup', () => {
    const hostile = '<img src=x onerror="window.__pwned=1">"\'&';
    const window = boot({
      user: { email: 'asha@example.org', name: '<b onmouseover=alert(1)>Asha</b>' },
      snapshot: { features: { reading: { attempts: 1, total_score: 50, history: [{ score: 50, at: new Date().toISOString() }] } } },
    });
    window.FEATURE_LABELS.reading = hostile;
    window.showView('dashboard');
    for (const id of ['db-feature-bars', 'db-recent', 'db-skill-table', 'db-next', 'db-best-feature']) {
      const node = window.document.getElementById(id);
      assert.equal(node.querySelector('img[onerror], [onmouseover], b'), null, id);
      assert.ok(node.textContent.includes(hostile), id);
    }
    assert.equal(text(window, 'db-welcome-title').endsWith(', <b'), true);
    assert.equal(window.__pwned, undefined);
  });
});

describe('help-desk card', () => {
  test('shows valid contacts as links and stays hidden when every entry is malformed', () => {
    const window = boot({ extra: { access: { help_desk: {
      emails: ['Desk@School.org', 'broken@nodot'], phones: '+91 80 5555 0199\n123456' } } } });
    window.showView('dashboard');
    assert.equal(window.document.getElementById('dashboard-helpdesk-card').hidden, false);
    const links = [...window.document.querySelectorAll('#dashboard-helpdesk-card a')].map((a) => [a.getAttribute('href'), a.textContent]);
    assert.deepEqual(links, [['mailto:desk@school.org', 'desk@school.org'], ['tel:+918055550199', '+91 80 5555 0199']]);

    window.state.access = { help_desk: { emails: ['a@b'], phones: ['123456'] } };
    window.renderUserDashboard();
    assert.equal(window.document.getElementById('dashboard-helpdesk-card').hidden, true);

    window.state.access = { support_contacts: { emails: 'one@x.org' } };
    window.renderUserDashboard();
    assert.equal(window.document.querySelector('#db-helpdesk-phones').textContent.trim(), 'Not available');
  });
});

describe('refresh', () => {
  test('pushes the local snapshot first, then redraws; a failed push still redraws', async () => {
    const window = boot({ snapshot: practisedSnapshot(), withSync: true });
    window.showView('dashboard');
    const pushes = [];
    window.syncProgressToServer = async (snapshot, source) => {
      pushes.push({ source, features: Object.keys(snapshot.features).sort() });
      window.localStorage.setItem(window.progressStorageKey(), JSON.stringify({ features: { jam: { attempts: 9, total_score: 900 } } }));
      return true;
    };
    await window.refreshDashboardData({ syncLocal: true, source: 'open_dashboard' });
    assert.deepEqual(plain(pushes), [{ source: 'open_dashboard', features: ['jam', 'reading'] }]);
    assert.equal(text(window, 'db-total-attempts'), '9');

    window.syncProgressToServer = async () => { throw new Error('offline'); };
    window.localStorage.setItem(window.progressStorageKey(), JSON.stringify(practisedSnapshot()));
    await window.refreshDashboardData();
    assert.equal(text(window, 'db-total-attempts'), '4');
    assert.equal(window.document.getElementById('refresh-dashboard-btn').disabled, false);

    window.syncProgressToServer = async () => { pushes.push('unexpected'); };
    await window.refreshDashboardData({ syncLocal: false });
    window.localStorage.removeItem(window.progressStorageKey());
    await window.refreshDashboardData();
    assert.equal(pushes.length, 1);
  });
});

describe('account forms', () => {
  function withGateway(window, answer) {
    const requests = [];
    window.postAuthRequest = async (request) => {
      requests.push(plain(request));
      return answer(request);
    };
    return requests;
  }

  async function submit(window, formId) {
    window.document.getElementById(formId).dispatchEvent(new window.Event('submit', { cancelable: true }));
    await tick();
    await tick();
  }

  const status = (window, id) => {
    const line = window.document.getElementById(id);
    return { text: line.textContent, error: line.classList.contains('is-error') };
  };

  test('support: a short description is refused before any request; a ticket is sent with its fields', async () => {
    const window = boot();
    window.showView('dashboard');
    const requests = withGateway(window, () => ({ success: true }));
    window.document.getElementById('support-message').value = ' four ';
    await submit(window, 'support-form');
    assert.deepEqual(status(window, 'help-status'), { text: 'Please describe the issue (min 5 characters).', error: true });
    assert.equal(requests.length, 0);

    window.document.getElementById('support-type').value = 'bug';
    window.document.getElementById('support-message').value = '  The score did not save.  ';
    await submit(window, 'support-form');
    assert.deepEqual(requests, [{ action: 'submit_support', uid: '', email: 'asha@example.org', type: 'bug', message: 'The score did not save.' }]);
    assert.deepEqual(status(window, 'help-status'), { text: 'Ticket submitted ✓', error: false });
    assert.equal(window.document.getElementById('support-message').value, '');
  });

  test('without the gateway client each form reports its own failure text', async () => {
    const window = boot({ user: { login_uid: 'AB12CD', name: 'Ravi' }, extra: { authMode: 'uid' } });
    window.showView('dashboard');
    window.document.getElementById('support-message').value = 'Something broke here';
    await submit(window, 'support-form');
    assert.deepEqual(status(window, 'help-status'), { text: 'Could not submit your ticket.', error: true });
    await submit(window, 'profile-form');
    assert.deepEqual(status(window, 'profile-status'), { text: 'Could not save your profile.', error: true });
    window.document.getElementById('pw-new').value = 'secret1';
    await submit(window, 'pw-uid-block');
    assert.deepEqual(status(window, 'pw-status'), { text: 'Could not update password.', error: true });
  });

  test('profile: the saved name is merged from the answer; errors show the server message', async () => {
    const window = boot();
    window.showView('dashboard');
    const requests = withGateway(window, () => ({ success: true, user: { name: 'Asha R' } }));
    window.document.getElementById('profile-name-input').value = '  Asha R ';
    await submit(window, 'profile-form');
    assert.deepEqual(requests, [{ action: 'update_profile', uid: '', email: 'asha@example.org', name: 'Asha R' }]);
    assert.deepEqual(status(window, 'profile-status'), { text: 'Saved ✓', error: false });
    assert.equal(window.state.user.name, 'Asha R');
    assert.equal(text(window, 'dash-user-name'), 'Asha R');

    withGateway(window, () => { throw Object.assign(new Error('Name is too long.'), { name: 'GatewayError', status: 400 }); });
    await submit(window, 'profile-form');
    assert.deepEqual(status(window, 'profile-status'), { text: 'Name is too long.', error: true });
  });

  test('password: institute rules and the e-mail reset without an identity service', async () => {
    const window = boot({ user: { login_uid: 'AB12CD' }, extra: { authMode: 'uid' } });
    window.showView('dashboard');
    const requests = withGateway(window, () => ({ success: true, message: 'Password changed.' }));
    window.document.getElementById('pw-new').value = '12345';
    await submit(window, 'pw-uid-block');
    assert.deepEqual(status(window, 'pw-status'), { text: 'New password must be at least 6 characters.', error: true });
    window.document.getElementById('pw-current').value = 'old-pass';
    window.document.getElementById('pw-new').value = 'new-pass';
    await submit(window, 'pw-uid-block');
    assert.deepEqual(requests, [{ action: 'change_password', uid: 'AB12CD', old_password: 'old-pass', new_password: 'new-pass' }]);
    assert.deepEqual(status(window, 'pw-status'), { text: 'Password changed.', error: false });
    assert.equal(window.document.getElementById('pw-new').value, '');

    const emailLearner = boot({ user: { email: 'asha@example.org', uid: 'u1' } });
    emailLearner.showView('dashboard');
    assert.equal(emailLearner.document.getElementById('pw-uid-block').hidden, true);
    emailLearner.document.getElementById('pw-reset-btn').click();
    await tick();
    assert.deepEqual(status(emailLearner, 'pw-status'), { text: 'Password reset is unavailable right now.', error: true });
  });

  test('the next learner on this device finds the forms empty', () => {
    const window = boot({ user: { login_uid: 'AB12CD' }, extra: { authMode: 'uid' } });
    window.showView('dashboard');
    window.document.getElementById('pw-current').value = 'typed-secret';
    window.document.getElementById('support-message').value = 'half a ticket';
    window.showView('dashboard');
    assert.equal(window.document.getElementById('pw-current').value, 'typed-secret');
    window.state.user = { login_uid: 'ZZ99XY' };
    window.showView('dashboard');
    assert.equal(window.document.getElementById('pw-current').value, '');
    assert.equal(window.document.getElementById('support-message').value, '');
  });

  test('the stored photo is keyed by the learner and mirrored in the learner record', () => {
    const window = boot({ user: { email: 'Asha@Example.org' } });
    window.localStorage.setItem('voxwell_avatar_asha@example.org', 'data:image/jpeg;base64,AAAA');
    window.showView('dashboard');
    assert.equal(window.state.user.avatar_local, 'data:image/jpeg;base64,AAAA');
    window.document.getElementById('profile-photo-remove').click();
    assert.equal(window.localStorage.getItem('voxwell_avatar_asha@example.org'), null);
    assert.equal(window.state.user.avatar_local, undefined);
    assert.deepEqual(status(window, 'profile-status'), { text: 'Photo removed.', error: false });
  });
});

describe('sync and account details', () => {
  function bootWithGateway(answer, options = {}) {
    const window = boot({ ...options, withSync: true });
    window.mergeRuntimeConfig({ auth_api_url: 'https://gw.example/api' });
    window.fetch = async () => {
      const { status = 200, body } = answer();
      return { ok: status === 200, status, text: async () => JSON.stringify(body) };
    };
    window.showView('dashboard');
    return window;
  }

  const syncLine = (window) => {
    const line = window.document.getElementById('sync-status');
    return { text: line.textContent, error: line.classList.contains('is-error') };
  };

  test('"Sync now" says whether the push reached the server, and when it last did', async () => {
    const cases = [
      ['done', () => ({ body: { success: true } }), {}, { text: 'Synced just now.', error: false }],
      ['failed', () => ({ status: 500, body: { success: false } }), {}, {
        text: 'Could not sync just now. Your progress is kept on this device; try again in a moment.', error: true }],
      ['offline', () => ({ body: { success: true } }), { offline: true }, {
        text: "You're offline. Your progress is kept on this device and syncs when you're back online.", error: true }],
      ['nothing', () => ({ body: { success: true } }), { empty: true }, {
        text: 'Nothing to sync yet: practise once and your progress is kept here.', error: false }],
    ];
    for (const [outcome, answer, { offline, empty }, line] of cases) {
      const window = bootWithGateway(answer, { snapshot: empty ? undefined : practisedSnapshot() });
      assert.equal(text(window, 'sync-last'), 'Not synced from this device yet.');
      if (offline) Object.defineProperty(window.navigator, 'onLine', { configurable: true, get: () => false });
      assert.equal(await window.refreshDashboardData({ syncLocal: true, source: 'dashboard_refresh' }), outcome);
      assert.deepEqual(syncLine(window), line, outcome);
      if (outcome === 'done') assert.match(text(window, 'sync-last'), /^Last synced Today, \d{1,2}:\d{2} [ap]m$/);
      else assert.equal(text(window, 'sync-last'), 'Not synced from this device yet.', outcome);
    }
  });

  test('the Account page names how the learner is signed in', () => {
    const cases = [
      [{ email: 'asha@example.org', uid: 'u1' }, {}, ['asha@example.org', null, 'Email and password']],
      [{ login_uid: 'AB12CD' }, { authMode: 'uid' }, ['No email linked', 'AB12CD', 'Institute login']],
      [{ login_uid: 'AB12CD', email: 'ravi@school.org' }, { authMode: 'uid' }, ['ravi@school.org', 'AB12CD', 'Institute login']],
    ];
    for (const [user, extra, [email, loginId, method]] of cases) {
      const window = boot({ user, extra });
      window.showView('dashboard');
      window.setDashNav('creds');
      const card = window.document.getElementById('sign-in-details-card');
      assert.equal(card.closest('.dash-section').getAttribute('data-dash-section'), 'creds');
      assert.equal(text(window, 'account-email'), email);
      assert.equal(window.document.getElementById('account-login-id-row').hidden, loginId === null);
      if (loginId) assert.equal(text(window, 'account-login-id'), loginId);
      assert.equal(text(window, 'account-method'), method);
    }
  });

  test('empty states: one kind of mark in the tiles, no chart key, no photo to remove', () => {
    const window = boot();
    window.showView('dashboard');
    for (const id of ['db-average-score', 'db-best-feature']) {
      assert.equal(text(window, id), '—');
      assert.ok(window.document.getElementById(id).classList.contains('db-tile-value-empty'), id);
    }
    assert.equal(window.document.getElementById('db-trend-key').hidden, true);
    assert.equal(window.document.getElementById('profile-photo-remove').hidden, true);

    window.localStorage.setItem(window.progressStorageKey(), JSON.stringify(practisedSnapshot()));
    window.localStorage.setItem('voxwell_avatar_asha@example.org', 'data:image/jpeg;base64,AAAA');
    window.showView('dashboard');
    assert.equal(window.document.getElementById('db-trend-key').hidden, false);
    assert.equal(window.document.getElementById('profile-photo-remove').hidden, false);
    assert.equal(window.document.querySelectorAll('.db-tile-value-empty').length, 0);
  });

  test('every score takes its skill level\'s colour: table cells and trend dots as well as bars', () => {
    const window = boot({ snapshot: practisedSnapshot() });
    window.showView('dashboard');
    const reading = window.document.querySelectorAll('#db-skill-table tbody tr')[1];
    assert.deepEqual([...reading.querySelectorAll('.db-score')].map((cell) => [cell.textContent, cell.className]),
      [['70%', 'num db-score lv-proficient'], ['80%', 'num db-score lv-proficient'], ['74%', 'num db-score lv-proficient']]);
    const jam = window.document.querySelectorAll('#db-skill-table tbody tr')[0];
    assert.deepEqual([...jam.querySelectorAll('.db-score')].map((cell) => cell.className.split(' ').at(-1)),
      ['lv-developing', 'lv-developing', 'lv-developing']);
    const dots = [...window.document.querySelectorAll('#db-trend-chart circle')].map((dot) => dot.getAttribute('class'));
    assert.deepEqual(dots, ['db-trend-dot lv-dot-developing', 'db-trend-dot lv-dot-developing']);
  });
});
