// Skill levels and score bands shared by the interview report and the
// dashboard, so a score reads the same wherever it is shown.

var SKILL_LEVELS = [
  { key: 'start', label: 'Getting started', min: 0, color: '#b45309' },
  { key: 'developing', label: 'Developing', min: 50, color: '#0369a1' },
  { key: 'proficient', label: 'Proficient', min: 70, color: '#0f766e' },
  { key: 'advanced', label: 'Advanced', min: 85, color: '#4338ca' }
];

// The level is the last one whose minimum the unrounded score reaches, so
// 84.6 is still "Proficient" even though it is shown as 85.
function skillLevel(score) {
  var value = Number(score);
  var level = SKILL_LEVELS[0];
  if (!Number.isFinite(value)) return level;
  SKILL_LEVELS.forEach(function (candidate) {
    if (value >= candidate.min) level = candidate;
  });
  return level;
}

function scoreBand(score) {
  var value = Number(score);
  if (value >= 70) return 'high';
  if (value >= 50) return 'mid';
  return 'low';
}
