// Practice lists for the pronunciation drill: ten sounds, seven levels, ten
// entries a level. The drill scores the learner by position, so every list is
// read in order and an entry must be something a learner says one way only.
//
// The screen highlights the letters that spell the sound (sh, th, r, l, v, w,
// s or z, and ch/j/ge/dge), so each entry of those sounds only uses those
// letters where they really make the sound: no silent letters, no "sugar"
// under S, no "school" under CH. tests/content/pronunciation.mjs holds every
// entry to that with a pronouncing dictionary.
//
// long_e and short_a are vowel contrasts (sheep/ship, cat/cut), so their lists
// mix both vowels and many levels are minimal pairs, the partners side by side.
var PRONUNCIATION_WORDS = {
  sh: {
    1: ['she', 'shy', 'show', 'ship', 'shop', 'shoe', 'shut', 'fish', 'wish', 'dish'],
    2: ['shell', 'sheep', 'shirt', 'shape', 'share', 'shine', 'shout', 'shake', 'sharp', 'shadow'],
    3: ['shoulder', 'shampoo', 'fishing', 'cushion', 'washing', 'bishop', 'finish', 'polish', 'rubbish', 'foolish'],
    4: ['fashion', 'shivering', 'astonish', 'publisher', 'marshmallow', 'sharpener', 'refreshing', 'vanishing', 'nourishing', 'shopkeeper'],
    5: ['shrink', 'shrimp', 'shred', 'shrug', 'shrub', 'splash', 'flash', 'crash', 'brush', 'fresh'],
    6: ['establishment', 'accomplishment', 'punishment', 'relationship', 'championship', 'membership', 'refreshment', 'shuttlecock', 'distinguished', 'fellowship'],
    7: ['she sells shiny seashells', 'fresh fish shop', 'short sharp shock', 'shiny shells shimmer', 'shy sheep shiver', 'she shops for shoes', 'sharks share fish', 'shut the shop shutters', 'she washes shirts', 'push the shiny shovel']
  },
  th: {
    1: ['the', 'this', 'that', 'then', 'they', 'thin', 'bath', 'with', 'both', 'moth'],
    2: ['think', 'thank', 'thumb', 'thick', 'thing', 'teeth', 'mouth', 'other', 'mother', 'father'],
    3: ['thunder', 'thirsty', 'nothing', 'birthday', 'weather', 'brother', 'healthy', 'north', 'earth', 'cloth'],
    4: ['theatre', 'athletic', 'everything', 'together', 'thoughtful', 'something', 'grandfather', 'sympathy', 'method', 'thirteen'],
    5: ['three', 'throw', 'throat', 'thread', 'thrill', 'thrust', 'strength', 'length', 'months', 'sixth'],
    6: ['mathematics', 'thermometer', 'enthusiastic', 'sympathetic', 'brotherhood', 'thankfulness', 'throughout', 'nevertheless', 'authority', 'thunderstorm'],
    7: ['think thick thoughts', 'these three things', 'the thin thread', 'the other brother', 'thunder in the north', 'three thin feathers', 'they thought it through', 'thank the thoughtful teacher', 'this is the truth', 'both thumbs are thick']
  },
  r: {
    1: ['red', 'run', 'rat', 'rain', 'ring', 'rock', 'road', 'rope', 'room', 'rug'],
    2: ['river', 'rabbit', 'ready', 'right', 'robot', 'rainbow', 'rice', 'ribbon', 'roof', 'rest'],
    3: ['rocket', 'carrot', 'parrot', 'around', 'sorry', 'hero', 'arrow', 'berry', 'giraffe', 'story'],
    4: ['remember', 'tomorrow', 'direction', 'hurricane', 'rectangle', 'carpenter', 'referee', 'arrival', 'umbrella', 'horizon'],
    5: ['bread', 'green', 'train', 'grass', 'fruit', 'string', 'spring', 'scream', 'crowd', 'drum'],
    6: ['refrigerator', 'restaurant', 'transportation', 'responsibility', 'representative', 'international', 'agriculture', 'temperature', 'grandparents', 'environment'],
    7: ['rabbits run round', 'rain on red roofs', 'ride the red rocket', 'rosy red roses', 'pretty parrots rest', 'three green trees', 'robots repair rockets', 'read the rules carefully', 'brown bread crumbs', 'rivers run over rocks']
  },
  l: {
    1: ['leg', 'lip', 'lid', 'log', 'lot', 'low', 'look', 'ball', 'bell', 'hill'],
    2: ['light', 'lemon', 'lion', 'lucky', 'ladder', 'lazy', 'yellow', 'pillow', 'apple', 'table'],
    3: ['leaf', 'listen', 'balloon', 'jelly', 'melon', 'silver', 'pencil', 'camel', 'towel', 'school'],
    4: ['elephant', 'lollipop', 'helicopter', 'telephone', 'beautiful', 'delicious', 'balance', 'volcano', 'holiday', 'celebrate'],
    5: ['black', 'clean', 'flag', 'glass', 'plant', 'sleep', 'milk', 'help', 'world', 'gold'],
    6: ['electricity', 'intelligent', 'calculator', 'volleyball', 'playground', 'illustration', 'unbelievable', 'literature', 'particularly', 'floodlight'],
    7: ['lazy lions lie', 'lovely little lambs', 'lemon lime jelly', 'blue balloons float', 'yellow leaves fall', 'light the little lamp', 'the lake looks lovely', 'clean the glass bowl', 'pull the blue ball', 'eleven little lilies']
  },
  v: {
    1: ['van', 'vet', 'vase', 'vote', 'vine', 'five', 'love', 'give', 'have', 'cave'],
    2: ['very', 'voice', 'visit', 'valley', 'seven', 'never', 'over', 'movie', 'oven', 'wave'],
    3: ['violin', 'village', 'vanilla', 'clever', 'travel', 'eleven', 'invite', 'brave', 'olive', 'leave'],
    4: ['vegetable', 'vacation', 'volunteer', 'adventure', 'universe', 'vitamin', 'favourite', 'evening', 'television', 'video'],
    5: ['gloves', 'solve', 'twelve', 'shelves', 'wolves', 'involve', 'carve', 'curved', 'served', 'drives'],
    6: ['vocabulary', 'vegetarian', 'university', 'conversation', 'investigation', 'observation', 'revolution', 'development', 'everywhere', 'adventurous'],
    7: ['seven velvet vests', 'visit the village vet', 'very valuable vases', 'five vans arrive', 'vivid violet vines', 'a very brave voice', 'heavy velvet covers', 'above the vast valley', 'have a lovely visit', 'drive over the river']
  },
  w: {
    1: ['we', 'wet', 'win', 'web', 'wig', 'way', 'wax', 'well', 'wing', 'wish'],
    2: ['water', 'what', 'white', 'wheel', 'winter', 'woman', 'wallet', 'wagon', 'warm', 'wood'],
    3: ['weekend', 'welcome', 'wisdom', 'away', 'awake', 'between', 'sandwich', 'reward', 'always', 'forward'],
    4: ['wonderful', 'waterfall', 'watermelon', 'whenever', 'whatever', 'woodpecker', 'website', 'wilderness', 'otherwise', 'underwater'],
    5: ['sweet', 'swim', 'swing', 'swan', 'swift', 'twin', 'twist', 'twice', 'twenty', 'sweater'],
    6: ['wonderfully', 'waterproof', 'wheelchair', 'worthwhile', 'whiteboard', 'widespread', 'worksheet', 'weightlifting', 'afterwards', 'woodcutter'],
    7: ['we want water', 'wild winter winds', 'why were we waiting', 'sweet swans swim', 'twelve twins wave', 'when will we win', 'wear warm wool', 'we went west', 'wet white wings', 'wise women work']
  },
  s: {
    1: ['see', 'zoo', 'sun', 'sit', 'sad', 'six', 'bus', 'yes', 'zip', 'rose'],
    2: ['sister', 'summer', 'salad', 'sunny', 'zebra', 'lazy', 'busy', 'music', 'nose', 'house'],
    3: ['season', 'signal', 'basket', 'lesson', 'dozen', 'puzzle', 'class', 'kiss', 'buzz', 'quiz'],
    4: ['surprise', 'sunflower', 'seventeen', 'dinosaur', 'fantastic', 'president', 'museum', 'exercise', 'scissors', 'pleasant'],
    5: ['star', 'stop', 'snake', 'smile', 'spoon', 'skip', 'street', 'nest', 'desk', 'cards'],
    6: ['successful', 'necessary', 'scientist', 'assistance', 'mysterious', 'sensitive', 'statistics', 'sustainable', 'possibilities', 'classroom'],
    7: ['sunny summer skies', 'seven silver spoons', 'stars sparkle softly', 'busy bees buzz', 'lazy zebras snooze', 'sing a song slowly', 'save some sweets', 'six silly snakes', 'sister sells socks', 'the zoo is busy']
  },
  ch: {
    1: ['jam', 'jet', 'job', 'joy', 'jug', 'jar', 'jog', 'joke', 'jump', 'just'],
    2: ['chair', 'cheese', 'chin', 'chop', 'cheek', 'lunch', 'watch', 'jacket', 'jungle', 'juice'],
    3: ['cherry', 'chicken', 'kitchen', 'enjoy', 'project', 'beach', 'match', 'page', 'orange', 'badge'],
    4: ['vegetable', 'challenge', 'chocolate', 'children', 'cabbage', 'passenger', 'manager', 'exchange', 'jewellery', 'chimpanzee'],
    5: ['bridge', 'bench', 'branch', 'crunch', 'switch', 'stretch', 'change', 'strange', 'sponge', 'scratch'],
    6: ['knowledge', 'intelligence', 'encouragement', 'challenging', 'adjustment', 'interchange', 'arrangement', 'cheerfully', 'sketchbook', 'matchstick'],
    7: ['cheerful children chatter', 'chop chunky cheese', 'judge the jam jars', 'each child chews cheese', 'change the channel', 'orange jelly jar', 'check each chair', 'jungle jeep journey', 'chicken sandwich lunch', 'jolly jugglers juggle']
  },
  long_e: {
    1: ['it', 'eat', 'sit', 'seat', 'hit', 'heat', 'fill', 'feel', 'bin', 'bean'],
    2: ['ship', 'sheep', 'slip', 'sleep', 'dip', 'deep', 'grin', 'green', 'fit', 'feet'],
    3: ['itch', 'each', 'chip', 'cheap', 'rich', 'reach', 'still', 'steal', 'sick', 'seek'],
    4: ['sixteen', 'fifteen', 'believe', 'meeting', 'reading', 'easy', 'little', 'kitten', 'dinner', 'building'],
    5: ['screen', 'speak', 'cream', 'sleeve', 'queen', 'split', 'print', 'skin', 'brick', 'quick'],
    6: ['engineering', 'immediately', 'disagreement', 'committee', 'ingredient', 'independent', 'beginning', 'interesting', 'magnificent', 'submarine'],
    7: ['six sheep sleep', 'big green trees', 'eat six sweets', 'it is easy', 'fill the green bin', 'see the little kitten', 'sixteen sleepy kids', 'keep it clean', 'fix the leaking sink', 'feed the six chicks']
  },
  short_a: {
    1: ['cat', 'cut', 'bat', 'but', 'cap', 'cup', 'hat', 'hut', 'bag', 'bug'],
    2: ['ran', 'run', 'fan', 'fun', 'mad', 'mud', 'lack', 'luck', 'hang', 'hung'],
    3: ['apple', 'actor', 'ankle', 'candle', 'ladder', 'uncle', 'under', 'ugly', 'button', 'puppy'],
    4: ['understand', 'hamburger', 'cucumber', 'calendar', 'alphabet', 'butterfly', 'company', 'banana', 'family', 'trumpet'],
    5: ['track', 'truck', 'crash', 'crush', 'stack', 'stuck', 'clap', 'club', 'stamp', 'stump'],
    6: ['grandmother', 'thunderclap', 'sandcastle', 'badminton', 'subtraction', 'nutcracker', 'unhappily', 'attractive', 'multiplication', 'astronaut'],
    7: ['cats and cubs', 'fat cats hunt bugs', 'run and catch', 'hungry cats munch snacks', 'happy ducks jump', 'pack up the lunch', 'cap and cup', 'uncle packs hats', 'the bus ran fast', 'black trucks rumble']
  }
};

// The explanation panel behind each sound card. The vowel contrasts have no
// card of their own, so they have no record here.
var PHONEME_DETAILS = {
  sh: {
    symbol: 'ʃ',
    name: 'SH Sound',
    simple: 'A soft rushing sound, like asking someone to be quiet: shhh, as in ship and fish.',
    whatItIs: 'SH is a voiceless postalveolar fricative. The front of the tongue rises close to the roof of the mouth just behind the gum ridge, the bony bump behind the upper front teeth, leaving a wide, flat gap. The lips push forward and round a little. Air rushes through the gap and makes a soft, hushing noise. The voice box does not buzz, so SH is voiceless.',
    commonMistakes: [
      'Saying S instead of SH: "sip" for ship, "sell" for shell, "sort" for short.',
      'Saying SH instead of S: "shimple" for simple, "shun" for sun.',
      'Keeping the lips flat and spread, which makes SH thin and close to S.'
    ],
    howToMake: [
      'Bring the front of your tongue up close to the roof of your mouth, just behind the bony ridge above your upper teeth: a little further back than for S.',
      'Do not let it touch; leave a wide, flat gap for the air.',
      'Push your lips forward and round them slightly, as if about to kiss.',
      'Blow air out gently and steadily; it should sound like shhh.',
      'Keep your voice off: touch your throat and feel that there is no buzz.'
    ],
    practiceWords: ['ship', 'shop', 'sheep', 'fish', 'wash', 'shoulder', 'fashion', 'brush'],
    practiceSentences: [
      'She washed her shirt and shoes in the shower.',
      'The shopkeeper showed us a shiny fish in a dish.'
    ]
  },
  th: {
    symbol: 'θ/ð',
    name: 'TH Sounds',
    simple: 'Two soft sounds made with the tongue against the upper teeth: TH in think (no buzz) and TH in this (with a buzz).',
    whatItIs: 'English has two TH sounds, and both are dental fricatives. The tip of the tongue rests lightly against the back of the upper front teeth, or just between the teeth, and air is pushed out through the narrow gap. θ, as in think and bath, is voiceless: only air, no buzz. ð, as in this and mother, is voiced: the voice box buzzes while the air flows. The air keeps flowing all through the sound, so TH can be held for a second, unlike a quick T or D.',
    commonMistakes: [
      'Saying a T made at the teeth instead of TH: "tink" for think, "tree" for three, "tank" for thank.',
      'Saying a D made at the teeth instead of the buzzing TH: "dis" for this, "dat" for that, "mudder" for mother.',
      'Stopping the air with the tongue instead of letting it flow, so TH comes out as a short tap.'
    ],
    howToMake: [
      'Put the tip of your tongue lightly against the back of your upper front teeth, or just between your teeth.',
      'Do not press hard: leave a thin gap for the air.',
      'For think, blow air out steadily through the gap without using your voice.',
      'For this, keep the same position and add your voice, so you feel a buzz in your throat and tongue.',
      'Hold the sound for a moment before moving to the vowel: thhh-ink, thhh-is.'
    ],
    practiceWords: ['think', 'three', 'thank', 'this', 'that', 'mother', 'bath', 'with'],
    practiceSentences: [
      'I think those three boys are brothers.',
      'This is the path that goes through the forest.'
    ]
  },
  r: {
    symbol: 'r',
    name: 'R Sound',
    simple: 'A smooth sound made with the tongue pulled back; the tongue never touches the roof of the mouth, as in red and carry.',
    whatItIs: 'English R is a voiced approximant. The tongue comes close to the roof of the mouth behind the gum ridge but does not touch it, so there is no tap and no roll. The tip curls up and a little back, or the body of the tongue bunches up, while the sides of the tongue touch the upper back teeth. The lips round slightly and the voice buzzes all the time. Accents differ on an R that comes after a vowel and before no other vowel, as in car, bird and teacher: British English, which most Indian schools teach, does not say it and makes the vowel longer instead, while American English says it softly. Both are correct; choose one and keep to it.',
    commonMistakes: [
      'Tapping or rolling the R with the tip of the tongue, as many Indian languages do; in English the tongue does not touch the roof of the mouth.',
      'Mixing the two accents: saying the R of car in one word and dropping the R of teacher in the next. Keep to one accent, and never roll the R after a vowel hard.',
      'Rounding the lips so much that R sounds like W: "wed" for red, "wun" for run.'
    ],
    howToMake: [
      'Open your mouth a little and pull your tongue back.',
      'Curl the tip of your tongue up towards the roof of your mouth, but do not let it touch.',
      'Press the sides of your tongue against your upper back teeth.',
      'Round your lips slightly.',
      'Use your voice and let the sound glide smoothly into the next vowel, without any tap.'
    ],
    practiceWords: ['red', 'run', 'rain', 'carry', 'green', 'tree', 'arrow', 'story'],
    practiceSentences: [
      'The red rocket rose over the green trees.',
      'Ravi ran to the river before the rain started.'
    ]
  },
  l: {
    symbol: 'l',
    name: 'L Sound',
    simple: 'The tongue tip touches the ridge behind the upper teeth and the voice flows out over the sides of the tongue, as in light and ball.',
    whatItIs: 'L is a voiced lateral approximant. The tip of the tongue presses on the gum ridge just behind the upper front teeth, while one or both sides of the tongue stay low so the air flows out around them. Lateral means at the side. The voice buzzes all the time. English has a clear L before a vowel, as in light and leaf, and a dark L at the end of a word or before a consonant, as in ball and milk, where the back of the tongue also rises towards the soft palate.',
    commonMistakes: [
      'Using a clear L everywhere, so that ball, feel and milk lose their deeper, darker sound.',
      'Curling the tongue tip back behind the ridge, which gives a heavy retroflex L instead of a light one.',
      'Adding a vowel to break an L cluster: "filam" for film, "hel-up" for help.'
    ],
    howToMake: [
      'Touch the tip of your tongue to the ridge just behind your upper front teeth.',
      'Keep the sides of your tongue low so air can pass around them.',
      'Turn on your voice; you should feel a steady buzz.',
      'For a clear L, as in light, keep the back of your tongue low and move straight into the vowel.',
      'For a dark L, as in ball, also raise the back of your tongue, as if starting to say oo.'
    ],
    practiceWords: ['light', 'look', 'lemon', 'yellow', 'ball', 'milk', 'full', 'little'],
    practiceSentences: [
      'Lila liked the little yellow lamp.',
      'Please fill the glass with cold milk.'
    ]
  },
  v: {
    symbol: 'v',
    name: 'V Sound',
    simple: 'A buzzing sound made with the upper teeth resting on the lower lip, as in very and love.',
    whatItIs: 'V is a voiced labiodental fricative. The upper front teeth rest lightly on the inside of the lower lip, and air is pushed through the narrow gap between them, making friction. The voice box buzzes at the same time, so V is voiced. F is made in exactly the same place, but without the buzz.',
    commonMistakes: [
      'Using one sound for both V and W, so that "vest" and "west" or "vine" and "wine" sound the same.',
      'Bringing both lips together instead of touching the teeth to the lip, so V sounds like a soft B or W.',
      'Saying B for V: "bery" for very, "boice" for voice.'
    ],
    howToMake: [
      'Rest your upper front teeth gently on your lower lip.',
      'Keep your upper lip out of the way; only teeth and lower lip touch.',
      'Blow air out through the gap between your teeth and lip.',
      'Turn on your voice so that you feel your lip buzz.',
      'Say fff and then add your voice: fff becomes vvv.'
    ],
    practiceWords: ['very', 'van', 'voice', 'visit', 'seven', 'river', 'love', 'five'],
    practiceSentences: [
      'Vivek gave seven violets to his very good friend.',
      'We drove the van over the river to the village.'
    ]
  },
  w: {
    symbol: 'w',
    name: 'W Sound',
    simple: 'A quick glide made with tightly rounded lips, as in water and win; the teeth never touch the lips.',
    whatItIs: 'W is a voiced labial-velar approximant. Two things happen at once: the lips round and push forward into a small circle, and the back of the tongue rises towards the soft palate, as for the vowel in food. Nothing closes and nothing touches, so there is no friction. The voice buzzes and the sound glides quickly into the next vowel. Unlike V, the teeth stay away from the lips.',
    commonMistakes: [
      'Saying V for W with the teeth on the lower lip: "vest" for west, "vine" for wine.',
      'Leaving the lips loose and unrounded, which gives a weak sound halfway between V and W.',
      'Saying a W that is only in the spelling: there is no W sound in write, two, sword or answer.'
    ],
    howToMake: [
      'Round your lips into a small, tight circle, as if saying oo.',
      'Keep your teeth away from your lips.',
      'Raise the back of your tongue a little, as for oo.',
      'Turn on your voice and quickly open your lips into the next vowel: oo-et becomes wet.'
    ],
    practiceWords: ['water', 'win', 'wet', 'west', 'wood', 'away', 'sweet', 'twelve'],
    practiceSentences: [
      'We walked west to watch the waves.',
      'Will the twins wait for the white van?'
    ]
  },
  s: {
    symbol: 's/z',
    name: 'S/Z Sounds',
    simple: 'A hiss and a buzz made with the tongue tip near the ridge behind the upper teeth: S in see, Z in zoo.',
    whatItIs: 'S and Z are alveolar fricatives. The tip or front of the tongue comes close to the gum ridge just behind the upper front teeth, leaving a narrow groove down the middle, and air is forced through it against the teeth, making a sharp hiss. S is voiceless: no buzz. Z is voiced: the voice box buzzes. The letter S often makes the Z sound, as in is, dogs and rose.',
    commonMistakes: [
      'Saying J for Z: "jero" for zero, "joo" for zoo, "jebra" for zebra.',
      'Mixing S and SH: "shimple" for simple, or "sip" for ship.',
      'Adding a vowel before S at the start of a word: "iskool" for school, "istation" for station.'
    ],
    howToMake: [
      'Bring the tip of your tongue close to the ridge just behind your upper front teeth, without touching it.',
      'Keep your teeth nearly closed and your lips relaxed and a little spread.',
      'Blow air through the narrow gap to make a sharp sss, like a snake.',
      'For Z, keep everything the same and add your voice: sss becomes zzz, and you feel a buzz.',
      'For words like school and station, start straight with the hiss: sss-kool.'
    ],
    practiceWords: ['see', 'sun', 'zoo', 'zero', 'bus', 'rose', 'snake', 'lazy'],
    practiceSentences: [
      'Six small snakes sleep in the sun.',
      'The zebras at the zoo were busy and lazy.'
    ]
  },
  ch: {
    symbol: 'tʃ/dʒ',
    name: 'CH/J Sounds',
    simple: 'Two quick sounds that start with a stop and finish with a hush: CH in chair (no buzz) and J in jam (with a buzz).',
    whatItIs: 'CH and J are postalveolar affricates: each is a short stop followed at once by friction. The front of the tongue presses against the roof of the mouth just behind the gum ridge and stops the air, then moves away slowly so the air comes out with a SH-like hush. CH, as in chair and match, is voiceless. J, as in jam and judge, is voiced: the voice box buzzes. The lips round a little for both.',
    commonMistakes: [
      'Saying Z for J or J for Z: "zoke" for joke, or "jero" for zero.',
      'Leaving out the stop at the start, so CH becomes SH: "share" for chair, "wish" for witch.',
      'Losing the buzz of J at the end of a word, so "badge" sounds like "batch" and "ridge" like "rich".'
    ],
    howToMake: [
      'Press the front of your tongue against the roof of your mouth, just behind the ridge above your upper teeth.',
      'Round your lips slightly and push them forward.',
      'Stop the air for a moment, as for T.',
      'Release the tongue slowly so the air rushes out like a short SH: t plus sh makes CH.',
      'For J, do the same with your voice on: d plus the buzzing sound in measure makes J.'
    ],
    practiceWords: ['chair', 'cheese', 'teacher', 'match', 'jam', 'joke', 'orange', 'bridge'],
    practiceSentences: [
      'The children chose cheese sandwiches for lunch.',
      'Jaya crossed the bridge to join the jungle trip.'
    ]
  }
};
