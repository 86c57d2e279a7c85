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

function gmDefaultTopicProgress() {
  return { done: false, correct: 0, total: 0 };
}

function gmDefaultSectionProgress(section, first) {
  var topics = {};
  gmTopics(section).forEach(function (topic) { topics[topic.id] = gmDefaultTopicProgress(); });
  return { unlocked: first, passed: false, bestTest: 0, topics: topics, weak: [] };
}

function defaultProg() {
  var sections = {};
  gmSections().forEach(function (section, index) { sections[section.id] = gmDefaultSectionProgress(section, index === 0); });
  return { updatedAt: '', lang: 'en', sections: sections };
}

function gmIsPlainRecord(value) {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

function gmWholeCount(value) {
  var number = Number(value);
  return Number.isFinite(number) && number > 0 ? Math.floor(number) : 0;
}

// A stored topic or section keeps what it has; only malformed or missing
// fields fall back, so one bad field never wipes a learner's journey.
function gmCompleteTopic(stored) {
  if (!gmIsPlainRecord(stored)) return gmDefaultTopicProgress();
  return { done: stored.done === true, correct: gmWholeCount(stored.correct), total: gmWholeCount(stored.total) };
}

function gmCompleteSection(stored, section) {
  var topics = {};
  var storedTopics = gmIsPlainRecord(stored.topics) ? stored.topics : {};
  Object.keys(storedTopics).forEach(function (tid) { topics[tid] = gmCompleteTopic(storedTopics[tid]); });
  gmTopics(section).forEach(function (topic) {
    if (!topics[topic.id]) topics[topic.id] = gmDefaultTopicProgress();
  });
  return {
    unlocked: stored.unlocked === true,
    passed: stored.passed === true,
    bestTest: gmWholeCount(stored.bestTest),
    topics: topics,
    weak: Array.isArray(stored.weak) ? stored.weak.filter(function (tid) { return typeof tid === 'string'; }) : []
  };
}

function gmReadStoredProg() {
  try {
    var text = window.localStorage.getItem(gmStorageKey());
    return text ? JSON.parse(text) : null;
  } catch (error) {
    return null;
  }
}

function loadProg() {
  var stored = gmReadStoredProg();
  var prog = defaultProg();
  if (gmIsPlainRecord(stored) && gmIsPlainRecord(stored.sections) && Object.keys(stored.sections).length) {
    Object.keys(stored.sections).forEach(function (sid) {
      if (gmIsPlainRecord(stored.sections[sid])) prog.sections[sid] = gmCompleteSection(stored.sections[sid], gmSection(sid));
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

function gmCappedPercent(part, whole) {
  return Math.min(100, Math.round(part / whole * 100));
}

// Every topic and every section test counts as one unit, attempted or not, so
// the score measures coverage of the whole syllabus.
function syllabusScore(prog) {
  var units = 0;
  var sum = 0;
  gmSections().forEach(function (section) {
    var progress = prog.sections[section.id] || gmDefaultSectionProgress(section, false);
    gmTopics(section).forEach(function (topic) {
      units += 1;
      var result = progress.topics[topic.id];
      if (result && result.done && result.total > 0) sum += gmCappedPercent(result.correct, result.total);
    });
    var testSize = gmTestQuestions(section).length;
    if (testSize > 0) {
      units += 1;
      if (progress.bestTest > 0) sum += gmCappedPercent(progress.bestTest, testSize);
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

function gmTopicsDone(section, progress) {
  return gmTopics(section).filter(function (topic) {
    var result = progress.topics[topic.id];
    return Boolean(result && result.done);
  }).length;
}

function gmAllTopicsDone(section, progress) {
  return gmTopicsDone(section, progress) === gmTopics(section).length;
}

// The first topic is always open; each later one opens when the one before it is done.
function gmIsTopicOpen(section, progress, index) {
  if (index === 0) return true;
  var before = gmTopics(section)[index - 1];
  return Boolean(before && progress.topics[before.id] && progress.topics[before.id].done);
}

// Topics of this section the learner got mostly wrong in a test, weakest
// first; a topic met once, or a mixed question, says too little to list.
function gmWeakTopics(section, perTopic) {
  return gmTopics(section).map(function (topic) {
    var tally = perTopic[topic.id];
    return tally ? { id: topic.id, name: topic.name, accuracy: tally.correct / tally.total, total: tally.total } : null;
  }).filter(function (entry) {
    return entry && entry.total >= GM_WEAK_MIN_QUESTIONS && entry.accuracy < GM_WEAK_BELOW;
  }).sort(function (a, b) { return a.accuracy - b.accuracy; });
}
