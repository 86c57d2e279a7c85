// The Just A Minute topics, in the order the learner steps through them. Level
// statistics key on a topic's position ("topic_3"), so topics are only ever
// appended, never reordered.
var JAM_TOPICS = [
  'My favorite hobby',
  'The importance of sports in life',
  'A person I admire the most',
  'My dream vacation',
  'If I could have any superpower',
  'The best day of my life',
  'Why reading books is important',
  'My favorite festival or celebration',
  'The importance of friendship',
  'If I were the principal of my school',
  'The role of technology in education',
  'My favorite season and why',
  'A movie or book that changed my thinking',
  'The importance of time management',
  'What makes a good leader',
  'My favorite subject in school',
  'The value of honesty',
  'If I could travel back in time',
  'The impact of social media on students',
  'My goals for the next five years'
];
