// The two rarer trios and the pairs with four sentences each. A sentence marks
// its answer in [brackets]; each must take that word and reject the others.

export default [
  {
    words: ['poor', 'pour', 'pore'],
    meanings: {
      poor: 'having little money; or not good',
      pour: 'to make a liquid flow out; or to rain heavily',
      pore: 'a tiny opening in the skin'
    },
    sentences: [
      'The [poor] man had no shoes.',
      'The crop was [poor] because of the drought.',
      'Please [pour] the milk into the glass.',
      'It started to [pour] just as we left the house.',
      'Sweat comes out of every [pore] of your skin.'
    ]
  },
  {
    words: ['site', 'sight', 'cite'],
    meanings: {
      site: 'a place where something is built or happens',
      sight: 'the power of seeing; or something worth seeing',
      cite: 'to mention as an example or as proof'
    },
    sentences: [
      'Workers must wear helmets on the building [site].',
      'The eagle has excellent [sight].',
      'The lamps on Diwali night are a lovely [sight].',
      'In your essay, [cite] two examples from the story.',
      'Scientists [cite] other studies to support their work.'
    ]
  },
  {
    words: ['heal', 'heel'],
    meanings: {
      heal: 'to become healthy or whole again',
      heel: 'the back part of the foot or of a shoe'
    },
    sentences: [
      'The cut on my knee will [heal] in a few days.',
      'Broken bones take weeks to [heal].',
      'The [heel] of my shoe came off.',
      'She hurt her [heel] while running.'
    ]
  },
  {
    words: ['affect', 'effect'],
    meanings: {
      affect: 'to change or act on something (a verb)',
      effect: 'a result or change (a noun)'
    },
    sentences: [
      'Loud noise can [affect] your hearing.',
      'Does the weather [affect] your mood?',
      'The medicine had a quick [effect].',
      'What is the [effect] of sunlight on plants?'
    ]
  },
  {
    words: ['cell', 'sell'],
    meanings: {
      cell: 'the smallest living part of a plant or animal',
      sell: 'to give something in return for money'
    },
    sentences: [
      'The [cell] is the basic unit of life.',
      'We looked at an onion [cell] under the microscope.',
      'Farmers [sell] mangoes by the roadside.',
      'Do you [sell] school uniforms here?'
    ]
  },
  {
    words: ['advice', 'advise'],
    meanings: {
      advice: 'words that suggest what to do (a noun)',
      advise: 'to suggest what someone should do (a verb)'
    },
    sentences: [
      'My teacher gave me good [advice] about studying.',
      "Grandfather's [advice] was to save a little every month.",
      'Doctors [advise] people to walk every day.',
      'What would you [advise] me to do?'
    ]
  },
  {
    words: ['pair', 'pear'],
    meanings: {
      pair: 'two things that go together',
      pear: 'a sweet, juicy fruit'
    },
    sentences: [
      'I need a new [pair] of shoes.',
      'Find a partner and work as a [pair].',
      'She cut a ripe [pear] into slices.',
      'Is a [pear] sweeter than an apple?'
    ]
  },
  {
    // Every sentence takes "further": where distance is meant, British usage
    // accepts "further" as well, so no sentence could make "farther" the only
    // right word, while "farther" is wrong wherever "more" or "extra" is meant.
    words: ['farther', 'further'],
    meanings: {
      farther: 'more distant',
      further: 'more; extra'
    },
    sentences: [
      'For [further] information, call the school office.',
      'The shop will stay closed until [further] notice.',
      'Do you have any [further] questions?',
      'We will discuss this [further] tomorrow.'
    ]
  },
  {
    words: ['desert', 'dessert'],
    meanings: {
      desert: 'a dry land with little rain',
      dessert: 'a sweet dish after a meal'
    },
    sentences: [
      'Camels can travel for days across the [desert].',
      'Very little rain falls in the [desert].',
      'We had ice cream for [dessert].',
      'What is for [dessert] tonight?'
    ]
  },
  {
    words: ['flour', 'flower'],
    meanings: {
      flour: 'powder of ground grain, used to make bread',
      flower: 'the coloured part of a plant that blooms'
    },
    sentences: [
      'Mix the [flour] with water to make dough.',
      'We need a kilo of wheat [flour].',
      'The rose is my favourite [flower].',
      'A bee is sitting on the [flower].'
    ]
  },
  {
    words: ['brake', 'break'],
    meanings: {
      brake: 'the part that slows or stops a vehicle',
      break: 'to smash into pieces; or a short rest'
    },
    sentences: [
      'Squeeze the [brake] to stop the bicycle.',
      'The bus driver hit the [brake] suddenly.',
      'We have a short [break] after the third period.',
      'Be careful not to [break] the glass.'
    ]
  },
  {
    words: ['mail', 'male'],
    meanings: {
      mail: 'letters and parcels sent by post',
      male: 'of the sex of boys and men'
    },
    sentences: [
      'The postman delivers the [mail] every morning.',
      'Did you get any [mail] today?',
      'A [male] lion has a thick mane.',
      'The form asks whether you are [male] or female.'
    ]
  },
  {
    words: ['plane', 'plain'],
    meanings: {
      plane: 'a flying vehicle with wings',
      plain: 'simple, with nothing added'
    },
    sentences: [
      'The [plane] landed safely at the airport.',
      'Our [plane] took off late because of fog.',
      'She wore a [plain] white shirt.',
      'I like my tea [plain], without sugar.'
    ]
  },
  {
    words: ['sole', 'soul'],
    meanings: {
      sole: 'only; or the bottom of a foot or shoe',
      soul: 'the spirit or deep feelings of a person'
    },
    sentences: [
      'She was the [sole] owner of the shop.',
      'The [sole] of my shoe is worn out.',
      'Music is food for the [soul].',
      'She put her heart and [soul] into the dance.'
    ]
  },
  {
    words: ['principal', 'principle'],
    meanings: {
      principal: 'the head of a school or college',
      principle: 'a basic rule or belief'
    },
    sentences: [
      'The [principal] spoke to us at the morning assembly.',
      'Our [principal] gave prizes to the winners.',
      'Honesty is an important [principle].',
      'He never tells lies, as a matter of [principle].'
    ]
  },
  {
    words: ['die', 'dye'],
    meanings: {
      die: 'to stop living',
      dye: 'a substance that changes the colour of something; or to colour with it'
    },
    sentences: [
      'Plants will [die] without water.',
      'Many fish [die] when rivers are polluted.',
      'She used a natural [dye] to make the cloth red.',
      'My aunt wants to [dye] her hair black.'
    ]
  },
  {
    words: ['tail', 'tale'],
    meanings: {
      tail: "the part at the back of an animal's body",
      tale: 'a story'
    },
    sentences: [
      'The monkey hung from the branch by its [tail].',
      "The cat's [tail] was long and fluffy.",
      'Grandmother told us a [tale] about a clever fox.',
      'This old [tale] has been told for hundreds of years.'
    ]
  },
  {
    words: ['bare', 'bear'],
    meanings: {
      bare: 'not covered',
      bear: 'to put up with; or a large, furry wild animal'
    },
    sentences: [
      'The children ran on the beach with [bare] feet.',
      'The trees are [bare] in winter.',
      'I cannot [bear] the heat of May.',
      'A [bear] was seen near the forest camp.'
    ]
  },
  {
    words: ['compliment', 'complement'],
    meanings: {
      compliment: 'a remark that praises someone',
      complement: 'something that goes well with another thing; or to go well with it'
    },
    sentences: [
      'She paid me a [compliment] on my handwriting.',
      'Thank you for the kind [compliment].',
      'The green cushions [complement] the brown sofa.',
      'The sweet drink is a nice [complement] to the spicy food.'
    ]
  },
  {
    words: ['waste', 'waist'],
    meanings: {
      waste: 'to use carelessly; or rubbish',
      waist: 'the middle part of the body, above the hips'
    },
    sentences: [
      "Don't [waste] water while brushing your teeth.",
      'Throw the kitchen [waste] into the green bin.',
      'He tied a belt around his [waist].',
      'These trousers are too tight at the [waist].'
    ]
  },
  {
    words: ['steel', 'steal'],
    meanings: {
      steel: 'a strong metal made from iron',
      steal: 'to take what is not yours'
    },
    sentences: [
      'The bridge is made of [steel].',
      'We eat from [steel] plates at home.',
      'It is wrong to [steal] from others.',
      'Someone tried to [steal] my bicycle.'
    ]
  }
];
