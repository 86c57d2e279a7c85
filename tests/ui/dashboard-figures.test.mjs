// The dashboard's figures, computed by the real scripts: summary rows and the
// weighted average, week count and streak, the 14-day points, the change
// column, the next-step advice, help-desk contacts, short dates and the
// profile photo size.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { loadUi, withModules } from './support/load-ui.mjs';

process.env.TZ = 'Asia/Kolkata';

const DAY_MS = 86400000;
// 10:00 in Kolkata, 04:30 UTC: local and UTC dates agree.
const NOW = new Date('2026-03-18T04:30:00Z');

const ui = loadUi({
  scripts: withModules(['vendor/purify.min.js', 'app/runtime-config.js', 'app/markup-safety.js', 'app/progress.js', 'app/shell.js',
    'app/skill-levels.js', 'app/dashboard-figures.js']),
  url: 'http://localhost/index.html?edition=school',
});
ui.eval("state.appVersion = 'school';");

const plain = (value) => (value === undefined ? value : JSON.parse(JSON.stringify(value)));

// The school edition's skills, as the module registrations list them.
const SCHOOL = plain(ui.eval('DASHBOARD_FEATURES_BY_EDITION.school'));

function dayKey(back) {
  return new Date(NOW.getTime() - back * DAY_MS).toISOString().slice(0, 10);
}

function timelineOn(daysBack, { attempts = 1, score = 70 } = {}) {
  const timeline = {};
  for (const back of daysBack) timeline[dayKey(back)] = { attempts, total_score: score * attempts };
  return timeline;
}

function feature(attempts, total, extra = {}) {
  return { attempts, total_score: total, best_score: extra.best ?? 0, last_score: extra.last ?? 0, history: extra.history ?? [] };
}

function insightsOf(snapshot) {
  const summary = ui.summarizeDashboard(snapshot);
  return { summary, insights: ui.buildDashboardInsights(snapshot, summary, NOW) };
}

describe('summary', () => {
  test('the average score weights each skill by its attempts', () => {
    const { summary, insights } = insightsOf({ features: { jam: feature(1, 100), reading: feature(3, 180) } });
    assert.equal(summary.averageScore, 70);
    assert.equal(summary.totalAttempts, 4);
    assert.equal(summary.activeFeatures, 2);
    const tiles = ui.dashboardTileTexts(summary, insights, 6);
    assert.equal(tiles.averageScore, '70%');
    assert.equal(tiles.averageLevelKey, 'proficient');
    assert.equal(tiles.averageLevel, 'Proficient');
    assert.equal(tiles.skillsTotal, 'of 6 skills');
  });

  test('rows follow the edition, then other practised skills once, with their labels', () => {
    const { summary } = insightsOf({
      features: {
        reading: feature(2, 145, { best: 80, last: 65 }),
        mock_interview: feature(2, 120),
        'Quiz Night': feature(1, 50),
        untouched_extra: feature(0, 0),
      },
    });
    const keys = plain(summary.rows.map((row) => row.key));
    assert.deepEqual(keys, [...SCHOOL, 'mock_interview', 'quiz_night']);
    const reading = summary.rows[1];
    assert.deepEqual(plain(reading), { key: 'reading', label: 'Reading Test', attempts: 2, average: 73, best: 80, last: 65 });
    assert.equal(summary.rows.at(-1).label, 'Quiz Night');
    assert.equal(ui.dashboardFeatureLabel('my-new__skill'), 'My New Skill');
    assert.equal(ui.dashboardFeatureLabel(''), 'Feature');
  });

  test('without attempts the tiles show their empty texts', () => {
    const { summary, insights } = insightsOf({});
    assert.deepEqual(plain(ui.dashboardTileTexts(summary, insights, 0)), {
      totalAttempts: '0', weekSessions: 'None this week yet', averageScore: '—', averageLevelKey: '',
      averageLevel: 'No score yet', activeFeatures: '0', skillsTotal: `of ${SCHOOL.length} skills`, bestFeature: '—',
      bestSub: 'Practise to find out',
    });
  });
});

describe('week and streak', () => {
  const cases = [
    { name: 'today and the two days before', days: [0, 1, 2], streak: 3, week: '3 this week · 3-day streak' },
    { name: 'nothing yet today, the two days before', days: [1, 2], streak: 2, week: '2 this week · 2-day streak' },
    { name: 'a gap yesterday ends the streak', days: [0, 2, 3], streak: 1, week: '3 this week' },
    { name: 'an old run does not count', days: [3, 4, 5], streak: 0, week: '3 this week' },
    { name: 'the week is seven day keys', days: [6, 7, 8], streak: 0, week: '1 this week' },
  ];
  for (const { name, days, streak, week } of cases) {
    test(name, () => {
      const { summary, insights } = insightsOf({ features: { jam: feature(days.length, 70 * days.length) }, timeline: timelineOn(days) });
      assert.equal(insights.streak, streak);
      assert.equal(ui.dashboardTileTexts(summary, insights, 6).weekSessions, week);
    });
  }

  test('at most 400 days are examined', () => {
    const days = Array.from({ length: 450 }, (_, back) => back);
    const { insights } = insightsOf({ timeline: timelineOn(days) });
    assert.equal(insights.streak, 400);
  });

  test('the days follow the UTC date, like the attempts themselves', () => {
    // 00:10 local on the 18th is still the 17th in UTC.
    const justAfterMidnight = new Date('2026-03-17T18:40:00Z');
    const insights = ui.buildDashboardInsights({ timeline: { '2026-03-17': { attempts: 2, total_score: 100 } } }, null, justAfterMidnight);
    assert.equal(insights.weekSessions, 2);
    assert.equal(insights.streak, 1);
  });
});

describe('insights', () => {
  test('recent attempts are the newest six with a time; weakest and strongest settle ties', () => {
    const at = (minutes) => new Date(NOW.getTime() - minutes * 60000).toISOString();
    const snapshot = {
      features: {
        jam: feature(4, 280, { best: 90, history: [{ score: 60, at: at(50) }, { score: 80, at: at(10) }, { score: 70, at: at(30) }] }),
        reading: feature(4, 280, { best: 75, history: [{ score: 72.4, at: at(5) }, { score: 40, at: at(40) }, { score: 50, at: at(70) }] }),
        twister: feature(2, 100, { best: 50, history: [{ score: 50, at: at(20) }] }),
        accent: feature(2, 100, { best: 50 }),
      },
    };
    const { insights } = insightsOf(snapshot);
    assert.deepEqual(plain(insights.recent.map((entry) => [entry.key, entry.score])),
      [['reading', 72], ['jam', 80], ['twister', 50], ['jam', 70], ['reading', 40], ['jam', 60]]);
    assert.equal(insights.recent[0].label, 'Reading Test');
    assert.equal(insights.weakest.key, 'twister');
    assert.equal(insights.strongest.key, 'jam');
    assert.equal(insights.lastAt.jam, at(10));
    assert.equal(insights.lastAt.accent, undefined);
    assert.deepEqual(plain(insights.untried.map((row) => row.key)),
      SCHOOL.filter((key) => !['jam', 'reading', 'twister', 'accent'].includes(key)));
  });
});

describe('14-day trend points', () => {
  test('each day from 13 days ago to today, with a value only where practised', () => {
    const timeline = {
      [dayKey(11)]: { attempts: 2, total_score: 145 },
      [dayKey(4)]: { attempts: 1, total_score: 90 },
      [dayKey(20)]: { attempts: 1, total_score: 10 },
    };
    const points = ui.buildTrendPoints({ timeline }, NOW);
    assert.equal(points.length, 14);
    assert.equal(points[0].day, dayKey(13));
    assert.equal(points[13].day, dayKey(0));
    assert.equal(points[13].label, '18 Mar');
    assert.deepEqual(plain(points.map((point) => point.value)),
      [null, null, 73, null, null, null, null, null, null, 90, null, null, null, null]);
    assert.equal(points[2].attempts, 2);
  });
});

describe('change column', () => {
  const cases = [[72, 70, 'Steady'], [68, 70, 'Steady'], [74, 70, '▲ 4 pts'], [60, 70, '▼ 10 pts'], [67, 70, '▼ 3 pts'], [73, 70, '▲ 3 pts']];
  for (const [last, average, text] of cases) {
    test(`last ${last}, average ${average}: ${text}`, () => {
      assert.equal(ui.scoreChange(last, average).text, text);
    });
  }
});

describe('what to practise next', () => {
  const titles = (snapshot) => {
    const { summary, insights } = insightsOf(snapshot);
    return plain(ui.chooseNextSteps(summary, insights)).map((step) => step.title);
  };
  const all = (total) => Object.fromEntries(SCHOOL.map((key) => [key, feature(1, total)]));

  test('nothing practised: the first skill, then any skill', () => {
    assert.deepEqual(titles({}), ['Try JAM', 'Start with any skill']);
  });

  test('a weak skill, an untried one and a streak, in that order', () => {
    const snapshot = { features: { jam: feature(2, 160), reading: feature(2, 90) }, timeline: timelineOn([0, 1, 2]) };
    assert.deepEqual(titles(snapshot), ['Strengthen Reading Test', 'Try Pronunciation', '3-day streak']);
  });

  test('a good weakest skill with untried ones asks only to try the first', () => {
    assert.deepEqual(titles({ features: { reading: feature(1, 90) } }), ['Try JAM']);
  });

  test('everything Proficient: keep the level up, naming the strongest', () => {
    const snapshot = { features: { ...all(75), accent: feature(1, 92, { best: 92 }) }, timeline: timelineOn([0, 1]) };
    const { summary, insights } = insightsOf(snapshot);
    const steps = plain(ui.chooseNextSteps(summary, insights));
    assert.deepEqual(steps.map((step) => step.title), ['Keep your level up', '2-day streak']);
    assert.match(steps[0].text, /Accent Clarity is your strongest at 92%\.$/);
    assert.equal(steps[0].key, 'accent');
    assert.equal(steps[1].key, '');
  });

  test('strengthening names the average', () => {
    const { summary, insights } = insightsOf({ features: all(64) });
    assert.deepEqual(plain(ui.chooseNextSteps(summary, insights)), [{
      key: 'jam', title: 'Strengthen JAM',
      text: 'Your average is 64%. A few focused sessions will move you towards Proficient (70%).',
    }]);
  });
});

describe('welcome', () => {
  test('greeting by the local hour, first name and the plural rule', () => {
    const morning = new Date('2026-03-18T05:00:00Z'); // 10:30 in Kolkata
    const evening = new Date('2026-03-18T13:00:00Z'); // 18:30
    const one = insightsOf({ features: { jam: feature(1, 64) }, timeline: { [dayKey(0)]: { attempts: 1, total_score: 64 } } });
    const texts = plain(ui.welcomeTexts(one.summary, one.insights, '  Asha Rao ', morning));
    assert.equal(texts.title, 'Good morning, Asha');
    assert.equal(texts.date, 'Wednesday, 18 March');
    assert.equal(texts.sub, 'You have completed 1 practice session with an average of 64% (developing) — 1 practice session this week.');
    const none = insightsOf({});
    assert.equal(ui.welcomeTexts(none.summary, none.insights, '', evening).title, 'Good evening');
    assert.match(ui.welcomeTexts(none.summary, none.insights, '', evening).sub, /^Your progress appears here after your first practice\./);
  });
});

describe('help-desk contacts', () => {
  test('lists, texts and records; invalid entries and duplicates dropped', () => {
    const cases = [
      [{ emails: ['Help@School.org', ' help@school.org ', 'bad@nodot', 'two@@x.org', 'sp ace@x.org', 'ok@x.in'] },
        ['help@school.org', 'ok@x.in'], []],
      [{ support_emails: 'a@x.org, b@x.org\nc@x', phones: '+91 98765 43210\n12345, (080) 555-0199' },
        ['a@x.org', 'b@x.org'], ['+91 98765 43210', '(080) 555-0199']],
      [{ email_ids: { main: 'desk@x.org', other: 42 }, support_numbers: { office: '0801234567', bad: '12ab3456789' } },
        ['desk@x.org'], ['0801234567']],
      [{ emails: [], support_emails: ['ignored@x.org'] }, [], []],
      [{ phones: ['123456'] }, [], []],
      ['not a record', [], []],
    ];
    for (const [contacts, emails, phones] of cases) {
      assert.deepEqual(plain(ui.normalizeHelpDeskContacts(contacts)), { emails, phones }, JSON.stringify(contacts));
    }
  });

  test('each list is cut to 20 and the access record is searched in order', () => {
    const many = Array.from({ length: 25 }, (_, i) => `desk${i}@x.org`);
    assert.equal(ui.normalizeHelpDeskContacts({ emails: many }).emails.length, 20);
    const access = { help_desk_contacts: { emails: ['first@x.org'] }, helpDesk: { emails: ['second@x.org'] } };
    assert.deepEqual(plain(ui.helpDeskContactsFromAccess(access).emails), ['first@x.org']);
    assert.deepEqual(plain(ui.helpDeskContactsFromAccess(null)), { emails: [], phones: [] });
  });
});

describe('short dates', () => {
  test('today, yesterday, another day, unparsable', () => {
    const time = (iso) => new Date(iso).toLocaleTimeString('en-IN', { hour: 'numeric', minute: '2-digit' });
    const cases = [
      ['2026-03-18T03:05:00Z', `Today, ${time('2026-03-18T03:05:00Z')}`],
      ['2026-03-17T18:31:00Z', `Today, ${time('2026-03-17T18:31:00Z')}`], // 00:01 local on the 18th
      ['2026-03-17T10:00:00Z', `Yesterday, ${time('2026-03-17T10:00:00Z')}`],
      ['2026-03-02T10:00:00Z', `2 Mar, ${time('2026-03-02T10:00:00Z')}`],
      ['not a time', ''],
      [undefined, ''],
    ];
    for (const [iso, text] of cases) assert.equal(ui.formatShortDay(iso, NOW), text, String(iso));
  });
});

describe('profile photo size', () => {
  test('the longer side is at most 320, rounded, never below 1', () => {
    const cases = [[4000, 3000, 320, 240], [800, 400, 320, 160], [200, 100, 200, 100], [100, 50, 100, 50],
      [1, 5000, 1, 320], [5000, 7, 320, 1], [320, 320, 320, 320]];
    for (const [width, height, w, h] of cases) {
      assert.deepEqual(plain(ui.scaledImageSize(width, height, 320)), { width: w, height: h }, `${width}x${height}`);
    }
  });
});
