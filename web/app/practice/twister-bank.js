// The tongue twisters of the twister lab, by difficulty. Level statistics are
// keyed on a twister's id, so an id stays with its text for good: new twisters
// get new ids rather than taking over an old one.
//
// The texts are traditional twisters. Each is read against the learner's
// transcript word by word, so punctuation is only for reading; the focus
// labels are the chips shown beside it.
var TONGUE_TWISTERS = {
  easy: [
    { id: 'e1', text: 'Red lorry, yellow lorry', focus: ['R', 'L'] },
    { id: 'e2', text: 'Unique New York', focus: ['N', 'Y'] },
    { id: 'e3', text: 'Toy boat, toy boat', focus: ['T', 'B'] },
    { id: 'e4', text: 'Fresh French fried fish', focus: ['F', 'SH'] },
    { id: 'e5', text: 'Greek grapes, great grapes', focus: ['GR'] },
    { id: 'e6', text: 'Six slippery snails', focus: ['S', 'L'] },
    { id: 'e7', text: 'Truly rural', focus: ['R', 'L'] },
    { id: 'e8', text: 'Good blood, bad blood', focus: ['B', 'D'] },
    { id: 'e9', text: 'Blue bluebird blinks', focus: ['BL'] },
    { id: 'e10', text: 'Quick kiss, quicker kiss', focus: ['K', 'S'] }
  ],
  medium: [
    { id: 'm1', text: 'She sells seashells by the seashore', focus: ['SH', 'S'] },
    { id: 'm2', text: 'How can a clam cram in a clean cream can', focus: ['CL', 'CR'] },
    { id: 'm3', text: 'Peter Piper picked a peck of pickled peppers', focus: ['P'] },
    { id: 'm4', text: 'Black background, brown background', focus: ['B', 'R'] },
    { id: 'm5', text: 'Betty Botter bought some butter', focus: ['B', 'T'] },
    { id: 'm6', text: 'How much wood would a woodchuck chuck', focus: ['W', 'CH'] },
    { id: 'm7', text: 'Lesser leather never weathered wetter weather better', focus: ['L', 'TH', 'W'] },
    { id: 'm8', text: 'Fuzzy Wuzzy was a bear, Fuzzy Wuzzy had no hair', focus: ['Z', 'W'] },
    { id: 'm9', text: 'I saw Susie sitting in a shoeshine shop', focus: ['S', 'SH'] },
    { id: 'm10', text: 'A proper copper coffee pot', focus: ['P', 'C'] }
  ],
  hard: [
    { id: 'h1', text: "The sixth sick sheik's sixth sheep's sick", focus: ['S', 'SH', 'K'] },
    { id: 'h2', text: 'Pad kid poured curd pulled cod', focus: ['P', 'D', 'K'] },
    { id: 'h3', text: 'If a dog chews shoes, whose shoes does he choose', focus: ['CH', 'SH', 'S'] },
    { id: 'h4', text: 'The thirty-three thieves thought they thrilled the throne', focus: ['TH'] },
    { id: 'h5', text: 'Six Czech cricket critics', focus: ['S', 'CH', 'CR'] },
    { id: 'h6', text: 'Imagine an imaginary menagerie manager managing an imaginary menagerie', focus: ['M', 'N', 'J'] },
    { id: 'h7', text: 'Which wristwatches are Swiss wristwatches', focus: ['W', 'S', 'CH'] },
    { id: 'h8', text: 'A skunk sat on a stump and thunk the stump stunk', focus: ['SK', 'ST', 'TH'] },
    { id: 'h9', text: 'Rory the warrior and Roger the worrier were reared wrongly in a rural brewery', focus: ['R', 'W'] },
    { id: 'h10', text: 'Three free throws, three free throws, three free throws', focus: ['TH', 'R', 'F'] }
  ]
};

// What the three result cards mean, opened by tapping a card. The wording
// follows how the lab scores: words heard in place, a late word worth half,
// five attempts averaged; steadiness from the spread of the five scores; the
// last score against the first.
var TWISTER_METRIC_DETAILS = {
  accuracy: {
    icon: '🎯',
    name: 'Accuracy',
    simple: 'How correctly you pronounced each sound',
    explanation: 'After each attempt, we check every word of the tongue twister against what we heard. A word heard clearly in its place counts fully, and a word we found a little late counts as half. That gives each attempt a score out of 100, and your accuracy is the average of your five attempt scores.',
    whatAffectsIt: [
      'Saying every word clearly, including small words like "a" and "the"',
      'Keeping the words in order, without skipping, repeating or adding any',
      'Recording in a quiet place, close enough to the microphone'
    ],
    howToImprove: [
      'Say the twister slowly the first time, one word at a time',
      'Practise the hardest word on its own before saying the whole line',
      'Speed up only when every word is still clear',
      'Listen to your recording and notice which word you missed'
    ]
  },
  consistency: {
    icon: '📈',
    name: 'Consistency',
    simple: 'How steady your pronunciation stays across attempts',
    explanation: 'Consistency shows how close your five attempt scores are to each other. When all five scores are the same, consistency is 100. The more your scores jump up and down from one attempt to the next, the lower it goes. A steady score means your mouth has learned the pattern and can repeat it.',
    whatAffectsIt: [
      'Keeping the same speed in every attempt',
      'Staying relaxed and breathing calmly between attempts',
      'Staying at the same distance from the microphone each time'
    ],
    howToImprove: [
      'Choose a comfortable speed and keep it for all five attempts',
      'Take a slow breath before each attempt',
      'Do not rush the last attempts to finish quickly',
      'Practise the twister a few times before you start recording'
    ]
  },
  improvement: {
    icon: '📊',
    name: 'Improvement',
    simple: 'How much you got better from attempt 1 to attempt 5',
    explanation: 'Improvement is the score of your last attempt minus the score of your first attempt, counted in points. If attempt 1 scored 60 and attempt 5 scored 80, your improvement is +20. A minus number means your last attempt was weaker than your first, often because you were tired or went too fast.',
    whatAffectsIt: [
      'Learning from each attempt and fixing one mistake at a time',
      'How well you already knew the twister at attempt 1',
      'Getting tired or rushing in the later attempts'
    ],
    howToImprove: [
      'After each attempt, pick one word to say better next time',
      'Keep the same calm speed instead of going faster each time',
      'Take a short rest if your mouth feels tired',
      'Come back to the same twister another day and compare your scores'
    ]
  }
};
