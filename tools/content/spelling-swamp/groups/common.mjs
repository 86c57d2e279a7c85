// Common pairs and the buy/by/bye trio. A sentence marks its answer in
// [brackets]; each must take that word and reject every other option.

export default [
  {
    words: ['no', 'know'],
    meanings: {
      no: 'not any; or the opposite of yes',
      know: 'to have facts in your mind, or to be familiar with someone'
    },
    sentences: [
      'There is [no] milk left in the fridge.',
      '[No], I have not finished my homework.',
      'We had [no] school yesterday because of the rain.',
      'I have [no] idea where my pen is.',
      'She had [no] money left after the fair.',
      'There were [no] clouds in the sky.',
      'He said [no] to a second helping of rice.',
      'The shop has [no] more sugar today.',
      'My grandmother has [no] phone of her own.',
      'There is [no] bus after ten at night.',
      '[No], thank you; I have had enough.',
      'The old well has [no] water in summer.',
      'There is [no] need to shout.',
      'She made [no] mistakes in the spelling test.',
      'We have [no] time to waste.',
      'The bulb has fused, so there is [no] light in the kitchen.',
      'There was [no] place to sit on the bus.',
      'Do you [know] the way to the station?',
      'I [know] all the words of the national anthem.',
      'We [know] that the earth goes round the sun.',
      'Let me [know] when you reach home.',
      "She doesn't [know] how to swim.",
      'Only his sister may [know] his new phone number.',
      'I [know] a shop that sells cheap books.',
      'You should [know] your times tables by now.',
      "I didn't [know] you could sing so well.",
      'My parents [know] the owner of the sweet shop.',
      'How do you [know] the way so well?',
      'I want to [know] more about the stars.',
      'It takes time to [know] a new city well.',
      'Who would [know] the answer to this riddle?',
      "Ask your teacher if you don't [know] the meaning.",
      'We got to [know] our neighbours during the festival.',
      'I [know] this song by heart.'
    ]
  },
  {
    words: ['then', 'than'],
    meanings: {
      then: 'at that time; or next',
      than: 'used to compare two things'
    },
    sentences: [
      'First boil the water, [then] add the tea leaves.',
      'We had lunch and [then] went to the museum.',
      'I was only six years old [then].',
      'Finish your homework, and [then] you can play.',
      'If it rains tomorrow, [then] the match will be called off.',
      'Wait until the light turns green, [then] cross the road.',
      'She read the question twice and [then] started writing.',
      'Back [then], there were no mobile phones.',
      'We will meet at the gate and [then] walk together.',
      'Since [then], he has never been late.',
      'What happened [then]?',
      'The lights went out, and [then] the fan stopped.',
      'Heat the pan, [then] add the oil.',
      'Until [then], please wait in the hall.',
      '[Then] the teacher asked us to close our books.',
      'Let the tea cool a little, and [then] drink it.',
      'If you are hungry, [then] eat an apple.',
      'An elephant is bigger [than] a horse.',
      'My brother is taller [than] me.',
      'Delhi is colder [than] Mumbai in winter.',
      'I like tea more [than] coffee.',
      'This road is shorter [than] the highway.',
      'Is a cheetah faster [than] a lion?',
      'She finished the test earlier [than] everyone else.',
      'Gold is heavier [than] silver.',
      'It costs less [than] a hundred rupees.',
      'I would rather walk [than] take the bus.',
      'More [than] fifty people came to the meeting.',
      'The new phone is lighter [than] the old one.',
      'This sum is harder [than] the last one.',
      'Is your school bigger [than] mine?',
      'Nothing is more important [than] good health.',
      'He eats faster [than] anyone in the family.',
      'The exam was easier [than] I expected.'
    ]
  },
  {
    words: ['buy', 'by', 'bye'],
    meanings: {
      buy: 'to get something by paying for it',
      by: 'near; not later than; or showing who or how something is done',
      bye: 'a short way to say goodbye'
    },
    sentences: [
      'I want to [buy] a new cricket bat.',
      'Where can I [buy] fresh flowers?',
      'We went to the market to [buy] vegetables.',
      'Mother gave me money to [buy] bread.',
      'Father will [buy] the train tickets online.',
      'They saved for a year to [buy] a scooter.',
      "Let's [buy] some balloons for the party.",
      'You can [buy] stamps at the post office.',
      "Don't [buy] more than you need.",
      'Many people [buy] new clothes for Eid.',
      'This story was written [by] a famous poet.',
      'Please finish the project [by] Friday.',
      'We travelled to Jaipur [by] train.',
      'Our house is [by] the river.',
      'She sat [by] the window and read.',
      'These baskets are made [by] hand.',
      'He learnt the poem [by] heart.',
      'The prizes were given out [by] the chief guest.',
      "Please be home [by] seven o'clock.",
      'The bridge was designed [by] a young engineer.',
      'Say [bye] to your grandparents before we leave.',
      'The baby waved [bye] to everyone at the station.',
      'We said [bye] at the gate and went home.',
      'She called to say [bye] before her flight.',
      'Did you say [bye] to your teacher?',
      '[Bye] for now, and see you tomorrow.',
      'He shouted a quick [bye] and ran out of the door.'
    ]
  },
  {
    words: ['meat', 'meet'],
    meanings: {
      meat: 'the flesh of animals eaten as food',
      meet: 'to come together with someone; or a sports event'
    },
    sentences: [
      'Some people do not eat [meat] at all.',
      'The butcher sells fresh [meat] every morning.',
      'My grandmother cooks [meat] curry on Sundays.',
      'Lions hunt other animals for [meat].',
      'Keep the [meat] in the fridge.',
      'The [meat] was tender and well cooked.',
      'Is this dish made with [meat] or vegetables?',
      'Tigers eat [meat], not grass.',
      'The cook cut the [meat] into small pieces.',
      'We bought half a kilo of [meat] for the feast.',
      'Always cook [meat] properly before eating it.',
      'The dog was given a bone with some [meat] on it.',
      "Let's [meet] at the bus stop at five.",
      'I am happy to [meet] you.',
      'When can we [meet] again?',
      'My uncle will [meet] us at the airport.',
      'The school sports [meet] is next week.',
      'We [meet] our cousins every summer.',
      'Come and [meet] my new friend.',
      'The two rivers [meet] near the town.',
      'The principal wants to [meet] your parents.',
      'We usually [meet] at the canteen after school.',
      'I hope to [meet] a real astronaut one day.',
      'The club members [meet] every Saturday.',
      'The teachers will [meet] to plan the annual day.',
      'Two straight lines [meet] at a point.'
    ]
  },
  {
    words: ['weak', 'week'],
    meanings: {
      weak: 'not strong',
      week: 'seven days'
    },
    sentences: [
      'She felt [weak] after the fever.',
      'The bridge is too [weak] for heavy trucks.',
      'My eyesight is [weak], so I wear glasses.',
      'The tea is too [weak], so add more leaves.',
      'He is [weak] in science but good at drawing.',
      'The phone signal is [weak] in our village.',
      "The old man's legs were [weak].",
      'The sunlight was [weak] on the winter morning.',
      'Eat well, or your bones will become [weak].',
      'Is the patient still [weak]?',
      'I go swimming twice a [week].',
      'There are seven days in a [week].',
      'We have a holiday next [week].',
      'The exams start in a [week].',
      'She visits her grandparents every [week].',
      'Last [week] we went to the zoo.',
      'We have five science classes each [week].',
      'The fair lasts for one [week].',
      'It rained all [week] in Mumbai.',
      'The new library opens this [week].'
    ]
  },
  {
    words: ['write', 'right'],
    meanings: {
      write: 'to put words on paper or a screen',
      right: 'correct; or on the side opposite to left'
    },
    sentences: [
      'Please [write] your name on the answer sheet.',
      'I like to [write] stories about animals.',
      'My friend can [write] with both hands.',
      'She will [write] a letter to her pen friend.',
      '[Write] the answers in full sentences.',
      'Remember to [write] the date at the top.',
      'He learnt to [write] Hindi at the age of five.',
      'Poets [write] about love and nature.',
      'Quickly [write] down the phone number before you forget it.',
      'Use a pencil to [write] your rough notes.',
      'Turn [right] at the temple.',
      'Your answer is [right].',
      'Raise your [right] hand.',
      'Is this the [right] bus for the station?',
      'She always knows the [right] thing to say.',
      'Cars in India drive on the left, not the [right].',
      'Did I spell your name [right]?',
      'The shop is on the [right] side of the road.',
      'You got every sum [right] in the test.'
    ]
  },
  {
    words: ['new', 'knew'],
    meanings: {
      new: 'not old; just made or got',
      knew: "past of 'know'"
    },
    sentences: [
      'We bought a [new] fan for the kitchen.',
      'I am reading a [new] book.',
      'Our school has a [new] computer lab.',
      'My sister got [new] shoes for her birthday.',
      'There is a [new] student in our class.',
      'The [new] bridge opened last month.',
      'Is your phone [new]?',
      'He moved to a [new] city for work.',
      'We learnt ten [new] words today.',
      'The shop has a [new] stock of notebooks.',
      'She [knew] the answer to every question.',
      'I [knew] you would come.',
      'Even the little children [knew] the rules of the game.',
      "We [knew] the way, so we didn't need a map.",
      'He [knew] all the players by name.',
      'Which of you [knew] about the surprise party?',
      'My grandfather [knew] many old songs.',
      'The dog [knew] its way home.',
      'I [knew] him when we were children.'
    ]
  },
  {
    words: ['see', 'sea'],
    meanings: {
      see: 'to notice with your eyes; or to visit',
      sea: 'a large area of salt water'
    },
    sentences: [
      'Can you [see] the moon tonight?',
      'I went to [see] my grandmother in the village.',
      'Let me [see] your drawing.',
      'We could [see] the mountains from the train.',
      "I can't [see] the board from the back.",
      'Come and [see] the new puppy.',
      'We climbed onto the roof to [see] the fireworks.',
      'Owls can [see] in the dark.',
      'I will [see] you tomorrow.',
      'The doctor will [see] you now.',
      'The ship sailed out to [sea].',
      'Fish and whales live in the [sea].',
      'The [sea] was rough during the storm.',
      'We swam in the [sea] at Goa.',
      'Is [sea] water salty?',
      'Our school trip was to a small town by the [sea].',
      'Sailors spend months at [sea].',
      'A cool breeze blew from the [sea].',
      'The river flows into the [sea].'
    ]
  },
  {
    words: ['accept', 'except'],
    meanings: {
      accept: 'to take or agree to something that is offered',
      except: 'apart from; leaving out'
    },
    sentences: [
      'Please [accept] this small gift.',
      'Do you [accept] cards or only cash?',
      'She was happy to [accept] the invitation.',
      'The teacher will not [accept] late homework.',
      'I [accept] your apology.',
      'He refused to [accept] the prize money.',
      'The college will [accept] forms until Friday.',
      'It is hard to [accept] defeat.',
      'The shopkeeper did not [accept] the torn note.',
      'Everyone came to the party [except] my cousin.',
      'The shop is open every day [except] Monday.',
      'I like all fruits [except] papaya.',
      'All the students passed [except] one.',
      'We have every colour [except] green.',
      'Nobody [except] my brother knew the secret.',
      'The roads were empty [except] for a few cows.',
      'I have finished all the sums [except] the last one.',
      'All the shops [except] the chemist were closed.'
    ]
  },
  {
    words: ['ate', 'eight'],
    meanings: {
      ate: "past of 'eat'",
      eight: 'the number 8'
    },
    sentences: [
      'We [ate] rice and curry for lunch.',
      'The monkey [ate] all the bananas.',
      'I [ate] too much at the wedding.',
      'She [ate] her lunch quickly and went out to play.',
      'Who [ate] the last piece of cake?',
      'The goat [ate] the flowers in our garden.',
      'We [ate] dinner on the terrace.',
      'The children [ate] ice cream after the match.',
      'Yesterday I [ate] a mango straight from the tree.',
      'A spider has [eight] legs.',
      'School starts at [eight] in the morning.',
      'My brother is [eight] years old.',
      'We need [eight] chairs for the guests.',
      '[Eight] students were chosen for the quiz team.',
      'Four and four make [eight].',
      'The train was [eight] hours late.',
      'An octagon has [eight] sides.',
      'There are [eight] pencils in the box.'
    ]
  },
  {
    words: ['great', 'grate'],
    meanings: {
      great: 'very good, or very large',
      grate: 'to rub food on a rough tool to cut it into small shreds'
    },
    sentences: [
      'We had a [great] time at the fair.',
      'She is a [great] singer.',
      'That is a [great] idea.',
      'The old fort is a [great] place to visit.',
      'He took a [great] catch at the boundary.',
      'The festival was a [great] success.',
      'It is [great] to see you again.',
      'Reading is a [great] way to learn new words.',
      "Wasn't that a [great] match?",
      'My grandfather tells [great] stories about the old days.',
      'Please [grate] the carrots for the salad.',
      'Mother asked me to [grate] some coconut.',
      '[Grate] the cheese over the pasta.',
      'Use the small holes to [grate] ginger.',
      'Can you [grate] this cucumber for me?',
      'She likes to [grate] a little nutmeg into warm milk.',
      'Wash the radish before you [grate] it.',
      'We need to [grate] a lot of cheese for the pizzas.'
    ]
  },
  {
    words: ['lose', 'loose'],
    meanings: {
      lose: 'to stop having something; or not to win',
      loose: 'not tight, or not tied up'
    },
    sentences: [
      "Don't [lose] your train ticket.",
      'If we [lose] this match, we are out of the cup.',
      'I always [lose] my pencils.',
      'You will [lose] marks for untidy work.',
      'Try not to [lose] your temper.',
      'Some trees [lose] their leaves in autumn.',
      'It is easy to [lose] your way in the fog.',
      'Exercise helps you [lose] weight.',
      'We must not [lose] hope.',
      'My shirt is too [loose].',
      'The little boy has a [loose] tooth.',
      'A cow got [loose] and walked into the shop.',
      'Tie your shoelaces, because they are [loose].',
      'The screw on the door handle is [loose].',
      'In summer, [loose] clothes keep you cool.',
      'Is the rope too [loose]?',
      'The dog was running [loose] in the street.',
      'Tighten the [loose] wheel before you ride.'
    ]
  },
  {
    words: ['weather', 'whether'],
    meanings: {
      weather: 'how hot, cold, wet or windy it is outside',
      whether: 'if (used to show a choice)'
    },
    sentences: [
      'The [weather] is very hot today.',
      'What will the [weather] be like tomorrow?',
      'We check the [weather] before a trip.',
      'Cold [weather] makes my hands dry.',
      'The match was stopped because of bad [weather].',
      'The [weather] in the hills is cool in summer.',
      'Farmers watch the [weather] closely.',
      'The [weather] report says it will rain.',
      'The [weather] changes quickly in the mountains.',
      "I don't know [whether] it will rain.",
      'She asked [whether] the shop was open.',
      'Tell me [whether] you can come.',
      'We are not sure [whether] to go by bus or by train.',
      '[Whether] we win or lose, we will enjoy the game.',
      'The teacher asked [whether] we had finished.',
      'Check [whether] the door is locked.',
      'I wonder [whether] he got my letter.',
      "It doesn't matter [whether] you are rich or poor."
    ]
  }
];
