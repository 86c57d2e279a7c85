// The tongue twister lab, run from the real page and scripts against stand-in
// devices: the attempt and run scores, five recorded attempts analysed one
// after another, and the ways a run can fail or be left.

import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { bootPractice, click, drillReport, storedLevels, storedProgress, text } from './support/practice-page.mjs';

const plain = (value) => JSON.parse(JSON.stringify(value));

describe('twister scores', () => {
  const runs = [
    { scores: [40, 60, 80, 100, 100], accuracy: 76, change: 60, consistency: 42, items: ['Scored from actual spoken attempts', 'Performance improved over attempts'] },
    { scores: [80, 70, 60, 60, 60], accuracy: 66, change: -20, consistency: 80, items: ['Scored from actual spoken attempts', 'Performance dipped in later attempts'] },
    { scores: [70, 70, 70, 70, 70], accuracy: 70, change: 0, consistency: 100, items: ['Scored from actual spoken attempts', 'Performance improved over attempts'] },
    { scores: [0, 0, 0, 0, 0], accuracy: 0, change: 0, consistency: 100, items: ['No speech detected. Scores are zero by design.'] },
  ];
  for (const run of runs) {
    test(`attempts ${run.scores.join(', ')}`, async () => {
      const { window } = await bootPractice();
      const attempts = run.scores.map((score, i) => ({ number: i + 1, score, errors: 0, errorTypes: ['minor timing'] }));
      const result = plain(window.buildTwisterResultsFromAttempts(attempts));
      assert.deepEqual([result.overallAccuracy, result.improvementRate, result.consistency], [run.accuracy, run.change, run.consistency]);
      assert.deepEqual(result.consistencyItems.map((item) => item.text), run.items);
    });
  }

  test('no attempts at all', async () => {
    const { window } = await bootPractice();
    const result = plain(window.buildTwisterResultsFromAttempts([]));
    assert.deepEqual([result.overallAccuracy, result.consistency, result.improvementRate], [0, 0, 0]);
    assert.deepEqual(result.attempts, [{ number: 1, score: 0, errors: 0, errorTypes: ['no speech detected'] }]);
    assert.deepEqual(result.consistencyItems, [{ type: 'warning', icon: '⚠️', text: 'No usable speech detected across attempts.' }]);
  });

  const attempts = [
    { spoken: 'pad kid poured cod', score: 67, errors: 2, types: ['missed words'] },
    { spoken: 'pad kid poured curd pulled cod', score: 100, errors: 0, types: ['minor timing'] },
    { spoken: 'pad', score: 0, errors: 5, types: ['no speech detected'] },
    { spoken: 'pad um kid poured curd pulled cod', score: 92, errors: 0, types: ['sound substitutions'] },
  ];
  for (const attempt of attempts) {
    test(`"Pad kid poured curd pulled cod" said as "${attempt.spoken}"`, async () => {
      const { window } = await bootPractice();
      const expected = window.tokenizeWords('Pad kid poured curd pulled cod');
      const result = plain(window.scoreTwisterAttempt(2, expected, drillReport({ transcript: attempt.spoken })));
      assert.deepEqual(result, { number: 2, score: attempt.score, errors: attempt.errors, errorTypes: attempt.types });
    });
  }
});

async function openTwister(window, clock, id = 'e1') {
  window.showView('home');
  click(window, '#goto-twister');
  window.document.querySelector(`[data-twister-id="${id}"]`).click();
  await clock.settle();
}

async function recordAttempt(window, clock, seconds = 3) {
  click(window, '#twister-record-btn');
  await clock.settle();
  await clock.advance(seconds * 1000);
  click(window, '#twister-record-btn');
  await clock.settle();
}

describe('a twister run', () => {
  test('five attempts, analysed strictly one after another, scored, shown and recorded', async () => {
    const { window, devices, clock } = await bootPractice();
    await openTwister(window, clock);
    assert.equal(text(window, 'twister-text'), 'Red lorry, yellow lorry');
    assert.equal(text(window, 'twister-focus'), 'Focus: R, L');
    assert.equal(text(window, 'twister-mic-status'), 'Microphone ready');
    const spoken = ['red lorry', 'red lorry yellow', 'red lorry yellow lorry', 'red lorry yellow lorry', 'red lorry yellow lorry'];
    let inFlight = 0;
    let overlapped = false;
    devices.analyzeSpeech = async () => {
      inFlight += 1;
      overlapped = overlapped || inFlight > 1;
      await new Promise((resolve) => setImmediate(resolve));
      inFlight -= 1;
      return drillReport({ transcript: spoken[devices.speechCalls.length - 1] });
    };
    for (let n = 1; n <= 5; n += 1) {
      assert.equal(text(window, 'twister-attempt-label'), `Attempt ${n} of 5`);
      assert.equal(window.document.querySelectorAll('#twister-attempt-dots .completed').length, n - 1);
      await recordAttempt(window, clock, n);
    }
    await clock.settle();
    assert.equal(window.state.currentView, 'twisterResults');
    assert.equal(overlapped, false);
    assert.equal(devices.recorders.at(-1).slice, undefined, 'attempts record in one piece');
    assert.deepEqual(devices.speechCalls.map((call) => [call[1], call[2], call[3], call[4]]),
      [1, 2, 3, 4, 5].map((n) => [n, 'Red lorry, yellow lorry', '', 8]));
    assert.equal(text(window, 'twister-accuracy-value'), '85%');
    assert.equal(text(window, 'twister-improvement-value'), '+50%');
    assert.deepEqual([...window.document.querySelectorAll('#twister-chart .twister-bar-value')].map((bar) => bar.textContent),
      ['50%', '75%', '100%', '100%', '100%']);
    assert.equal(window.document.querySelector('#twister-details-list .twister-detail-text').textContent, '2 errors: missed words');
    assert.equal(storedProgress(window).features.twister.last_score, 85);
    assert.equal(storedLevels(window).twister.easy.e1, 85);

    click(window, '#twister-view-details');
    assert.equal(window.document.getElementById('twister-details-modal').hidden, false);
    click(window, '#twister-details-close');
    assert.equal(window.document.getElementById('twister-details-modal').hidden, true);

    window.document.querySelectorAll('.twister-metric-card')[1].click();
    assert.equal(text(window, 'detail-panel-title'), 'Consistency');
    assert.match(text(window, 'detail-why-matters'), /^What Affects This:• /);
    assert.equal(window.document.getElementById('detail-example-section').hidden, true);
    assert.equal(window.document.getElementById('detail-words-section').hidden, true);
  });

  test('an attempt too small is refused and keeps its number; a failed analysis records 0', async () => {
    const { window, devices, clock } = await bootPractice();
    await openTwister(window, clock);
    devices.recordingBytes = 50;
    await recordAttempt(window, clock);
    assert.match(devices.alerts[0], /^Tongue Twister: we could not capture clear audio/);
    assert.equal(text(window, 'twister-status'), 'No clear audio captured. Tap and record again.');
    assert.equal(text(window, 'twister-attempt-label'), 'Attempt 1 of 5');
    devices.recordingBytes = 4096;
    devices.analyzeSpeech = async () => { throw new Error('Speech model not ready'); };
    for (let n = 1; n <= 5; n += 1) await recordAttempt(window, clock);
    await clock.settle();
    assert.equal(window.state.currentView, 'twisterResults');
    assert.equal(devices.speechCalls.length, 1);
    assert.equal(text(window, 'twister-accuracy-value'), '0%');
    assert.equal(storedProgress(window).features.twister.last_score, 0);
  });

  test('leaving half-way through the analyses shows and records nothing', async () => {
    const { window, devices, clock } = await bootPractice();
    await openTwister(window, clock);
    const answers = [];
    devices.analyzeSpeech = () => new Promise((resolve) => { answers.push(resolve); });
    for (let n = 1; n <= 5; n += 1) await recordAttempt(window, clock);
    assert.equal(window.state.currentView, 'twisterProcessing');
    answers[0](drillReport({ transcript: 'red lorry yellow lorry' }));
    await clock.settle();
    click(window, '#mode-nav-home-btn');
    answers[1](drillReport({ transcript: 'red lorry yellow lorry' }));
    await clock.settle();
    assert.equal(devices.speechCalls.length, 2);
    assert.equal(window.state.currentView, 'home');
    assert.equal(storedProgress(window).features, undefined);
    assert.equal(window.twisterState.isProcessing, false);
    assert.equal(window.twisterState.attempts.length, 0);
  });

  test('without a microphone the record button asks for it', async () => {
    const { window, devices, clock } = await bootPractice({ microphone: new Error('no device') });
    await openTwister(window, clock);
    assert.equal(text(window, 'twister-mic-status'), 'Microphone access denied');
    assert.equal(text(window, 'twister-mic-health'), 'Microphone access denied. Check permissions/device.');
    click(window, '#twister-record-btn');
    await clock.settle();
    assert.deepEqual(devices.alerts, ['Please allow microphone access first.']);
  });
});
