// Just A Minute, run from the real page and scripts against stand-in devices:
// the drill's own penalties, then whole attempts from the home card to the
// stored result, and the ways an attempt can fail.

import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import {
  bootPractice, click, drillReport, listItems, storedLevels, storedProgress, text, words,
} from './support/practice-page.mjs';

const MINIMAL = 'Minimal or no speech detected. Speak clearly into the microphone.';

describe('JAM penalties', () => {
  // report: overall/fluency/vocal/content all `overall`; `n` transcript words.
  const cases = [
    {
      name: '20 s on the 60-s level: cut short, named in seconds',
      level: 'medium', elapsed: 20, n: 40, overall: 80,
      expect: { score: 40, fluency: 50, vocal: 60, content: 40 },
      first: ['You spoke for only 20s. Aim for 50-60 seconds.', 'analyzer tip'],
    },
    {
      name: 'stopping at once: rate 0, so the slow deduction comes first, then the short one',
      level: 'medium', elapsed: 0, n: 12, overall: 80,
      expect: { score: 20, fluency: 50, vocal: 60, content: 40 },
      first: ['Speaking rate (0 WPM) is too slow. Aim for ~120 WPM.', 'You spoke for only 0s. Aim for 50-60 seconds.', 'analyzer tip'],
    },
    {
      name: 'nine words: everything 0 whatever the analyzer said',
      level: 'easy', elapsed: 30, n: 9, overall: 95,
      expect: { score: 0, fluency: 0, vocal: 0, content: 0 },
      first: [MINIMAL, 'analyzer tip'],
    },
    {
      name: 'Easy cut short below 25 s',
      level: 'easy', elapsed: 24, n: 50, overall: 90,
      expect: { score: 50, fluency: 60, vocal: 70, content: 50 },
      first: ['You spoke for only 24s. Aim for 25-30 seconds.'],
    },
    {
      name: 'Easy at 25 s is not short',
      level: 'easy', elapsed: 25, n: 50, overall: 90,
      expect: { score: 90, fluency: 90, vocal: 90, content: 90 },
      first: ['analyzer tip'],
    },
    {
      name: 'Medium at 50 s is not short; 49 s is',
      level: 'medium', elapsed: 49, n: 100, overall: 90,
      expect: { score: 50, fluency: 60, vocal: 70, content: 50 },
      first: ['You spoke for only 49s. Aim for 50-60 seconds.'],
    },
    {
      name: 'Hard cut short below 75 s',
      level: 'hard', elapsed: 74, n: 150, overall: 90,
      expect: { score: 50, fluency: 60, vocal: 70, content: 50 },
      first: ['You spoke for only 74s. Aim for 75-90 seconds.'],
    },
    {
      name: 'Hard at 75 s is not short',
      level: 'hard', elapsed: 75, n: 150, overall: 90,
      expect: { score: 90, fluency: 90, vocal: 90, content: 90 },
      first: ['analyzer tip'],
    },
    {
      name: 'a full Easy attempt keeps a score that can open Medium',
      level: 'easy', elapsed: 30, n: 65, overall: 95,
      expect: { score: 95, fluency: 95, vocal: 95, content: 95 },
      first: ['analyzer tip'],
    },
    {
      name: 'slow speech loses 20 from the overall only, never below 10',
      level: 'easy', elapsed: 30, n: 20, overall: 25,
      expect: { score: 10, fluency: 25, vocal: 25, content: 25 },
      first: ['Speaking rate (40 WPM) is too slow. Aim for ~120 WPM.'],
    },
  ];

  for (const c of cases) {
    test(c.name, async () => {
      const { window } = await bootPractice();
      const report = drillReport({ transcript: words(c.n), overall: c.overall, improvements: ['analyzer tip'] });
      const result = window.scoreJamAttempt(report, c.elapsed, c.level);
      assert.deepEqual(
        { score: result.score, fluency: result.fluency, vocal: result.vocal, content: result.content }, c.expect);
      assert.deepEqual([...result.improvements].slice(0, c.first.length), c.first);
    });
  }

  test('a transcript the text helper rejects counts as no words', async () => {
    const { window } = await bootPractice();
    const report = drillReport({ transcript: 'No speech detected in this recording, sorry', overall: 80 });
    const result = window.scoreJamAttempt(report, 30, 'easy');
    assert.equal(result.words, 0);
    assert.equal(result.score, 0);
    assert.equal(result.transcript, '');
  });

  test('an unknown level times 60 s and uses the 60-s threshold', async () => {
    const { window } = await bootPractice();
    window.jamState.level = 'expert';
    assert.equal(window.jamDurationSeconds(), 60);
    const result = window.scoreJamAttempt(drillReport({ transcript: words(100), overall: 90 }), 45, 'expert');
    assert.equal(result.improvements[0], 'You spoke for only 45s. Aim for 50-60 seconds.');
  });
});

async function openJam(window) {
  window.showView('home');
  click(window, '#goto-jam');
}

// Starts speaking and lets `seconds` of the countdown run.
async function speakFor(window, clock, seconds) {
  click(window, '#jam-start-btn');
  await clock.settle();
  await clock.advance(seconds * 1000);
}

describe('a JAM attempt', () => {
  test('the setup screen: topic counter wraps both ways, mic line, Listen speaks the topic', async () => {
    const { window } = await bootPractice();
    const spoken = [];
    window.playTTS = async (topic) => { spoken.push(topic); return true; };
    await openJam(window);
    assert.equal(window.state.currentView, 'jamSetup');
    assert.equal(text(window, 'jam-mic-health'), 'Run mic test and speak to verify audibility.');
    assert.equal(text(window, 'jam-topic-counter'), '1/20');
    click(window, '#jam-prev-topic');
    assert.equal(text(window, 'jam-topic-counter'), '20/20');
    assert.equal(text(window, 'jam-topic-text'), 'My goals for the next five years');
    click(window, '#jam-next-topic');
    assert.equal(text(window, 'jam-topic-text'), 'My favourite hobby');
    click(window, '#jam-play-topic');
    assert.deepEqual(spoken, ['My favourite hobby']);
  });

  test('a locked level shows its hint and keeps the level; three good Easy topics open Medium', async () => {
    const { window } = await bootPractice({ levels: { jam: { easy: { topic_0: 90, topic_1: 60 } } } });
    await openJam(window);
    click(window, '[data-jam-level="medium"]');
    assert.equal(window.jamState.level, 'easy');
    assert.match(text(window, 'jam-level-hint'), /^Locked — score 70%\+ average on 3 easy items \(now 2\/3 done, avg 75%\)$/);
    assert.match(window.document.querySelector('[data-jam-level="medium"]').textContent, /🔒$/);

    window.localStorage.setItem('voxwell_levels_learner@example.org',
      JSON.stringify({ jam: { easy: { topic_0: 90, topic_1: 60, topic_2: 70 } } }));
    click(window, '[data-jam-level="medium"]');
    assert.equal(window.jamState.level, 'medium');
    assert.equal(window.document.querySelector('[data-jam-level="medium"]').getAttribute('aria-pressed'), 'true');
  });

  test('a full countdown stops by itself, is analysed, scored, shown and recorded; its result opens Medium', async () => {
    const { window, devices, clock } = await bootPractice({ levels: { jam: { easy: { topic_5: 80, topic_6: 80 } } } });
    devices.analyzeSpeech = async () => drillReport({ transcript: words(65, 'talk'), overall: 95, strengths: ['Clear speech detected with good flow.'] });
    await openJam(window);
    await speakFor(window, clock, 12);
    assert.equal(window.state.currentView, 'jamRecording');
    assert.equal(text(window, 'jam-timer-text'), '18');
    assert.equal(text(window, 'jam-recording-topic'), 'My favourite hobby');
    assert.equal(devices.recorders[0].slice, 100);
    devices.frames.runOne();
    assert.equal(window.document.getElementById('jam-audio-meter').style.width, `${(40 / 96) * 100}%`);

    await clock.advance(18_000 + 5 * 600);
    assert.equal(window.state.currentView, 'jamResults');
    assert.equal(devices.speechCalls.length, 1);
    const [, seconds, prompt, mimeType, maxSeconds] = devices.speechCalls[0];
    assert.deepEqual([seconds, prompt, mimeType, maxSeconds], [30, 'My favourite hobby', 'audio/webm;codecs=opus', 30]);
    assert.equal(text(window, 'jam-score-value'), '95');
    assert.equal(text(window, 'jam-result-title'), 'Excellent! 🌟');
    assert.equal(text(window, 'jam-transcript-stats'), '65 words (130 WPM)');
    assert.deepEqual(listItems(window, 'jam-strengths-list'), ['Clear speech detected with good flow.']);
    assert.deepEqual(listItems(window, 'jam-improvements-list'), []);
    assert.equal(window.document.getElementById('jam-score-ring').style.stroke, '#10b981');
    // Everything the attempt held is let go.
    assert.equal(window.jamState.mediaStream, null);
    assert.ok(devices.contexts.every((context) => context.closed));

    assert.equal(storedProgress(window).features.jam.last_score, 95);
    assert.equal(storedLevels(window).jam.easy.topic_0, 95);
    assert.ok(!window.document.querySelector('[data-jam-level="medium"]').textContent.includes('🔒'));

    click(window, '#jam-new-topic-btn');
    assert.equal(window.state.currentView, 'jamSetup');
    assert.equal(text(window, 'jam-topic-counter'), '2/20');
  });

  test('Stop Early after 20 s on Medium sends 20 s and names them', async () => {
    const { window, devices, clock } = await bootPractice({ levels: { jam: { easy: { topic_0: 80, topic_1: 80, topic_2: 80 } } } });
    devices.analyzeSpeech = async () => drillReport({ transcript: words(40), overall: 80 });
    await openJam(window);
    click(window, '[data-jam-level="medium"]');
    await speakFor(window, clock, 20);
    click(window, '#jam-stop-btn');
    await clock.advance(5 * 600);
    assert.equal(devices.speechCalls[0][1], 20);
    assert.equal(listItems(window, 'jam-improvements-list')[0], 'You spoke for only 20s. Aim for 50-60 seconds.');
    assert.equal(storedLevels(window).jam.medium.topic_0, 40);
  });

  test('a recording too small to use is scored 0 with the capture message, without an analysis', async () => {
    const { window, devices, clock } = await bootPractice();
    devices.recordingBytes = 10;
    await openJam(window);
    await speakFor(window, clock, 31);
    assert.equal(window.state.currentView, 'jamResults');
    assert.equal(devices.speechCalls.length, 0);
    const improvements = listItems(window, 'jam-improvements-list');
    assert.equal(improvements[0], MINIMAL);
    assert.match(improvements[1], /^JAM: we could not capture clear audio \(0 KB\)\. /);
    assert.equal(text(window, 'jam-score-value'), '0');
    assert.equal(storedProgress(window).features.jam.attempts, 1);
  });

  test('an analysis failure shows 0, the minimal-speech message and no transcript, and records 0', async () => {
    const { window, devices, clock } = await bootPractice();
    devices.analyzeSpeech = async () => { throw new Error('Speech model not ready'); };
    await openJam(window);
    await speakFor(window, clock, 31);
    await clock.advance(5 * 600);
    assert.equal(window.state.currentView, 'jamResults');
    assert.equal(listItems(window, 'jam-improvements-list')[0], MINIMAL);
    assert.equal(text(window, 'jam-transcript-text'), 'No transcript available. Make sure you speak clearly during the recording.');
    assert.equal(text(window, 'jam-transcript-stats'), '0 words');
    assert.deepEqual(listItems(window, 'jam-strengths-list'), ['No specific strengths recorded for this duration.']);
    assert.equal(storedProgress(window).features.jam.last_score, 0);
  });

  test('a refused microphone alerts and stays on the setup screen', async () => {
    const refusal = Object.assign(new Error('denied'), { name: 'NotAllowedError' });
    const { window, devices } = await bootPractice({ microphone: refusal });
    await openJam(window);
    click(window, '#jam-start-btn');
    await new Promise((resolve) => setImmediate(resolve));
    assert.deepEqual(devices.alerts, ['Could not access microphone. Please check permissions.']);
    assert.equal(window.state.currentView, 'jamSetup');
  });

  test('the mic check meters the voice and can be stopped; a refused check says so', async () => {
    const { window, devices } = await bootPractice();
    await openJam(window);
    click(window, '#jam-mic-check-btn');
    await new Promise((resolve) => setImmediate(resolve));
    assert.equal(text(window, 'jam-mic-check-btn'), 'Stop Mic Test');
    devices.frames.runOne();
    assert.equal(text(window, 'jam-mic-health'), 'Voice is clearly audible.');
    click(window, '#jam-mic-check-btn');
    assert.equal(text(window, 'jam-mic-health'), 'Mic test stopped. You can run it again anytime.');
    assert.equal(text(window, 'jam-mic-check-btn'), 'Start Mic Test');
    assert.equal(window.document.getElementById('jam-mic-check-meter').style.width, '0%');

    const refused = await bootPractice({ microphone: new Error('no device') });
    await openJam(refused.window);
    click(refused.window, '#jam-mic-check-btn');
    await new Promise((resolve) => setImmediate(resolve));
    const health = refused.window.document.getElementById('jam-mic-health');
    assert.equal(health.textContent, 'Microphone access failed. Check permissions and system input device.');
    assert.ok(health.classList.contains('error'));
    assert.equal(text(refused.window, 'jam-mic-check-btn'), 'Start Mic Test');
  });

  test('a page too busy to run the countdown\'s ticks still ends the answer at its time', async () => {
    const { window, clock } = await bootPractice();
    await openJam(window);
    await speakFor(window, clock, 1);
    // Busy elsewhere: no tick runs for 29.5 s, then the late one does.
    clock.stall(29_500);
    await clock.advance(0);
    assert.equal(window.state.currentView, 'jamProcessing');
    const span = window.recordingSpans.at(-1);
    assert.deepEqual([span.module, span.stoppedAt - span.startedAt], ['JAM', 30_500]);
  });

  test('the last piece of a left recording, handed over late, never joins the next recording', async () => {
    const { window, devices, clock } = await bootPractice();
    devices.analyzeSpeech = async () => drillReport({ transcript: words(60), overall: 90 });
    await openJam(window);
    await speakFor(window, clock, 5);
    const handOver = devices.recorders[0].ondataavailable;
    click(window, '#mode-nav-back-btn');
    await clock.settle();
    click(window, '#goto-jam');
    await speakFor(window, clock, 2);
    const late = new window.Event('dataavailable');
    late.data = new window.Blob([new Uint8Array(9000)], { type: 'audio/webm' });
    handOver(late);
    await clock.advance(28_000 + 5 * 600);
    assert.equal(window.state.currentView, 'jamResults');
    assert.equal(devices.speechCalls.length, 1);
    const sent = Buffer.from(String(devices.speechCalls[0][0]).split(',').pop(), 'base64');
    assert.equal(sent.length, 4096, 'the second recording\'s own piece alone');
  });

  test('a result that arrives after the learner left takes nothing over, not even the next attempt\'s microphone', async () => {
    const { window, devices, clock } = await bootPractice();
    const answers = [];
    devices.analyzeSpeech = () => new Promise((resolve) => { answers.push(resolve); });
    await openJam(window);
    await speakFor(window, clock, 31);
    await clock.advance(5 * 600);
    assert.equal(window.state.currentView, 'jamProcessing');
    click(window, '#mode-nav-back-btn');
    assert.equal(window.state.currentView, 'jamSetup');
    await speakFor(window, clock, 5);
    const nextStream = window.jamState.mediaStream;
    assert.ok(nextStream);
    answers[0](drillReport({ transcript: words(60), overall: 90 }));
    await clock.settle();
    assert.equal(window.state.currentView, 'jamRecording');
    assert.equal(window.jamState.mediaStream, nextStream);
    assert.ok(nextStream.tracks.every((track) => !track.stopped));
    assert.equal(storedProgress(window).features, undefined);
  });
});
