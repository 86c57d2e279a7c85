// Grammar GrandMaster's journey screens: the dashboard of sections, a
// section's topics and final test, and a topic's lesson in the chosen help
// language. Everything is built from nodes, so content text is never parsed
// as markup.

function gmProgressHead(label, line, percent) {
  var head = gmNode('div', 'gm-head');
  var text = gmNode('div', 'gm-head-text');
  text.append(gmNode('span', 'gm-head-label', label), gmNode('span', 'gm-head-line', line));
  var bar = gmNode('div', 'wg-progress gm-progress');
  var fill = gmNode('div', 'wg-bar gm-bar');
  fill.style.width = percent + '%';
  bar.append(fill);
  head.append(text, bar);
  return head;
}

function gmShareOf(part, whole) {
  return whole > 0 ? Math.round(part / whole * 100) : 0;
}

function gmSectionProgress(section) {
  return gmState.prog.sections[section.id] || gmDefaultSectionProgress(section, false);
}

// ---- dashboard ----

function showDashboard(keepFocus) {
  gmState.active = null;
  gmPaintScore(0);
  var body = grammarScreen({ name: 'dashboard' }, 'Grammar GrandMaster', 'Your English learning journey', keepFocus);
  var sections = gmSections();
  var passed = sections.filter(function (section) { return gmSectionProgress(section).passed; }).length;
  body.append(gmProgressHead('Journey progress',
    passed + ' / ' + sections.length + ' sections · syllabus score ' + syllabusScore(gmState.prog) + '%',
    gmShareOf(passed, sections.length)));
  var list = gmNode('div', 'gm-section-list');
  sections.forEach(function (section) { list.append(gmSectionCard(section)); });
  body.append(list);
}

function gmSectionBadge(section, progress) {
  var badge;
  if (progress.passed) badge = '✓ Passed';
  else if (progress.unlocked) badge = gmTopicsDone(section, progress) + ' / ' + gmTopics(section).length + ' topics';
  else badge = '🔒 Locked';
  return progress.bestTest > 0 ? badge + ' · best ' + progress.bestTest : badge;
}

function gmSectionCard(section) {
  var progress = gmSectionProgress(section);
  var card = gmButton('gm-card gm-section-card', undefined, function () { showSection(section.id); });
  card.disabled = !progress.unlocked;
  card.classList.toggle('passed', progress.passed);
  card.classList.toggle('locked', !progress.unlocked);
  var text = gmNode('span', 'gm-card-text');
  text.append(gmNode('span', 'gm-card-name', section.name), gmNode('span', 'gm-badge', gmSectionBadge(section, progress)));
  var arrow = gmNode('span', 'gm-card-arrow', progress.unlocked ? '→' : '🔒');
  arrow.setAttribute('aria-hidden', 'true');
  card.append(gmNode('span', 'gm-letter', section.id), text, arrow);
  return card;
}

// ---- section ----

function showSection(sid, keepFocus) {
  var section = gmSection(sid);
  if (!section) {
    showDashboard(keepFocus);
    return;
  }
  gmState.active = null;
  var progress = gmSectionProgress(section);
  var topics = gmTopics(section);
  var done = gmTopicsDone(section, progress);
  var body = grammarScreen({ name: 'section', sid: sid }, 'Section ' + section.id + ' — ' + section.name,
    'Learn each topic in order, then take the test', keepFocus);
  body.append(gmProgressHead('Section progress', done + ' / ' + topics.length + ' topics', gmShareOf(done, topics.length)));
  var list = gmNode('div', 'gm-topic-list');
  topics.forEach(function (topic, index) { list.append(gmTopicTile(section, progress, topic, index)); });
  list.append(gmTestTile(section, progress));
  body.append(list);
}

function gmTopicTile(section, progress, topic, index) {
  var result = progress.topics[topic.id] || gmDefaultTopicProgress();
  var open = gmIsTopicOpen(section, progress, index);
  var tile = gmButton('gm-card gm-topic', undefined, function () { showLesson(section.id, topic.id); });
  tile.disabled = !open;
  tile.classList.toggle('done', result.done);
  tile.classList.toggle('locked', !open);
  var icon = gmNode('span', 'gm-topic-icon', result.done ? '✓' : (open ? String(index + 1) : '🔒'));
  var text = gmNode('span', 'gm-card-text');
  var name = gmNode('span', 'gm-card-name', topic.name);
  if (result.done && result.total > 0 && result.correct / result.total < GM_WEAK_BELOW) {
    name.append(' ', gmNode('span', 'gm-needs-practice', 'needs practice'));
  }
  var note = result.done ? 'Done · ' + result.correct + '/' + result.total : (open ? 'Tap to learn' : 'Locked');
  text.append(name, gmNode('span', 'gm-note', note));
  tile.append(icon, text);
  return tile;
}

function gmTestTile(section, progress) {
  var ready = gmAllTopicsDone(section, progress);
  var size = gmTestQuestions(section).length;
  var tile = gmButton('gm-card gm-topic gm-test-tile', undefined, function () { startTest(section.id); });
  tile.disabled = !ready || size === 0;
  tile.classList.toggle('locked', tile.disabled);
  tile.classList.toggle('passed', progress.passed);
  var note;
  if (progress.passed) note = 'Passed · best ' + progress.bestTest;
  else if (ready) note = 'Pass ' + section.passThreshold + '+ to unlock next';
  else note = 'Finish all topics first';
  var text = gmNode('span', 'gm-card-text');
  text.append(gmNode('span', 'gm-card-name', 'Final Test (' + size + ' questions)'), gmNode('span', 'gm-note', note));
  tile.append(gmNode('span', 'gm-topic-icon gm-star', '★'), text);
  return tile;
}

// ---- lesson ----

// Hindi help falls back to the English text wherever a Hindi one is missing.
function gmHelpText(pair) {
  if (!pair) return '';
  return gmState.lang === 'hi' && pair.hi ? pair.hi : (pair.en || '');
}

function gmHelpNode(tag, className, pair) {
  var node = gmNode(tag, className, gmHelpText(pair));
  if (gmState.lang === 'hi' && pair && pair.hi) node.lang = 'hi';
  return node;
}

function showLesson(sid, tid, keepFocus) {
  var section = gmSection(sid);
  var topic = gmTopic(section, tid);
  if (!topic) {
    showSection(sid, keepFocus);
    return;
  }
  gmState.active = null;
  var lesson = gmLesson(topic);
  var body = grammarScreen({ name: 'lesson', sid: sid, tid: tid }, lesson.title || topic.name,
    'Lesson · ' + (gmState.lang === 'hi' ? 'हिंदी help' : 'English'), keepFocus);
  var card = gmNode('article', 'gm-lesson');
  (lesson.blocks || []).forEach(function (block) { card.append(gmHelpNode('p', 'gm-lesson-block', block)); });
  if (lesson.structure) {
    var structure = gmNode('p', 'gm-structure');
    structure.append(gmNode('span', 'gm-structure-label', 'Structure'), gmNode('span', 'gm-structure-formula', lesson.structure));
    card.append(structure);
  }
  if ((lesson.examples || []).length) {
    var examples = gmNode('ul', 'gm-examples');
    lesson.examples.forEach(function (example) { examples.append(gmNode('li', '', example)); });
    card.append(gmNode('h2', 'gm-lesson-heading', 'Examples'), examples);
  }
  if ((lesson.mistakes || []).length) {
    var mistakes = gmNode('div', 'gm-mistakes');
    mistakes.append(gmNode('h2', 'gm-lesson-heading', '⚠️ Common mistake'));
    lesson.mistakes.forEach(function (mistake) { mistakes.append(gmHelpNode('p', 'gm-mistake', mistake)); });
    card.append(mistakes);
  }
  body.append(card, gmButton('wg-btn wg-btn-primary gm-start', 'Start practice →', function () { startPractice(sid, tid); }));
}
