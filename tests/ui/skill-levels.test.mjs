import { test } from 'node:test';
import assert from 'node:assert/strict';
import { loadUi } from './support/load-ui.mjs';

const ui = loadUi({ scripts: ['app/skill-levels.js'] });

test('skill level uses the unrounded score and band thresholds', () => {
  const cases = [
    [0, 'start', 'low'], [49.9, 'start', 'low'], [50, 'developing', 'mid'],
    [69.99, 'developing', 'mid'], [70, 'proficient', 'high'], [84.6, 'proficient', 'high'],
    [85, 'advanced', 'high'], [100, 'advanced', 'high'], ['n/a', 'start', 'low'], [-5, 'start', 'low']
  ];
  for (const [score, level, band] of cases) {
    assert.equal(ui.skillLevel(score).key, level, `level of ${score}`);
    assert.equal(ui.scoreBand(score), band, `band of ${score}`);
  }
  assert.equal(ui.skillLevel(84.6).label, 'Proficient');
});
