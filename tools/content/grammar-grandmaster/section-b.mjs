// Section B: the parts of a sentence and their order. A question marked `test`
// is also asked in the section's final test; `mixed` questions only there.

export default {
  id: 'B',
  name: 'Sentence Structure',
  passThreshold: 10,
  topics: [
    {
      id: 'subject',
      name: 'Subject',
      lesson: {
        title: 'The Subject',
        blocks: [
          ['Every sentence has two parts: the subject and the predicate. The subject is the person or thing that the sentence is about.',
            'हर वाक्य के दो भाग होते हैं: Subject (कर्ता या उद्देश्य) और Predicate (विधेय)। Subject वह व्यक्ति या वस्तु है जिसके बारे में वाक्य कुछ कहता है।'],
          ['To find the subject, ask "who?" or "what?" before the verb. Meera sings. Who sings? Meera.',
            'कर्ता ढूँढने के लिए क्रिया से पहले "कौन?" या "क्या?" पूछिए। Meera sings. कौन गाती है? Meera.'],
          ['A subject can be one word (Ravi, She) or a group of words (My little brother, The boys in the park).',
            'कर्ता एक शब्द का हो सकता है (Ravi, She) या कई शब्दों का समूह (My little brother, The boys in the park)।'],
          ['In most statements the subject comes first. In a question it often comes after the helping verb: Is Ravi at home?',
            'ज़्यादातर कथनों में कर्ता सबसे पहले आता है। प्रश्न में यह अक्सर सहायक क्रिया के बाद आता है: Is Ravi at home?']
        ],
        examples: ['The dog barked at the stranger.', 'My best friend lives in Kochi.', 'She teaches science.', 'The tall boys in our class play basketball.'],
        mistakes: [
          ['The verb agrees with the subject, not with a noun near the verb: "The box of pencils is on the desk", not "The box of pencils are on the desk".',
            'क्रिया कर्ता के अनुसार चलती है, क्रिया के पास वाली संज्ञा के अनुसार नहीं: "The box of pencils are on the desk" नहीं, "The box of pencils is on the desk"।'],
          ['Do not leave out the subject: say "It is raining", not "Is raining".',
            'कर्ता को न छोड़ें: "Is raining" नहीं, "It is raining" कहिए।']
        ]
      },
      practice: [
        { type: 'select_word', test: true, ask: 'Which word is the subject?', sentence: 'Arjun painted the wall.', answer: 'Arjun',
          explain: ['Who painted the wall? Arjun. The sentence is about Arjun, so "Arjun" is the subject.',
            'दीवार किसने रंगी? Arjun ने। वाक्य Arjun के बारे में है, इसलिए "Arjun" कर्ता है।'],
          hint: ['Ask: who painted the wall?',
            'पूछिए: दीवार किसने रंगी?'] },
        { type: 'select_word', test: true, ask: 'Which word is the subject?', sentence: 'Yesterday Meera baked a cake.', answer: 'Meera',
          explain: ['Who baked a cake? Meera. "Yesterday" only tells us when, so the subject here is not the first word.',
            'केक किसने बनाया? Meera ने। "Yesterday" केवल समय बताता है, इसलिए यहाँ कर्ता पहला शब्द नहीं है।'],
          hint: ['Ask "who?" before the verb "baked".',
            'क्रिया "baked" से पहले "किसने?" पूछिए।'] },
        { type: 'select_word', ask: 'Which word is the subject?', sentence: 'Are you ready?', answer: 'you',
          explain: ['The question asks about "you", so "you" is the subject. In a question the subject comes after the helping verb "Are".',
            'यह प्रश्न "you" के बारे में पूछ रहा है, इसलिए "you" कर्ता है। प्रश्न में कर्ता सहायक क्रिया "Are" के बाद आता है।'],
          hint: ['Turn the question into a statement: "___ are ready."',
            'प्रश्न को कथन में बदलकर देखिए: "___ are ready."'] },
        { type: 'mcq', test: true, prompt: 'What is the subject of this sentence? "The little girl in the red frock won the race."', options: ['The little girl in the red frock', 'won the race', 'the race', 'the red frock'], answer: 'The little girl in the red frock',
          explain: ['Who won the race? The little girl in the red frock. All these words together tell us who the sentence is about.',
            'दौड़ किसने जीती? The little girl in the red frock ने। ये सारे शब्द मिलकर बताते हैं कि वाक्य किसके बारे में है।'],
          hint: ['Ask: who won the race?',
            'पूछिए: दौड़ किसने जीती?'] },
        { type: 'mcq', prompt: 'Choose the correct verb: "The basket of mangoes ___ heavy."', options: ['is', 'are', 'were'], answer: 'is',
          explain: ['The subject is "The basket", which is singular, so the verb is "is". "Of mangoes" only tells us what is in the basket.',
            'कर्ता "The basket" है, जो एकवचन है, इसलिए क्रिया "is" होगी। "of mangoes" केवल बताता है कि टोकरी में क्या है।'],
          hint: ['What is heavy: the basket or the mangoes?',
            'भारी क्या है: टोकरी या आम?'] }
      ]
    },
    {
      id: 'predicate',
      name: 'Predicate',
      lesson: {
        title: 'The Predicate',
        blocks: [
          ['The predicate is the part of the sentence that tells us something about the subject. It always contains the verb.',
            'Predicate (विधेय) वाक्य का वह भाग है जो कर्ता के बारे में कुछ बताता है। इसमें क्रिया हमेशा होती है।'],
          ['In "The children are playing in the garden", the subject is "The children" and the predicate is "are playing in the garden".',
            '"The children are playing in the garden" में कर्ता "The children" है और विधेय "are playing in the garden" है।'],
          ['A predicate can be a single verb (Birds sing.) or a verb with other words (Birds sing sweetly in the morning.).',
            'विधेय केवल एक क्रिया हो सकता है (Birds sing.) या क्रिया के साथ दूसरे शब्द भी (Birds sing sweetly in the morning.)।']
        ],
        examples: ['The baby cried.', 'My mother cooks delicious food.', 'The bus stopped near the school.', 'We visited the museum last Sunday.'],
        mistakes: [
          ['Every predicate needs a verb: say "My brother is a doctor", not "My brother a doctor".',
            'हर विधेय में क्रिया चाहिए: "My brother a doctor" नहीं, "My brother is a doctor" कहिए।']
        ]
      },
      practice: [
        { type: 'select_word', test: true, ask: 'Which word is the verb of the predicate?', sentence: 'Kavya reads comics daily.', answer: 'reads',
          explain: ['The predicate "reads comics daily" tells us about Kavya, and its verb is "reads".',
            'विधेय "reads comics daily" Kavya के बारे में बताता है, और उसकी क्रिया "reads" है।'],
          hint: ['What does Kavya do?',
            'Kavya क्या करती है?'] },
        { type: 'select_word', ask: 'Which word is the verb of the predicate?', sentence: 'The bell rang loudly.', answer: 'rang',
          explain: ['The predicate "rang loudly" tells us about the bell, and its verb is "rang".',
            'विधेय "rang loudly" घंटी के बारे में बताता है, और उसकी क्रिया "rang" है।'],
          hint: ['What did the bell do?',
            'घंटी ने क्या किया?'] },
        { type: 'mcq', test: true, prompt: 'What is the predicate of this sentence? "The old farmer sold his cow."', options: ['sold his cow', 'The old farmer', 'his cow', 'The old farmer sold'], answer: 'sold his cow',
          explain: ['"The old farmer" is the subject. The rest, "sold his cow", tells us what he did, so it is the predicate.',
            '"The old farmer" कर्ता है। बाकी भाग "sold his cow" बताता है कि उसने क्या किया, इसलिए यह विधेय है।'],
          hint: ['Find the subject first; the predicate is everything else.',
            'पहले कर्ता ढूँढिए; बाकी सब विधेय है।'] },
        { type: 'mcq', test: true, prompt: 'What is the predicate of this sentence? "Birds build nests in trees."', options: ['build nests in trees', 'Birds', 'nests in trees', 'Birds build'], answer: 'build nests in trees',
          explain: ['"Birds" is the subject, and "build nests in trees" tells us what birds do, so it is the predicate.',
            '"Birds" कर्ता है, और "build nests in trees" बताता है कि पक्षी क्या करते हैं, इसलिए यह विधेय है।'],
          hint: ['The predicate begins with the verb.',
            'विधेय क्रिया से शुरू होता है।'] },
        { type: 'mcq', prompt: 'Which of these is a complete sentence?', options: ['My sister is a teacher.', 'My sister a teacher.', 'Is a teacher.'], answer: 'My sister is a teacher.',
          explain: ['A complete sentence needs a subject and a predicate with a verb. "My sister a teacher" has no verb, and "Is a teacher" has no subject.',
            'पूरे वाक्य में कर्ता और क्रिया वाला विधेय दोनों चाहिए। "My sister a teacher" में क्रिया नहीं है, और "Is a teacher" में कर्ता नहीं है।'],
          hint: ['Look for a sentence with both a subject and a verb.',
            'वह वाक्य ढूँढिए जिसमें कर्ता और क्रिया दोनों हों।'] }
      ]
    },
    {
      id: 'object',
      name: 'Object',
      lesson: {
        title: 'The Object',
        blocks: [
          ['The object is the person or thing that receives the action of the verb. Ask "what?" or "whom?" after the verb: Ravi kicked the ball. Kicked what? The ball.',
            'Object (कर्म) वह व्यक्ति या वस्तु है जिस पर क्रिया का असर पड़ता है। क्रिया के बाद "क्या?" या "किसे?" पूछिए: Ravi kicked the ball. किस चीज़ को लात मारी? The ball.'],
          ['Not every verb takes an object. In "The baby slept" there is no object; in "The baby drank milk", "milk" is the object.',
            'हर क्रिया के साथ कर्म नहीं आता। "The baby slept" में कोई कर्म नहीं है; "The baby drank milk" में "milk" कर्म है।'],
          ['Some verbs take two objects: Mother gave me a gift. "A gift" is the thing given (the direct object) and "me" is the person who receives it (the indirect object).',
            'कुछ क्रियाओं के दो कर्म होते हैं: Mother gave me a gift. "a gift" दी गई वस्तु है (Direct Object, मुख्य कर्म) और "me" उसे पाने वाला व्यक्ति है (Indirect Object, गौण कर्म)।'],
          ['When a pronoun is the object, use its object form: me, him, her, us, them.',
            'जब सर्वनाम कर्म हो, तो उसका कर्म वाला रूप आता है: me, him, her, us, them.']
        ],
        examples: ['Priya is writing a letter.', 'The teacher praised us.', 'I bought a new pen.', 'Grandpa told us a story.'],
        mistakes: [
          ['Use the object form of a pronoun after the verb: "The teacher called him", not "The teacher called he".',
            'क्रिया के बाद सर्वनाम का कर्म वाला रूप आता है: "The teacher called he" नहीं, "The teacher called him"।'],
          ['"Enjoy" needs an object: say "I enjoyed the party" or "I enjoyed myself", not just "I enjoyed".',
            '"enjoy" के साथ कर्म ज़रूरी है: केवल "I enjoyed" नहीं, "I enjoyed the party" या "I enjoyed myself" कहिए।']
        ]
      },
      practice: [
        { type: 'select_word', test: true, ask: 'Which word is the object?', sentence: 'Sanjay kicked the ball.', answer: 'ball',
          explain: ['Kicked what? The ball. "Ball" receives the action, so it is the object.',
            'किस चीज़ को लात मारी? The ball. क्रिया का असर "ball" पर पड़ा, इसलिए यह कर्म है।'],
          hint: ['Ask "what?" after the verb "kicked".',
            'क्रिया "kicked" के बाद "क्या?" पूछिए।'] },
        { type: 'select_word', ask: 'Which word is the object?', sentence: 'The cow eats grass.', answer: 'grass',
          explain: ['Eats what? Grass. "Grass" receives the action of eating, so it is the object.',
            'क्या खाती है? Grass. खाने की क्रिया का असर "grass" पर है, इसलिए यह कर्म है।'],
          hint: ['What does the cow eat?',
            'गाय क्या खाती है?'] },
        { type: 'fill_blank', test: true, blank: ['Our teacher helped ', ' with the project.'], options: ['us', 'we', 'our'], answer: 'us',
          explain: ['The blank is the object of "helped", so we need the object form "us". "We" is a subject form and "our" must be followed by a noun.',
            'खाली जगह "helped" का कर्म है, इसलिए कर्म वाला रूप "us" आएगा। "we" कर्ता वाला रूप है और "our" के बाद संज्ञा आनी चाहिए।'],
          hint: ['After the verb, use me, him, her, us or them.',
            'क्रिया के बाद me, him, her, us या them आता है।'] },
        { type: 'mcq', test: true, prompt: 'Which sentence has an object?', options: ['Asha plays the violin.', 'The baby laughed.', 'The sun is shining.', 'The birds flew away.'], answer: 'Asha plays the violin.',
          explain: ['Plays what? The violin. That is the object. The other sentences have no word that receives the action.',
            'क्या बजाती है? The violin. यही कर्म है। बाकी वाक्यों में ऐसा कोई शब्द नहीं है जिस पर क्रिया का असर पड़े।'],
          hint: ['Ask "what?" after each verb.',
            'हर क्रिया के बाद "क्या?" पूछिए।'] },
        { type: 'mcq', prompt: 'In "Father bought me a watch.", what is the direct object?', options: ['a watch', 'me', 'Father', 'bought'], answer: 'a watch',
          explain: ['Bought what? A watch. The thing bought is the direct object; "me", the person who receives it, is the indirect object.',
            'क्या खरीदा? A watch. खरीदी गई वस्तु Direct Object (मुख्य कर्म) है; उसे पाने वाला "me" Indirect Object (गौण कर्म) है।'],
          hint: ['Ask "what?" after "bought".',
            '"bought" के बाद "क्या?" पूछिए।'] }
      ]
    },
    {
      id: 'sentence_order',
      name: 'Sentence Order',
      lesson: {
        title: 'Word Order in a Sentence',
        blocks: [
          ['An English statement follows the order Subject + Verb + Object: Ravi eats mangoes. Hindi puts the verb at the end (रवि आम खाता है), but English puts it right after the subject.',
            'अंग्रेज़ी के कथन में क्रम होता है Subject + Verb + Object (कर्ता + क्रिया + कर्म): Ravi eats mangoes. हिंदी में क्रिया अंत में आती है (रवि आम खाता है), पर अंग्रेज़ी में क्रिया कर्ता के ठीक बाद आती है।'],
          ['An adjective comes before its noun (a red ball), and words about place usually come before words about time: We went to the market yesterday.',
            'विशेषण अपनी संज्ञा से पहले आता है (a red ball), और स्थान बताने वाले शब्द आमतौर पर समय बताने वाले शब्दों से पहले आते हैं: We went to the market yesterday.'],
          ['In a question, the helping verb comes before the subject: You are ready. Are you ready?',
            'प्रश्न में सहायक क्रिया कर्ता से पहले आती है: You are ready. Are you ready?']
        ],
        examples: ['Sita likes music.', 'The children played football in the park.', 'My father reads the newspaper every morning.', 'Where do you live?'],
        mistakes: [
          ['Do not put the verb at the end as in Hindi: say "I eat rice", not "I rice eat".',
            'हिंदी की तरह क्रिया को अंत में न रखें: "I rice eat" नहीं, "I eat rice" कहिए।'],
          ['In a question, put the helping verb before the subject: "Where are you going?", not "Where you are going?".',
            'प्रश्न में सहायक क्रिया कर्ता से पहले रखें: "Where you are going?" नहीं, "Where are you going?"।']
        ]
      },
      practice: [
        { type: 'build_order', test: true, answer: 'My mother cooks tasty food', distractors: ['cook', 'taste'],
          explain: ['Subject "My mother", verb "cooks", object "tasty food". The adjective "tasty" comes before its noun "food".',
            'कर्ता "My mother", क्रिया "cooks", कर्म "tasty food"। विशेषण "tasty" अपनी संज्ञा "food" से पहले आता है।'],
          hint: ['Start with who does the action, then the verb.',
            'पहले काम करने वाला, फिर क्रिया।'] },
        { type: 'build_order', test: true, answer: 'The farmer grows rice', distractors: ['grow', 'growing'],
          explain: ['Subject "The farmer", then the verb "grows", then the object "rice". With one farmer the verb takes -s.',
            'पहले कर्ता "The farmer", फिर क्रिया "grows", फिर कर्म "rice"। एक किसान है, इसलिए क्रिया में -s लगता है।'],
          hint: ['Subject, verb, object.',
            'कर्ता, क्रिया, कर्म।'] },
        { type: 'build_order', test: true, answer: 'Where do you live?', distractors: ['does', 'lives'],
          explain: ['A wh-question begins with the question word, then the helping verb "do", then the subject "you" and the base verb "live".',
            'Wh-प्रश्न प्रश्नवाचक शब्द से शुरू होता है, फिर सहायक क्रिया "do", फिर कर्ता "you" और क्रिया का मूल रूप "live"।'],
          hint: ['Question word first, then the helping verb.',
            'पहले प्रश्नवाचक शब्द, फिर सहायक क्रिया।'] },
        { type: 'build_order', answer: 'We visited the zoo', distractors: ['us', 'visiting'],
          explain: ['Subject "We", verb "visited", object "the zoo". "Us" cannot be a subject, and "visiting" would need a helping verb.',
            'कर्ता "We", क्रिया "visited", कर्म "the zoo"। "Us" कर्ता नहीं बन सकता, और "visiting" के साथ सहायक क्रिया चाहिए होती।'],
          hint: ['Who visited the zoo? Begin with that word.',
            'चिड़ियाघर कौन गया? उसी शब्द से शुरू कीजिए।'] },
        { type: 'build_order', answer: 'She has a beautiful voice', distractors: ['have', 'an'],
          explain: ['Subject "She", verb "has", object "a beautiful voice". "She" takes "has", and "a" goes before "beautiful", which begins with a consonant sound.',
            'कर्ता "She", क्रिया "has", कर्म "a beautiful voice"। "She" के साथ "has" आता है, और "beautiful" व्यंजन ध्वनि से शुरू होता है, इसलिए उससे पहले "a" आता है।'],
          hint: ['The adjective comes before the noun it describes.',
            'विशेषण उस संज्ञा से पहले आता है जिसकी वह विशेषता बताता है।'] }
      ]
    }
  ],
  mixed: [
    { type: 'mcq', prompt: 'What is the subject of this sentence? "Every morning, my grandfather walks in the park."', options: ['my grandfather', 'Every morning', 'the park', 'walks in the park'], answer: 'my grandfather',
      explain: ['Who walks in the park? My grandfather. "Every morning" only tells us when.',
        'पार्क में कौन टहलता है? My grandfather. "Every morning" केवल समय बताता है।'],
      hint: ['Ask: who walks?',
        'पूछिए: कौन टहलता है?'] },
    { type: 'mcq', prompt: 'What is the object of this sentence? "The students cleaned the classroom."', options: ['the classroom', 'The students', 'cleaned'], answer: 'the classroom',
      explain: ['Cleaned what? The classroom. It receives the action, so it is the object.',
        'क्या साफ़ किया? The classroom. क्रिया का असर इसी पर पड़ा, इसलिए यह कर्म है।'],
      hint: ['Ask "what?" after the verb.',
        'क्रिया के बाद "क्या?" पूछिए।'] },
    { type: 'mcq', prompt: 'Which sentence has the correct word order?', options: ['She is reading a book.', 'She a book is reading.', 'Reading a book she is.'], answer: 'She is reading a book.',
      explain: ['English follows Subject + Verb + Object: "She" + "is reading" + "a book".',
        'अंग्रेज़ी में क्रम है कर्ता + क्रिया + कर्म: "She" + "is reading" + "a book"।'],
      hint: ['The verb comes right after the subject.',
        'क्रिया कर्ता के ठीक बाद आती है।'] },
    { type: 'mcq', prompt: 'What is the predicate of this sentence? "The peacock danced in the rain."', options: ['danced in the rain', 'The peacock', 'in the rain', 'The peacock danced'], answer: 'danced in the rain',
      explain: ['"The peacock" is the subject; "danced in the rain" tells us what it did, so it is the predicate.',
        '"The peacock" कर्ता है; "danced in the rain" बताता है कि उसने क्या किया, इसलिए यह विधेय है।'],
      hint: ['The predicate is everything except the subject.',
        'कर्ता को छोड़कर बाकी सब विधेय है।'] },
    { type: 'select_word', ask: 'Which word is the subject?', sentence: 'They won the match.', answer: 'They',
      explain: ['Who won the match? They. So "They" is the subject.',
        'मैच किसने जीता? They. इसलिए "They" कर्ता है।'],
      hint: ['Ask: who won?',
        'पूछिए: किसने जीता?'] },
    { type: 'select_word', ask: 'Which word is the object?', sentence: 'Nisha loves music.', answer: 'music',
      explain: ['Loves what? Music. "Music" receives the action, so it is the object.',
        'Nisha को क्या बहुत पसंद है? Music. क्रिया का असर "music" पर है, इसलिए यह कर्म है।'],
      hint: ['Ask "what?" after "loves".',
        '"loves" के बाद "क्या?" पूछिए।'] },
    { type: 'fill_blank', blank: ['Everyone in my family ', ' tea.'], options: ['likes', 'like', 'liking'], answer: 'likes',
      explain: ['The subject "Everyone" is singular, so the verb takes -s: "likes".',
        'कर्ता "Everyone" एकवचन है, इसलिए क्रिया में -s लगेगा: "likes"।'],
      hint: ['Is "Everyone" singular or plural?',
        '"Everyone" एकवचन है या बहुवचन?'] },
    { type: 'fill_blank', blank: ['The teacher gave ', ' a prize.'], options: ['her', 'she', 'hers'], answer: 'her',
      explain: ['The blank is the person who receives the prize, an object, so we use the object form "her".',
        'खाली जगह पर इनाम पाने वाला व्यक्ति है, यानी कर्म, इसलिए कर्म वाला रूप "her" आएगा।'],
      hint: ['After the verb, use the object form of the pronoun.',
        'क्रिया के बाद सर्वनाम का कर्म वाला रूप आता है।'] }
  ]
};
