// Grammar GrandMaster's finished practice and test: what each changes in the
// journey (saved and recorded at once), and the result screens.

function gmResultScreen(name, title, subtitle) {
  var active = gmState.active;
  var body = grammarScreen({ name: name, sid: active.sid, tid: active.tid }, title, subtitle);
  var card = gmNode('div', 'gm-result');
  body.append(card);
  return card;
}

function gmResultFigure(emoji, correct, count, className) {
  var figure = gmNode('div', 'gm-result-figure');
  var icon = gmNode('span', 'gm-result-emoji', emoji);
  icon.setAttribute('aria-hidden', 'true');
  figure.append(icon, gmNode('span', 'gm-result-count ' + (className || ''), correct + ' / ' + count));
  return figure;
}

function finishPractice() {
  var active = gmState.active;
  var section = gmSection(active.sid);
  var topic = gmTopic(section, active.tid);
  var progress = gmSectionProgress(section);
  var count = active.qs.length;
  // The latest practice stands for the topic, even when it went worse.
  progress.topics[active.tid] = { done: true, correct: active.correct, total: count };
  gmState.prog.sections[section.id] = progress;
  saveProg(gmState.prog);
  recordSyllabusScore(gmState.prog);
  var card = gmResultScreen('practiceResult', (gmLesson(topic).title || topic.name) + ' — Done', 'Practice complete');
  card.append(gmResultFigure(gmShareOf(active.correct, count) >= 60 ? '🎉' : '💪', active.correct, count));
  var message = 'Topic practice complete' + (gmAllTopicsDone(section, progress) ? ' — the Final Test is unlocked!' : '');
  card.append(gmNode('p', 'gm-result-message', message),
    gmButton('wg-btn wg-btn-primary', 'Continue →', function () { showSection(section.id); }));
}

function finishTest() {
  var active = gmState.active;
  var section = gmSection(active.sid);
  var progress = gmSectionProgress(section);
  var count = active.qs.length;
  var threshold = section.passThreshold;
  var passed = active.correct >= threshold;
  progress.bestTest = Math.max(progress.bestTest, active.correct);
  if (passed) progress.passed = true;
  var weak = gmWeakTopics(section, active.perTopic);
  progress.weak = weak.map(function (entry) { return entry.id; });
  gmState.prog.sections[section.id] = progress;
  recomputeUnlocks(gmState.prog);
  saveProg(gmState.prog);
  recordSyllabusScore(gmState.prog);

  var card = gmResultScreen('testResult', 'Section ' + section.id + ' — Result', passed ? 'Passed' : 'Try again');
  card.append(gmResultFigure(passed ? '🏅' : '🔁', active.correct, count, passed ? 'pass' : 'fail'));
  card.append(gmNode('p', 'gm-result-message', passed
    ? 'Great work! You passed (needed ' + threshold + ').'
    : 'Almost! You need ' + threshold + ' to pass.'));
  if (passed) card.append(gmNode('p', 'gm-unlocked', gmUnlockLine(section)));
  if (weak.length) card.append(gmWeakList(weak));
  var actions = gmNode('div', 'gm-result-actions');
  actions.append(gmButton('wg-btn', '↺ Retry test', function () { startTest(section.id); }));
  if (weak.length) {
    actions.append(gmButton('wg-btn', '📖 Revise weak topic', function () { showLesson(section.id, weak[0].id); }));
  }
  actions.append(gmButton('wg-btn wg-btn-primary', 'Back to section', function () { showSection(section.id); }));
  card.append(actions);
}

function gmUnlockLine(section) {
  var sections = gmSections();
  var next = sections[sections.indexOf(section) + 1];
  return next ? '🎉 Section ' + next.id + ' unlocked!' : '🏆 You finished the last section!';
}

function gmWeakList(weak) {
  var box = gmNode('div', 'gm-weak');
  box.append(gmNode('p', 'gm-weak-title', 'Revise these topics:'));
  var list = gmNode('ul', 'gm-weak-list');
  weak.forEach(function (entry) {
    list.append(gmNode('li', '', entry.name + ' — ' + Math.round(entry.accuracy * 100) + '%'));
  });
  box.append(list);
  return box;
}
