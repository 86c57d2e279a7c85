// The pairs with eleven sentences each, then hi/high. A sentence marks its
// answer in [brackets]; each must take that word and reject the other.

export default [
  {
    words: ['road', 'rode'],
    meanings: {
      road: 'a way for vehicles',
      rode: "past of 'ride'"
    },
    sentences: [
      'Cross the [road] carefully near the market.',
      'The [road] to the village is full of potholes.',
      'Cows often sit in the middle of the [road].',
      'This [road] leads to the railway station.',
      'They are building a new [road] near our school.',
      'Which [road] goes to the beach?',
      'She [rode] her bicycle to school.',
      'We [rode] a camel in the desert.',
      'The king [rode] a white horse.',
      'My brother [rode] the bus alone for the first time.',
      'Grandfather [rode] in the front seat of the car.'
    ]
  },
  {
    words: ['stationary', 'stationery'],
    meanings: {
      stationary: 'not moving',
      stationery: 'paper, pens and other writing things'
    },
    sentences: [
      'The bus was [stationary] at the red light.',
      'Never get off a train until it is [stationary].',
      'A [stationary] bike is used for exercise indoors.',
      'The car stayed [stationary] in the traffic jam for an hour.',
      'Is the ship moving or [stationary]?',
      'We bought [stationery] for the new school year.',
      'The [stationery] shop sells pens, pencils and rulers.',
      'Envelopes and notepads are kept in the [stationery] cupboard.',
      'The office orders [stationery] every month.',
      'We spent two hundred rupees on [stationery].',
      'She loves colourful [stationery] with cartoon prints.'
    ]
  },
  {
    words: ['would', 'wood'],
    meanings: {
      would: "past of 'will'; also used to ask politely",
      wood: "the hard material of a tree's trunk and branches"
    },
    sentences: [
      '[Would] you like some more rice?',
      'I [would] help you if I had time.',
      'She said she [would] call me later.',
      'It [would] be nice to visit the hills.',
      'What [would] you do with a million rupees?',
      'My grandmother [would] tell us stories every night.',
      'The table is made of [wood].',
      'We collected dry [wood] for the fire.',
      'Teak [wood] is strong and costly.',
      'The carpenter is cutting the [wood] into planks.',
      'The old chair was carved from a single piece of [wood].'
    ]
  },
  {
    words: ['aloud', 'allowed'],
    meanings: {
      aloud: 'in a voice that others can hear',
      allowed: 'permitted'
    },
    sentences: [
      'Please read the poem [aloud] to the class.',
      'She laughed [aloud] at the funny story.',
      'He thought [aloud] about what to do next.',
      'The teacher read the names [aloud].',
      'Reading [aloud] every day helps your speaking.',
      'Phones are not [allowed] in the exam hall.',
      'Are we [allowed] to use a calculator?',
      'Dogs are not [allowed] in the temple.',
      'My parents [allowed] me to go on the school trip.',
      'Only two bags are [allowed] on the bus.',
      'Visitors are [allowed] in the hospital after four.'
    ]
  },
  {
    words: ['won', 'one'],
    meanings: {
      won: "past of 'win'",
      one: 'the number 1'
    },
    sentences: [
      'Our team [won] the final by six wickets.',
      'She [won] first prize in the drawing competition.',
      'Who [won] the match yesterday?',
      'He [won] a gold medal in the long jump.',
      'We [won] a free ticket in the lucky draw.',
      'I have only [one] brother.',
      '[One] of my friends lives next door.',
      'Take [one] tablet after dinner.',
      'Which [one] is your bag?',
      'There is only [one] sweet left in the box.',
      'He needed [one] run to win.'
    ]
  },
  {
    words: ['whole', 'hole'],
    meanings: {
      whole: 'all of something; complete',
      hole: 'an opening or a hollow space'
    },
    sentences: [
      'She ate the [whole] pizza by herself.',
      'The [whole] class went on a picnic.',
      'It rained the [whole] day.',
      'I read the [whole] book in one night.',
      'He told us the [whole] story.',
      'There is a [hole] in my sock.',
      'The rabbit ran into a [hole] in the ground.',
      'We dug a [hole] to plant the tree.',
      'The ball fell into a [hole] near the fence.',
      'Is there a [hole] in the bucket?',
      'Mice made a [hole] in the rice sack.'
    ]
  },
  {
    words: ['fair', 'fare'],
    meanings: {
      fair: 'just and honest; or an event with stalls, games or shows',
      fare: 'the money paid for a journey'
    },
    sentences: [
      'We went to the village [fair] and rode the giant wheel.',
      'It is not [fair] to copy in the test.',
      'The referee was [fair] to both teams.',
      'Is it [fair] that only the boys play cricket?',
      'There are many stalls at the book [fair].',
      "Let's share the sweets in a [fair] way.",
      'The bus [fare] to the city is twenty rupees.',
      'The air [fare] to Delhi is high during the holidays.',
      'The driver asked for a higher [fare] at night.',
      'Do students pay a lower [fare] on the metro?',
      'Children pay half [fare] on the train.'
    ]
  },
  {
    words: ['made', 'maid'],
    meanings: {
      made: "past of 'make'",
      maid: 'a woman paid to do housework'
    },
    sentences: [
      'She [made] a birthday card for her mother.',
      'This shirt is [made] of cotton.',
      'Who [made] this delicious cake?',
      'The children [made] a sandcastle on the beach.',
      'My father [made] tea for everyone.',
      'The noise [made] it hard to sleep.',
      'The [maid] comes every morning to sweep the floor.',
      'Our [maid] has worked for us for ten years.',
      'In the story, the kind [maid] helped the princess escape.',
      'The hotel [maid] cleaned our room.',
      'The [maid] has already washed the dishes.'
    ]
  },
  {
    words: ['blew', 'blue'],
    meanings: {
      blew: "past of 'blow'",
      blue: 'the colour of a clear sky'
    },
    sentences: [
      'The wind [blew] the leaves across the road.',
      'She [blew] out the candles on her cake.',
      'The referee [blew] the whistle.',
      'The storm [blew] the roof off the shed.',
      'He [blew] up twenty balloons for the party.',
      'The sky is [blue] today.',
      'She wore a [blue] sari to the wedding.',
      'Mix [blue] and yellow to make green.',
      'My school uniform is [blue] and white.',
      'Do you like the [blue] pen or the red one?',
      'The peacock has a bright [blue] neck.'
    ]
  },
  {
    words: ['through', 'threw'],
    meanings: {
      through: 'in at one side and out at the other',
      threw: "past of 'throw'"
    },
    sentences: [
      'The train went [through] a long tunnel.',
      'We walked [through] the forest.',
      'Sunlight came in [through] the window.',
      'She looked [through] the telescope at the moon.',
      'The thread goes [through] the eye of the needle.',
      'The thief got in [through] the back door.',
      'He [threw] a stone into the pond.',
      'She [threw] the old newspapers away.',
      'The fielder [threw] the ball at the stumps.',
      'Who [threw] this paper on the floor?',
      'The children [threw] water balloons at each other on Holi.'
    ]
  },
  {
    words: ['peace', 'piece'],
    meanings: {
      peace: 'calm and quiet; a time with no fighting',
      piece: 'a part of something'
    },
    sentences: [
      'The two countries signed a [peace] treaty.',
      'Grandfather likes to read in [peace].',
      'We pray for [peace] in the world.',
      'After the storm, there was [peace] in the village.',
      'The white dove is a sign of [peace].',
      'May I have a [piece] of that coconut?',
      'She wrote the address on a [piece] of paper.',
      'A [piece] of glass cut his foot.',
      'The puzzle has one [piece] missing.',
      'He gave each child a [piece] of chocolate.',
      'She broke off a [piece] of bread for the bird.'
    ]
  },
  {
    words: ['sun', 'son'],
    meanings: {
      sun: 'the star that gives the earth light and heat',
      son: "a person's male child"
    },
    sentences: [
      'The [sun] rises in the east.',
      "Don't stay in the [sun] too long without a cap.",
      'The [sun] is a star.',
      'Plants need [sun] and water to grow.',
      'We watched the [sun] set over the sea.',
      'Is the [sun] bigger than the moon?',
      'Their [son] is a doctor in the city.',
      'The king had one [son] and two daughters.',
      "Our neighbour's [son] plays the flute.",
      'He is the youngest [son] in the family.',
      "That boy is my aunt's [son]."
    ]
  },
  {
    words: ['bored', 'board'],
    meanings: {
      bored: 'tired because nothing is interesting',
      board: 'a flat piece of wood or other material; or to get on a bus, train or plane'
    },
    sentences: [
      'The children were [bored] during the long speech.',
      'I get [bored] when it rains all day.',
      'Are you [bored] with this game?',
      'He looked [bored] in the history class.',
      'My little brother is never [bored] at the zoo.',
      'The teacher wrote the date on the [board].',
      'We will [board] the train at six.',
      'Passengers may now [board] the plane.',
      'Pin the notice on the [board] near the office.',
      "Let's play a [board] game.",
      'The carpenter cut a wooden [board] in half.'
    ]
  },
  {
    words: ['past', 'passed'],
    meanings: {
      past: 'the time gone by; or after, as in half past five',
      passed: "past of 'pass'"
    },
    sentences: [
      'It is half [past] five.',
      'In the [past], people wrote letters to each other.',
      'I have been ill for the [past] three days.',
      'Learn from your [past] mistakes.',
      'Grandfather loves talking about the [past].',
      'She [passed] all her exams.',
      'Time [passed] quickly at the party.',
      'He [passed] the salt to his sister.',
      'A truck [passed] our bus on the highway.',
      'Have you [passed] your driving test?',
      'The teacher [passed] the books around the class.'
    ]
  },
  {
    words: ['scene', 'seen'],
    meanings: {
      scene: 'a place where something happens, a view, or a part of a play',
      seen: "a form of 'see', as in 'I have seen'"
    },
    sentences: [
      'The police reached the [scene] of the accident.',
      'The last [scene] of the play made us cry.',
      'The sunset over the lake was a lovely [scene].',
      'In this [scene], the hero meets his brother.',
      'Which [scene] of the film did you like most?',
      'Have you [seen] my red pen?',
      'I have never [seen] snow.',
      'She has [seen] that film three times.',
      'Nobody has [seen] the cat since morning.',
      'Tigers are rarely [seen] in this forest.',
      'I have [seen] a peacock dance in the rain.'
    ]
  },
  {
    words: ['some', 'sum'],
    meanings: {
      some: 'an amount or number of; not all',
      sum: 'the total you get by adding; or a number problem'
    },
    sentences: [
      'Can I have [some] water, please?',
      '[Some] people like spicy food.',
      'We bought [some] bananas at the market.',
      'I need [some] help with my homework.',
      'She gave me [some] good advice.',
      "Let's play for [some] time before dinner.",
      'The [sum] of four and five is nine.',
      'He paid a large [sum] of money for the car.',
      'Can you do this [sum] in your head?',
      'Add the numbers and write the [sum] in the box.',
      'The last [sum] in the test was very hard.'
    ]
  },
  {
    words: ['role', 'roll'],
    meanings: {
      role: 'a part played by someone',
      roll: 'to turn over and over; or a small round loaf of bread'
    },
    sentences: [
      'She played the [role] of the queen in the school play.',
      'Teachers play an important [role] in our lives.',
      'What [role] did you get in the drama?',
      'Parents are [role] models for their children.',
      'His [role] in the team is to open the batting.',
      'I had a bread [roll] with my soup.',
      'The ball began to [roll] down the hill.',
      'The dog likes to [roll] in the grass.',
      'It is your turn to [roll] the dice.',
      'Round pencils often [roll] off the desk.',
      'Put a stone behind the wheel so the cart does not [roll] away.'
    ]
  },
  {
    words: ['our', 'hour'],
    meanings: {
      our: 'belonging to us',
      hour: 'sixty minutes'
    },
    sentences: [
      '[Our] house is near the temple.',
      'We love [our] grandparents very much.',
      'This is [our] classroom.',
      'Every evening we walk [our] dog in the park.',
      'We painted [our] bedroom green.',
      'Where did we park [our] car?',
      'The film lasted an [hour] and a half.',
      'I study for one [hour] every evening.',
      'The shop will open in an [hour].',
      'We waited for half an [hour] at the bus stop.',
      'How many minutes are there in an [hour]?'
    ]
  },
  {
    words: ['flew', 'flu'],
    meanings: {
      flew: "past of 'fly'",
      flu: 'an illness with fever, aches and a cold'
    },
    sentences: [
      'The parrot [flew] out of its cage.',
      'We [flew] home for the holidays.',
      'The eagle [flew] over the hills.',
      'Time [flew] during the summer camp.',
      'A bee [flew] into the classroom.',
      'The pigeons [flew] away when the cat came.',
      'He stayed at home with the [flu].',
      'Many children caught [flu] this winter.',
      'Wash your hands to avoid the [flu].',
      'Have you had your [flu] vaccine?',
      'The doctor said my cough was caused by [flu].'
    ]
  },
  {
    words: ['knows', 'nose'],
    meanings: {
      knows: "a form of 'know', as in 'she knows'",
      nose: 'the part of the face you smell with'
    },
    sentences: [
      'She [knows] the answer.',
      'Everyone in the village [knows] him.',
      'My father [knows] how to fix the fan.',
      'Only the guide [knows] the way to the lake.',
      'He [knows] all the capitals of the world.',
      'My [nose] is blocked because of a cold.',
      'The elephant uses its trunk like a long [nose].',
      'Wipe your [nose] with a handkerchief.',
      'The clown wore a red [nose].',
      'Dogs have a very good [nose] for smells.',
      'Why is your [nose] red?'
    ]
  },
  {
    words: ['quiet', 'quite'],
    meanings: {
      quiet: 'making little or no noise',
      quite: 'fairly; or completely'
    },
    sentences: [
      'Please be [quiet] in the library.',
      'Our village is small and [quiet].',
      'The baby is asleep, so keep [quiet].',
      'She is a [quiet] girl who loves books.',
      'It was so [quiet] that we could hear the clock.',
      'Can we find a [quiet] place to study?',
      'The test was [quite] easy.',
      'I am not [quite] ready yet.',
      'It is [quite] cold today.',
      'The hotel was [quite] far from the beach.',
      'She sings [quite] well for her age.'
    ]
  },
  {
    words: ['hi', 'high'],
    meanings: {
      hi: 'a friendly greeting',
      high: 'far above the ground; or large in amount'
    },
    sentences: [
      'Say [hi] to your parents for me.',
      'She waved and said [hi] to her new classmate.',
      '[Hi], how are you today?',
      'He called from the hostel just to say [hi].',
      'The kite flew [high] in the sky.',
      'The mountain is very [high].',
      'The shelf is too [high] for me to reach.',
      'She got [high] marks in the exam.',
      'Prices are [high] during the festival season.',
      'How [high] can you jump?'
    ]
  }
];
