// Texts of the accent clarity meter: the passages a learner reads aloud and the
// explanations behind its sound-group bars and pattern flags.
//
// A passage is drawn at random for every attempt, so the order of the list
// means nothing. Each is two or three sentences, short enough to read well
// inside the analyzer's thirty seconds and long enough to give the scoring its
// eight spoken words; numbers are spelled out so each word is read one way only.
var READING_PASSAGES = [
  'I keep a small notebook for new English words. Each evening I write down three words I heard that day, with a sentence for each one.',
  'Our school library opens at eight. I like to sit by the window and read about the planets. The librarian always saves the newest space books for me.',
  'My grandmother grows tomatoes and mint on our balcony. Every Sunday she shows me how much water each plant needs. Last week we picked our first ripe tomato together.',
  'Before an exam, I list the topics I find hardest. I revise those first, while my mind is fresh, and leave the easy ones for the evening.',
  // Uses every letter from a to z.
  'Before the science quiz, six of us met in the library to revise. We worked through every tricky question and joked about the puzzles we could not solve.',
  'The first monsoon rain arrived late in the afternoon. Children ran out to splash in the puddles, and the whole street smelled of wet earth.',
  'On Sunday mornings, I help my father make breakfast. He cuts the vegetables, I stir the pot, and together we set the table for the whole family.',
  // A twister of S against SH.
  'Seven shy sheep shared a short, sweet sleep in the shade. The shepherd\'s sister sang softly, and the sleepy sheep stayed still until sunset.',
  'Plants make their own food from sunlight, water and air. This process takes place in their green leaves, and it also gives us the oxygen we breathe.',
  'Our online class starts at nine, so I check my microphone and camera a few minutes early. A quiet corner and a glass of water help me focus.',
  'Our cricket team practises every evening after school. The coach tells us to warm up properly, drink plenty of water and cheer for each other, even after a loss.',
  // A twister of TH against T.
  'Thirteen thin thrushes sat on a thick, thorny branch. They thought the thunder was a threat, so they tucked in their wings and twittered together.',
  'At the market, my mother bought two kilos of onions and some fresh coriander. The shopkeeper added a few lemons for free, with a smile.',
  'Getting enough sleep helps us learn. While we rest, the brain sorts out what we studied during the day, so a good night\'s sleep before a test really matters.',
  'Speaking in front of the class can feel scary at first. Take a slow breath, look at a friendly face, and begin with a short, clear sentence.'
];

// The explanation behind each sound-group bar. The bars are worked out from
// the passage's overall score, not measured sound by sound, so these texts say
// what usually goes wrong with the sounds rather than claiming it was heard.
// Confusions are shown as pairs of real words ("pin" heard as "bin"), which a
// learner can say and compare.
var SOUND_GROUP_DETAILS = {
  'S / Z': {
    simple: 'S is a hissing sound made with no voice, as in sun. Z is the same hissing sound with your voice buzzing, as in zoo.',
    whatHappened: 'This bar estimates how clearly your S and Z sounds came through, judged from how well the meter understood your whole reading. When it is low, the usual reasons are that Z became J, so "zest" sounded like "jest" and "raise" like "rage", or that Z lost its buzz and became S, so "prize" sounded like "price" and "eyes" like "ice".',
    whyItMatters: 'Many English words differ only by S or Z: price and prize, rice and rise, peace and peas. The S at the end of many plurals and verbs is really a Z, as in dogs, plays and goes, so a missing buzz can change the word or make a listener stop and guess. Adding a short I sound before S at the start of words like school and station also makes them harder to catch.',
    howToImprove: [
      'For S, bring the tip of your tongue close to the gum ridge behind your upper front teeth, keep your teeth nearly together, and let the air hiss out.',
      'For Z, keep exactly the same position and add your voice: touch your throat and feel the buzz.',
      'Keep the tongue close to the ridge without touching it for Z; if it presses against the roof of your mouth and then lets go, the sound becomes J.',
      'Practise pairs slowly, then faster: price and prize, rice and rise, ice and eyes.',
      'Keep the buzz at the end of plurals like dogs, bags and trees.'
    ],
    exampleWords: ['sun', 'zoo', 'price', 'prize', 'zero', 'dogs']
  },
  'SH / CH': {
    simple: 'SH is a soft, steady rush of air, as in ship. CH starts with a short stop that opens into SH, as in chip, and J is the same movement with your voice on, as in jam.',
    whatHappened: 'This bar estimates how clearly your SH and CH sounds came through, judged from how well the meter understood your whole reading. When it is low, the usual reason is that these sounds were mixed with S or with each other: S and SH swapped, so "same" sounded like "shame" or "sheet" like "seat", or SH began with a stop, so "share" turned into "chair".',
    whyItMatters: 'Swapping these sounds turns one real word into another: sip and ship, sea and she, shop and chop, wash and watch. The listener hears the wrong word first and then has to work out what you meant.',
    howToImprove: [
      'For SH, raise the front of your tongue close to the roof of your mouth, just behind the gum ridge, a little further back than for S, without touching it.',
      'Round your lips and push them forward slightly, so that SH sounds deeper and softer than the thin hiss of S.',
      'For CH, press your tongue against that same spot, hold the air for a moment, then let it go into SH, as in chip and watch.',
      'For J, make the same movement as CH with your voice on: cheap and jeep, choke and joke.',
      'Practise pairs slowly, then faster: sip and ship, shop and chop, wash and watch.'
    ],
    exampleWords: ['shop', 'chop', 'wash', 'watch', 'fresh', 'jacket']
  },
  'TH': {
    simple: 'English has two TH sounds, both made with the tongue against the upper front teeth: one with no voice, as in think, and one with a buzz, as in this.',
    whatHappened: 'This bar estimates how clearly your TH sounds came through, judged from how well the meter understood your whole reading. TH is one of the hardest sounds for Indian English speakers, because many Indian languages put a T or D made at the teeth in its place. Then "thin" sounds like "tin", "three" like "tree", and "they" like "day".',
    whyItMatters: 'TH is in some of the most common English words: the, this, that, they, think and with. When it turns into T or D, pairs like thank and tank, thought and taught, or then and den blur together, and the listener has to guess from the rest of the sentence.',
    howToImprove: [
      'Put the tip of your tongue lightly against the back of your upper front teeth, or just between your teeth.',
      'Leave a thin gap and blow: the air should keep flowing, not stop and burst out as it does for T.',
      'For think, use air only; for this, keep the same position and add your voice, so you feel a buzz.',
      'Hold the TH for a second before moving to the vowel, and shorten it as it gets easier.',
      'Practise pairs slowly, then faster: tin and thin, tree and three, day and they.'
    ],
    exampleWords: ['think', 'three', 'bath', 'this', 'mother', 'together']
  },
  'Plosives': {
    simple: 'P, B, T, D, K and G are stop sounds: the air is blocked completely for a moment and then let go with a small pop.',
    whatHappened: 'This bar estimates how clearly your stop sounds came through, judged from how well the meter understood your whole reading. At the start of a stressed syllable, English P, T and K come with a small puff of air. Many Indian English speakers say them without the puff, so to other listeners "pin" can sound like "bin", "time" like "dime" and "coat" like "goat". Stops at the ends of words are sometimes dropped too, so "cold" sounds like "coal".',
    whyItMatters: 'Stop sounds are in almost every English word, and the puff after P, T and K is one of the main ways listeners tell them apart from B, D and G. Many Indian English speakers also curl the tongue tip back for T and D; English T and D are made further forward, with the tip on the gum ridge, which gives them a lighter, crisper sound.',
    howToImprove: [
      'Close your lips for P and B, touch the gum ridge behind your upper front teeth with your tongue tip for T and D, and raise the back of your tongue for K and G.',
      'Hold a thin strip of paper in front of your lips and say pin, ten and cat: the paper should move with the puff of air.',
      'Say bin, den and gate the same way: the paper should hardly move, because B, D and G have no puff.',
      'There is no puff after S either, so compare pin with spin and top with stop.',
      'Finish every stop at the end of a word: the D in cold, the P in help and the G in bag.'
    ],
    exampleWords: ['pen', 'bag', 'time', 'desk', 'cold', 'gate']
  }
};

// The explanation behind each pattern flag: a warning sign for a problem, a
// blue diamond for a strength. "No clear speech captured" has no entry on
// purpose: there is nothing to explain beyond the suggestion shown with it.
var PATTERN_FLAG_DETAILS = {
  'End sounds dropped': {
    icon: '⚠️',
    simple: 'Some words were cut short or not heard, often because their last sound faded away.',
    explanation: 'The meter heard noticeably fewer words than the passage has. This happens when the last sounds of words are dropped, so that short words merge with their neighbours or vanish, and also when part of the passage is skipped. English often carries meaning in its final sounds: the D of a past tense, the S of a plural, the T of words like last and must.',
    example: '"She asked for two books" can sound like "She ask for two book" when the final T and S are dropped.',
    tips: [
      'Finish each word before you start the next, especially its last consonant.',
      'Say past-tense and plural endings clearly: walked, played, books, bags.',
      'Read the whole passage at a calm pace, right to the last word.'
    ]
  },
  'Vowel length inconsistent': {
    icon: '⚠️',
    simple: 'Your reading speed was far from a comfortable pace, so some vowels were probably rushed or stretched.',
    explanation: 'English uses long and short vowels to tell words apart: seat and sit, pool and pull, heel and hill. When you read much faster than a natural pace, long vowels get squeezed short; when you read very slowly, short vowels get stretched. The meter raises this flag when your speed was far from about 130 words a minute, a comfortable pace for reading aloud.',
    example: '"Please take a seat" said with a short vowel in seat can sound like "Please take a sit".',
    tips: [
      'Read at a steady, comfortable speed: not rushed, not dragged.',
      'Hold long vowels a little longer, as in seat and pool, and keep short ones quick, as in sit and pull.',
      'Practise one sentence with a few long vowels until it sounds even and relaxed.'
    ]
  },
  'Stable pitch control': {
    icon: '🔹',
    simple: 'Your voice sounded steady and natural, with no sudden jumps.',
    explanation: 'Pitch is how high or low your voice is. In clear English the voice rises and falls gently: it lifts on important words and falls at the end of a statement. Your reading was accurate and well paced, which usually goes with steady, well-controlled pitch, so listeners could follow you without effort.',
    example: 'In "I finished my homework", the voice lifts on "finished" and falls gently on "homework" to show that the sentence is complete.',
    tips: [
      'Keep letting your voice fall at the end of statements and rise at the end of yes-or-no questions.',
      'Lift your voice a little on the key word of each sentence to keep it lively.'
    ]
  },
  'Good word boundaries': {
    icon: '🔹',
    simple: 'Your words were clearly separated, so a listener could tell where each one began and ended.',
    explanation: 'A listener has to find where one word stops and the next one starts. You joined words smoothly where English joins them but kept each word whole, so the meter could match almost every word you read to the passage.',
    example: '"Pick it up" flows as one smooth group, with the K running into "it" and the T running into "up", yet a listener still hears three separate words.',
    tips: [
      'Keep linking a final consonant to the vowel that follows, as in pick it up and turn off.',
      'Pause at commas and full stops, not in the middle of a phrase.'
    ]
  }
};
