// Transcript handling shared by every speaking drill (JAM, reading, the
// pronunciation, twister and accent drills): which transcripts count as
// speech, how text becomes comparable words, and the greedy alignment of a
// spoken transcript against the text the learner was asked to say.

// Texts the recogniser or the host put in place of a transcript when there
// was nothing to transcribe; they must never be scored as words.
var NON_SPEECH_TRANSCRIPT_MARKERS = ['no speech detected', 'audio appears to be silent', 'could not load audio'];
var READING_LOOKAHEAD = 2;

function extractTranscriptText(report) {
  if (!report || typeof report !== 'object') return '';
  var transcription = report.transcription && typeof report.transcription === 'object' ? report.transcription : {};
  var candidate = typeof transcription.transcript === 'string' && transcription.transcript.trim()
    ? transcription.transcript
    : (typeof report.transcript === 'string' ? report.transcript : '');
  var text = candidate.trim();
  if (!text) return '';
  var lower = text.toLowerCase();
  if (lower.indexOf('transcription error') === 0) return '';
  for (var i = 0; i < NON_SPEECH_TRANSCRIPT_MARKERS.length; i += 1) {
    if (lower.indexOf(NON_SPEECH_TRANSCRIPT_MARKERS[i]) !== -1) return '';
  }
  return text;
}

// Only a-z and the straight apostrophe make words: digits, hyphens and other
// letters split them, so "one-on-one" is three words and "don’t" (typographic
// apostrophe) is two.
function tokenizeWords(text) {
  return String(text == null ? '' : text).toLowerCase().match(/[a-z']+/g) || [];
}

// One left-to-right pass; each spoken word is used at most once. A word found
// just a little late (one or two extra spoken words before it) is partial;
// the extra words are dropped as stutters or insertions.
function alignReadingWords(expected, spoken) {
  var statuses = [];
  var correct = 0;
  var partial = 0;
  var s = 0;
  (expected || []).forEach(function (word) {
    if (!word || s >= spoken.length) {
      statuses.push('missed');
      return;
    }
    if (spoken[s] === word) {
      statuses.push('correct');
      correct += 1;
      s += 1;
      return;
    }
    for (var j = s + 1; j <= s + READING_LOOKAHEAD && j < spoken.length; j += 1) {
      if (spoken[j] === word) {
        statuses.push('partial');
        partial += 1;
        s = j + 1;
        return;
      }
    }
    statuses.push('missed');
  });
  return { statuses: statuses, correct: correct, partial: partial };
}
