// Grammar GrandMaster's journey: the content record read leniently, the
// learner's stored journey (sections, topics, best tests, weak topics), the
// locks that follow from it and the syllabus-wide score that is recorded.
//
// The journey is the learner's own: a record stored before a section or topic
// was added to the content is completed from the defaults, never replaced, so
// nothing earned is lost when the syllabus grows.

var GM_FEATURE_KEY = 'grammar_grandmaster';
var GM_STORAGE_PREFIX = 'voxwell_gm_';
var GM_WEAK_MIN_QUESTIONS = 2;
var GM_WEAK_BELOW = 0.6;

// ---- content ----

function gmSections() {
  var content = typeof GRAMMAR_GRANDMASTER === 'object' && GRAMMAR_GRANDMASTER !== null ? GRAMMAR_GRANDMASTER : null;
  return content && Array.isArray(content.sections) ? content.sections : [];
}

function gmSection(sid) {
  return gmSections().find(function (section) { return section.id === sid; }) || null;
}

function gmTopics(section) {
  return section && Array.isArray(section.topics) ? section.topics : [];
}

function gmTopic(section, tid) {
  return gmTopics(section).find(function (topic) { return topic.id === tid; }) || null;
}

function gmTestQuestions(section) {
  var test = section && section.finalTest;
  return test && Array.isArray(test.questions) ? test.questions : [];
}

function gmPracticeQuestions(topic) {
  return topic && Array.isArray(topic.practice) ? topic.practice : [];
}

function gmLesson(topic) {
  return (topic && topic.lesson) || {};
}

// ---- the stored journey ----

function gmStorageKey() {
  var learner = typeof state === 'object' && state !== null && state.user ? state.user : null;
  return GM_STORAGE_PREFIX + String((learner && (learner.email || learner.login_uid)) || 'guest');
}

function defaultTopicProgress() {
  return { done: false, correct: 0, total: 0 };
}

function defaultSectionProgress(section, first) {
  var topics = {};
  gmTopics(section).forEach(function (topic) { topics[topic.id] = defaultTopicProgress(); });
  return { unlocked: first, passed: false, bestTest: 0, topics: topics, weak: [] };
}

function defaultProg() {
  var sections = {};
  gmSections().forEach(function (section, index) { sections[section.id] = defaultSectionProgress(section, index === 0); });
  return { updatedAt: '', lang: 'en', sections: sections };
}

function isPlainRecord(value) {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

function wholeCount(value) {
  var number = Number(value);
  return Number.isFinite(number) && number > 0 ? Math.floor(number) : 0;
}

// A stored topic or section keeps what it has; only malformed or missing
// fields fall back, so one bad field never wipes a learner's journey.
function completeTopic(stored) {
  if (!isPlainRecord(stored)) return defaultTopicProgress();
  return { done: stored.done === true, correct: wholeCount(stored.correct), total: wholeCount(stored.total) };
}

function completeSection(stored, section) {
  var topics = {};
  var storedTopics = isPlainRecord(stored.topics) ? stored.topics : {};
  Object.keys(storedTopics).forEach(function (tid) { topics[tid] = completeTopic(storedTopics[tid]); });
  gmTopics(section).forEach(function (topic) {
    if (!topics[topic.id]) topics[topic.id] = defaultTopicProgress();
  });
  return {
    unlocked: stored.unlocked === true,
    passed: stored.passed === true,
    bestTest: wholeCount(stored.bestTest),
    topics: topics,
    weak: Array.isArray(stored.weak) ? stored.weak.filter(function (tid) { return typeof tid === 'string'; }) : []
  };
}

function readStoredProg() {
  try {
    var text = window.localStorage.getItem(gmStorageKey());
    return text ? JSON.parse(text) : null;
  } catch (error) {
    return null;
  }
}

function loadProg() {
  var stored = readStoredProg();
  var prog = defaultProg();
  if (isPlainRecord(stored) && isPlainRecord(stored.sections) && Object.keys(stored.sections).length) {
    Object.keys(stored.sections).forEach(function (sid) {
      if (isPlainRecord(stored.sections[sid])) prog.sections[sid] = completeSection(stored.sections[sid], gmSection(sid));
    });
    prog.updatedAt = typeof stored.updatedAt === 'string' ? stored.updatedAt : '';
    prog.lang = stored.lang === 'hi' ? 'hi' : 'en';
  }
  recomputeUnlocks(prog);
  return prog;
}

function saveProg(prog) {
  prog.updatedAt = new Date().toISOString();
  prog.lang = gmState.lang;
  try {
    window.localStorage.setItem(gmStorageKey(), JSON.stringify(prog));
  } catch (error) {
    // A full or refused storage leaves the journey in memory for this visit.
  }
}

// A section opens only through the pass of the one before it; since a pass is
// never undone, sections only ever unlock.
function recomputeUnlocks(prog) {
  gmSections().forEach(function (section, index) {
    var progress = prog.sections[section.id];
    if (!progress) return;
    var before = index > 0 ? prog.sections[gmSections()[index - 1].id] : null;
    progress.unlocked = index === 0 || Boolean(before && before.passed);
  });
  return prog;
}

function cappedPercent(part, whole) {
  return Math.min(100, Math.round(part / whole * 100));
}

// Every topic and every section test counts as one unit, attempted or not, so
// the score measures coverage of the whole syllabus.
function syllabusScore(prog) {
  var units = 0;
  var sum = 0;
  gmSections().forEach(function (section) {
    var progress = prog.sections[section.id] || defaultSectionProgress(section, false);
    gmTopics(section).forEach(function (topic) {
      units += 1;
      var result = progress.topics[topic.id];
      if (result && result.done && result.total > 0) sum += cappedPercent(result.correct, result.total);
    });
    var testSize = gmTestQuestions(section).length;
    if (testSize > 0) {
      units += 1;
      if (progress.bestTest > 0) sum += cappedPercent(progress.bestTest, testSize);
    }
  });
  return units ? Math.round(sum / units) : 0;
}

function recordSyllabusScore(prog) {
  try {
    recordFeatureProgress(GM_FEATURE_KEY, syllabusScore(prog), { absolute: true });
  } catch (error) {
    console.error('[grammar] record failed', error);
  }
}

// ---- questions of a section ----

function topicsDone(section, progress) {
  return gmTopics(section).filter(function (topic) {
    var result = progress.topics[topic.id];
    return Boolean(result && result.done);
  }).length;
}

function allTopicsDone(section, progress) {
  return topicsDone(section, progress) === gmTopics(section).length;
}

// The first topic is always open; each later one opens when the one before it is done.
function isTopicOpen(section, progress, index) {
  if (index === 0) return true;
  var before = gmTopics(section)[index - 1];
  return Boolean(before && progress.topics[before.id] && progress.topics[before.id].done);
}

// Topics of this section the learner got mostly wrong in a test, weakest
// first; a topic met once, or a mixed question, says too little to list.
function weakTopics(section, perTopic) {
  return gmTopics(section).map(function (topic) {
    var tally = perTopic[topic.id];
    return tally ? { id: topic.id, name: topic.name, accuracy: tally.correct / tally.total, total: tally.total } : null;
  }).filter(function (entry) {
    return entry && entry.total >= GM_WEAK_MIN_QUESTIONS && entry.accuracy < GM_WEAK_BELOW;
  }).sort(function (a, b) { return a.accuracy - b.accuracy; });
}
