// The Just A Minute topics, in the order the learner steps through them. Level
// statistics key on a topic's position ("topic_3"), so topics are only ever
// appended, never reordered.
var JAM_TOPICS = [
  'My favourite hobby',
  'The importance of sports in life',
  'The person I admire most',
  'My dream holiday',
  'If I could have any superpower',
  'The best day of my life',
  'Why reading books is important',
  'My favourite festival or celebration',
  'The importance of friendship',
  'If I were the principal of my school',
  'The role of technology in education',
  'My favourite season and why',
  'A movie or book that changed my thinking',
  'The importance of time management',
  'What makes a good leader',
  'My favourite subject in school',
  'The value of honesty',
  'If I could travel back in time',
  'The impact of social media on students',
  'My goals for the next five years'
];
