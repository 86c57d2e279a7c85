// Section D: the kinds of sentence. "Assertive" here means a positive statement
// and negative statements have their own topic, so no question about a negative
// sentence offers "Assertive" as a choice. A question marked `test` is also
// asked in the final test; `mixed` questions only there.

export default {
  id: 'D',
  name: 'Sentence Types',
  passThreshold: 12,
  topics: [
    {
      id: 'assertive',
      name: 'Assertive (Statement)',
      lesson: {
        title: 'Assertive Sentences (Statements)',
        blocks: [
          ['An assertive sentence makes a statement: it tells us a fact, an idea or an opinion. It ends with a full stop (.).',
            'Assertive sentence (विधानवाचक वाक्य) कोई बात कहता है: कोई तथ्य, विचार या राय। इसके अंत में पूर्ण विराम (full stop .) लगता है।'],
          ['Its usual order is subject, then verb, then the rest: The Ganga flows through Varanasi.',
            'इसका सामान्य क्रम है: पहले कर्ता, फिर क्रिया, फिर बाकी शब्द: The Ganga flows through Varanasi.'],
          ['A statement can be affirmative or negative, and both are assertive sentences: Ravi plays cricket. Ravi does not play cricket. The lesson on negative sentences shows how to make the second kind.',
            'कथन सकारात्मक भी हो सकता है और नकारात्मक भी, और दोनों Assertive sentence (विधानवाचक वाक्य) हैं: Ravi plays cricket. Ravi does not play cricket. नकारात्मक कथन बनाना Negative sentence (निषेधवाचक वाक्य) के पाठ में सिखाया गया है।']
        ],
        examples: ['India has many languages.', 'My brother works in Hyderabad.', 'The shop opens at nine.', 'I enjoy reading stories.'],
        mistakes: [
          ['In a statement the subject comes before the verb: "She is my friend." Putting the verb first, as in "Is she my friend?", makes a question.',
            'कथन में कर्ता क्रिया से पहले आता है: "She is my friend." क्रिया को पहले रखने से, जैसे "Is she my friend?", प्रश्न बन जाता है।'],
          ['A statement that contains a question word keeps the statement order: "I know where he lives", not "I know where does he live".',
            'जिस कथन में प्रश्नवाचक शब्द हो, उसमें भी कथन वाला क्रम रहता है: "I know where does he live" नहीं, "I know where he lives"।']
        ]
      },
      practice: [
        { type: 'mcq', test: true, prompt: 'Which of these is an assertive sentence?', options: ['The Taj Mahal is in Agra.', 'Is the Taj Mahal in Agra?', 'Visit the Taj Mahal.', 'How beautiful the Taj Mahal is!'], answer: 'The Taj Mahal is in Agra.',
          explain: ['"The Taj Mahal is in Agra." states a fact and ends with a full stop, so it is assertive. The others are a question, an order and an exclamation.',
            '"The Taj Mahal is in Agra." एक तथ्य बताता है और पूर्ण विराम पर खत्म होता है, इसलिए यह Assertive है। बाकी वाक्य प्रश्न, आदेश और विस्मय हैं।'],
          hint: ['Which one simply tells a fact?',
            'कौन-सा वाक्य केवल एक तथ्य बताता है?'] },
        { type: 'mcq', test: true, prompt: 'What kind of sentence is this? "My grandmother tells wonderful stories."', options: ['Assertive', 'Interrogative', 'Imperative', 'Exclamatory'], answer: 'Assertive',
          explain: ['It states something about my grandmother and ends with a full stop, so it is an assertive sentence.',
            'यह दादी के बारे में एक बात बताता है और पूर्ण विराम पर खत्म होता है, इसलिए यह Assertive sentence है।'],
          hint: ['Does it ask, order, exclaim or just tell?',
            'यह पूछता है, आदेश देता है, भाव प्रकट करता है या केवल बताता है?'] },
        { type: 'mcq', test: true, prompt: 'Which punctuation mark ends an assertive sentence?', options: ['Full stop (.)', 'Question mark (?)', 'Exclamation mark (!)'], answer: 'Full stop (.)',
          explain: ['A statement ends with a full stop. A question mark ends a question, and an exclamation mark ends an exclamation.',
            'कथन के अंत में पूर्ण विराम लगता है। प्रश्न के अंत में प्रश्नवाचक चिह्न और विस्मय के अंत में विस्मयादिबोधक चिह्न लगता है।'],
          hint: ['Think of how a simple statement ends.',
            'सोचिए, एक सामान्य कथन कैसे खत्म होता है।'] },
        { type: 'mcq', prompt: 'Change this question into an assertive sentence: "Is Rahul a good singer?"', options: ['Rahul is a good singer.', 'Is Rahul a good singer.', 'Rahul a good singer is.'], answer: 'Rahul is a good singer.',
          explain: ['In a statement the subject "Rahul" comes before the verb "is", and the sentence ends with a full stop.',
            'कथन में कर्ता "Rahul" क्रिया "is" से पहले आता है, और वाक्य पूर्ण विराम पर खत्म होता है।'],
          hint: ['Put the subject before the verb.',
            'कर्ता को क्रिया से पहले रखिए।'] },
        { type: 'fill_blank', blank: ['The earth ', ' around the sun.'], options: ['moves', 'move', 'moving'], answer: 'moves',
          explain: ['This statement tells a fact. "The earth" is singular, so the verb takes -s: "moves".',
            'यह कथन एक तथ्य बताता है। "The earth" एकवचन है, इसलिए क्रिया में -s लगेगा: "moves"।'],
          hint: ['A fact about one thing, the earth.',
            'एक चीज़, पृथ्वी, के बारे में तथ्य।'] }
      ]
    },
    {
      id: 'negative',
      name: 'Negative',
      lesson: {
        title: 'Negative Sentences',
        blocks: [
          ['A negative sentence says that something is not true or does not happen. It uses "not" (n\'t), "never" or "no": I am not tired. She never tells lies.',
            'Negative sentence (निषेधवाचक वाक्य) बताता है कि कोई बात सच नहीं है या कोई काम नहीं होता। इसमें "not" (n\'t), "never" या "no" आता है: I am not tired. She never tells lies.'],
          ['With am, is, are, was, were, will and can, put "not" after that verb: He is not here. We will not go. Has and have take "not" after them only as helping verbs: She has not finished. When have means to own, use do not: We do not have a dog.',
            'am, is, are, was, were, will और can के साथ "not" उसी क्रिया के बाद आता है: He is not here. We will not go. has और have के बाद "not" तभी आता है जब वे सहायक क्रिया हों: She has not finished. जब have का अर्थ "पास होना" हो, तब do not लगाइए: We do not have a dog.'],
          ['With other verbs, use do not, does not or did not and the base form of the verb: I do not eat meat. He does not play. They did not come.',
            'बाकी क्रियाओं के साथ do not, does not या did not और क्रिया का मूल रूप आता है: I do not eat meat. He does not play. They did not come.']
        ],
        examples: ['I do not like bitter gourd.', 'Ravi is not at home.', 'We did not see the comet.', 'She has never been to Shimla.'],
        mistakes: [
          ['After "does not" and "did not", use the base form: "He does not know", not "He does not knows"; "She did not go", not "She did not went".',
            '"does not" और "did not" के बाद क्रिया का मूल रूप आता है: "He does not knows" नहीं, "He does not know"; "She did not went" नहीं, "She did not go"।'],
          ['Use only one negative word: "I did not see anyone", not "I did not see no one".',
            'एक ही निषेध शब्द लगाइए: "I did not see no one" नहीं, "I did not see anyone"।']
        ]
      },
      practice: [
        { type: 'fill_blank', test: true, blank: ['My brother ', ' like spicy food.'], options: ['does not', 'do not', 'not'], answer: 'does not',
          explain: ['"My brother" is one person, so the negative takes "does not" with the base verb "like".',
            '"My brother" एक व्यक्ति है, इसलिए निषेध में "does not" और मूल क्रिया "like" आएगी।'],
          hint: ['One person, in the present tense.',
            'एक व्यक्ति, वर्तमान काल में।'] },
        { type: 'fill_blank', test: true, blank: ['We ', ' go to school yesterday.'], options: ['did not', 'do not', 'does not'], answer: 'did not',
          explain: ['"Yesterday" is in the past, so the negative takes "did not" with the base verb "go".',
            '"yesterday" भूतकाल है, इसलिए निषेध में "did not" और मूल क्रिया "go" आएगी।'],
          hint: ['"Yesterday" points to the past.',
            '"yesterday" भूतकाल की ओर इशारा करता है।'] },
        { type: 'fill_blank', blank: ['They ', ' coming to the party.'], options: ['are not', 'is not', 'do not'], answer: 'are not',
          explain: ['"Coming" needs a form of "be", and "They" takes "are", so the negative is "are not".',
            '"coming" के साथ "be" का रूप चाहिए, और "They" के साथ "are" आता है, इसलिए निषेध "are not" होगा।'],
          hint: ['An -ing verb follows the blank, and the subject is "They".',
            'खाली जगह के बाद -ing क्रिया है, और कर्ता "They" है।'] },
        { type: 'mcq', prompt: 'What is the negative form of this sentence? "She sings well."', options: ['She does not sing well.', 'She does not sings well.', 'She not sings well.', 'She do not sing well.'], answer: 'She does not sing well.',
          explain: ['"She" takes "does not", and after it the verb is in its base form: "sing".',
            '"She" के साथ "does not" आता है, और उसके बाद क्रिया मूल रूप में आती है: "sing"।'],
          hint: ['Only one of "does" and the verb takes the -s.',
            '-s या तो "does" में लगता है या क्रिया में, दोनों में नहीं।'] },
        { type: 'select_word', test: true, ask: 'Which word makes this sentence negative?', sentence: 'Arun never drinks coffee.', answer: 'never',
          explain: ['"Never" means "not at any time", so it makes the sentence negative.',
            '"never" का अर्थ है "कभी नहीं", इसलिए यह वाक्य को निषेधवाचक बनाता है।'],
          hint: ['Find the word that means "not at any time".',
            'वह शब्द ढूँढिए जिसका अर्थ "कभी नहीं" है।'] }
      ]
    },
    {
      id: 'interrogative',
      name: 'Interrogative (Question)',
      lesson: {
        title: 'Interrogative Sentences (Questions)',
        blocks: [
          ['An interrogative sentence asks a question. It ends with a question mark (?).',
            'Interrogative sentence (प्रश्नवाचक वाक्य) प्रश्न पूछता है। इसके अंत में प्रश्नवाचक चिह्न (question mark ?) लगता है।'],
          ['A yes/no question begins with a helping verb: Is she ready? Do you like tea? Can you swim?',
            'हाँ/नहीं वाला प्रश्न सहायक क्रिया से शुरू होता है: Is she ready? Do you like tea? Can you swim?'],
          ['A wh-question begins with a question word (what, where, when, who, why, how), then the helping verb, then the subject: Where do you live?',
            'Wh-प्रश्न किसी प्रश्नवाचक शब्द (what, where, when, who, why, how) से शुरू होता है, फिर सहायक क्रिया, फिर कर्ता: Where do you live?'],
          ['Use "do" with I, you, we, they and plural nouns, "does" with he, she, it or one person or thing, and "did" for the past. The main verb stays in its base form.',
            'I, you, we, they और बहुवचन संज्ञाओं के साथ "do", he, she, it या एक व्यक्ति या वस्तु के साथ "does", और भूतकाल के लिए "did" आता है। मुख्य क्रिया मूल रूप में रहती है।']
        ],
        examples: ['Are you ready?', 'Does your sister study in Class 9?', 'Where did you buy this bag?', 'Why is the baby crying?'],
        mistakes: [
          ['Put the helping verb before the subject: "Where are you going?", not "Where you are going?".',
            'सहायक क्रिया कर्ता से पहले रखिए: "Where you are going?" नहीं, "Where are you going?"।'],
          ['After "does" or "did", use the base form: "Does he live here?", not "Does he lives here?".',
            '"does" या "did" के बाद क्रिया का मूल रूप आता है: "Does he lives here?" नहीं, "Does he live here?"।']
        ]
      },
      practice: [
        { type: 'fill_blank', test: true, blank: ['', ' your father work in a bank?'], options: ['Does', 'Do', 'Is'], answer: 'Does',
          explain: ['The subject "your father" is one person and the main verb "work" is in its base form, so the question begins with "Does".',
            'कर्ता "your father" एक व्यक्ति है और मुख्य क्रिया "work" मूल रूप में है, इसलिए प्रश्न "Does" से शुरू होगा।'],
          hint: ['One person, and a base verb after the subject.',
            'एक व्यक्ति, और कर्ता के बाद मूल क्रिया।'] },
        { type: 'fill_blank', test: true, blank: ['', ' did you go last Sunday?'], options: ['Where', 'Whose', 'Which'], answer: 'Where',
          explain: ['"Go" needs a place, so we ask "Where did you go?". "Whose" and "Which" need a noun after them.',
            '"go" के साथ जगह पूछी जाती है, इसलिए "Where did you go?" आएगा। "Whose" और "Which" के बाद संज्ञा चाहिए होती है।'],
          hint: ['The answer would be a place.',
            'इसका उत्तर कोई जगह होगी।'] },
        { type: 'fill_blank', blank: ['', ' they playing in the garden?'], options: ['Are', 'Is', 'Do'], answer: 'Are',
          explain: ['"Playing" needs a form of "be", and "they" takes "are", so the question begins with "Are".',
            '"playing" के साथ "be" का रूप चाहिए, और "they" के साथ "are" आता है, इसलिए प्रश्न "Are" से शुरू होगा।'],
          hint: ['An -ing verb, and the subject is "they".',
            '-ing क्रिया है, और कर्ता "they" है।'] },
        { type: 'mcq', test: true, prompt: 'Which of these is an interrogative sentence?', options: ['Have you finished your work?', 'You have finished your work.', 'Finish your work.', 'What a lot of work you have finished!'], answer: 'Have you finished your work?',
          explain: ['"Have you finished your work?" asks a question: the helping verb comes first and it ends with a question mark.',
            '"Have you finished your work?" प्रश्न पूछता है: सहायक क्रिया पहले आई है और अंत में प्रश्नवाचक चिह्न है।'],
          hint: ['Which one asks something?',
            'कौन-सा वाक्य कुछ पूछता है?'] },
        { type: 'select_word', ask: 'Which word is the question word?', sentence: 'Why are you late?', answer: 'Why',
          explain: ['"Why" is the question word; it asks for a reason.',
            '"Why" प्रश्नवाचक शब्द है; यह कारण पूछता है।'],
          hint: ['Question words often begin with "wh".',
            'प्रश्नवाचक शब्द अक्सर "wh" से शुरू होते हैं।'] }
      ]
    },
    {
      id: 'imperative',
      name: 'Imperative (Order/Request)',
      lesson: {
        title: 'Imperative Sentences (Orders and Requests)',
        blocks: [
          ['An imperative sentence gives an order, a request, advice or an instruction: Close the door. Please sit down.',
            'Imperative sentence (आज्ञावाचक वाक्य) आदेश, अनुरोध, सलाह या निर्देश देता है: Close the door. Please sit down.'],
          ['The subject "you" is understood and not written, and the sentence begins with the base form of the verb: Open your books.',
            'कर्ता "you" समझा जाता है, लिखा नहीं जाता, और वाक्य क्रिया के मूल रूप से शुरू होता है: Open your books.'],
          ['Add "please" to make a polite request. For a negative order, begin with "Do not" or "Don\'t": Do not run in the corridor.',
            'विनम्र अनुरोध के लिए "please" लगाते हैं। मना करने के लिए वाक्य "Do not" या "Don\'t" से शुरू होता है: Do not run in the corridor.'],
          ['It usually ends with a full stop; a strong order can end with an exclamation mark: Stop!',
            'इसके अंत में आमतौर पर पूर्ण विराम लगता है; ज़ोरदार आदेश के अंत में विस्मयादिबोधक चिह्न भी लग सकता है: Stop!']
        ],
        examples: ['Switch off the fan.', 'Please pass the salt.', 'Do not touch the wires.', 'Let us go for a walk.'],
        mistakes: [
          ['Use "Do not" for a negative order: "Do not shout", not "No shout".',
            'मना करने के लिए "Do not" आता है: "No shout" नहीं, "Do not shout"।'],
          ['"Please" goes with the base form of the verb: "Please close the window", not "Please closing the window".',
            '"please" के साथ क्रिया का मूल रूप आता है: "Please closing the window" नहीं, "Please close the window"।']
        ]
      },
      practice: [
        { type: 'mcq', test: true, prompt: 'Which of these is an imperative sentence?', options: ['Please open the window.', 'The window is open.', 'Is the window open?', 'What a big window it is!'], answer: 'Please open the window.',
          explain: ['"Please open the window." makes a request and begins with the base verb "open" after "please", so it is imperative.',
            '"Please open the window." एक अनुरोध है और "please" के बाद मूल क्रिया "open" से शुरू होता है, इसलिए यह Imperative है।'],
          hint: ['Which one asks someone to do something?',
            'कौन-सा वाक्य किसी से कोई काम करने को कहता है?'] },
        { type: 'mcq', prompt: 'What kind of sentence is this? "Do not waste water."', options: ['Imperative', 'Interrogative', 'Exclamatory', 'Assertive'], answer: 'Imperative',
          explain: ['It tells someone not to do something, an order, so it is imperative even though it has "not".',
            'यह किसी को कोई काम न करने को कहता है, यानी आदेश देता है, इसलिए "not" होने पर भी यह Imperative है।'],
          hint: ['Is someone being told what to do or not to do?',
            'क्या किसी को बताया जा रहा है कि क्या करना है या क्या नहीं करना है?'] },
        { type: 'select_word', test: true, ask: 'Which word is the verb that gives the order?', sentence: 'Please shut the gate.', answer: 'shut',
          explain: ['"Shut" is the base verb that tells the listener what to do; "please" makes it polite.',
            '"shut" वह मूल क्रिया है जो सुनने वाले को बताती है कि क्या करना है; "please" उसे विनम्र बनाता है।'],
          hint: ['What is the listener asked to do?',
            'सुनने वाले से क्या करने को कहा गया है?'] },
        { type: 'select_word', ask: 'Which word is the verb that gives the order?', sentence: 'Water the plants daily.', answer: 'Water',
          explain: ['Here "Water" is the base verb that begins the order: it tells the listener what to do to the plants.',
            'यहाँ "Water" वह मूल क्रिया है जिससे आदेश शुरू होता है: यह बताती है कि पौधों के साथ क्या करना है।'],
          hint: ['An order begins with its verb.',
            'आदेश अपनी क्रिया से शुरू होता है।'] },
        { type: 'fill_blank', test: true, blank: ['', ' the lights before you leave.'], options: ['Switch off', 'Switches off', 'Switching off'], answer: 'Switch off',
          explain: ['An order begins with the base form of the verb: "Switch off".',
            'आदेश क्रिया के मूल रूप से शुरू होता है: "Switch off"।'],
          hint: ['Which form of the verb begins an order?',
            'आदेश क्रिया के किस रूप से शुरू होता है?'] }
      ]
    },
    {
      id: 'exclamatory',
      name: 'Exclamatory',
      lesson: {
        title: 'Exclamatory Sentences',
        blocks: [
          ['An exclamatory sentence shows a strong feeling such as joy, surprise, sorrow or anger. It ends with an exclamation mark (!).',
            'Exclamatory sentence (विस्मयादिबोधक वाक्य) खुशी, आश्चर्य, दुख या गुस्से जैसा कोई तीव्र भाव प्रकट करता है। इसके अंत में विस्मयादिबोधक चिह्न (exclamation mark !) लगता है।'],
          ['Many exclamations begin with "What" or "How": What a beautiful garden! How tall you have grown!',
            'कई विस्मयादिबोधक वाक्य "What" या "How" से शुरू होते हैं: What a beautiful garden! How tall you have grown!'],
          ['Use "What a" or "What an" with a noun (What a clever boy!) and "How" with an adjective or adverb (How clever he is!).',
            'संज्ञा के साथ "What a" या "What an" (What a clever boy!) और विशेषण या adverb के साथ "How" (How clever he is!) आता है।']
        ],
        examples: ['What a lovely day it is!', 'How fast the cheetah runs!', 'What a surprise!', 'How kind you are!'],
        mistakes: [
          ['Use "What a" before a noun and "How" before an adjective: "What a hot day!" and "How hot it is!", not "How a hot day!".',
            'संज्ञा से पहले "What a" और विशेषण से पहले "How" आता है: "What a hot day!" और "How hot it is!", "How a hot day!" नहीं।'],
          ['An exclamation is not a question: "How beautiful the lake is!" ends with an exclamation mark, not a question mark.',
            'विस्मयादिबोधक वाक्य प्रश्न नहीं है: "How beautiful the lake is!" के अंत में प्रश्नवाचक चिह्न नहीं, विस्मयादिबोधक चिह्न लगता है।']
        ]
      },
      practice: [
        { type: 'mcq', test: true, prompt: 'Which of these is an exclamatory sentence?', options: ['What a brave girl she is!', 'She is a brave girl.', 'Is she a brave girl?', 'Be brave.'], answer: 'What a brave girl she is!',
          explain: ['"What a brave girl she is!" shows a strong feeling, begins with "What a" and ends with an exclamation mark.',
            '"What a brave girl she is!" तीव्र भाव प्रकट करता है, "What a" से शुरू होता है और विस्मयादिबोधक चिह्न पर खत्म होता है।'],
          hint: ['Which one shows a strong feeling?',
            'कौन-सा वाक्य तीव्र भाव प्रकट करता है?'] },
        { type: 'mcq', prompt: 'What kind of sentence is this? "How sweet these mangoes are!"', options: ['Exclamatory', 'Interrogative', 'Assertive', 'Imperative'], answer: 'Exclamatory',
          explain: ['It begins with "How", but it does not ask anything: it shows delight and ends with an exclamation mark, so it is exclamatory.',
            'यह "How" से शुरू होता है, पर कुछ पूछता नहीं: यह खुशी प्रकट करता है और विस्मयादिबोधक चिह्न पर खत्म होता है, इसलिए यह Exclamatory है।'],
          hint: ['Look at the mark at the end.',
            'अंत में लगा चिह्न देखिए।'] },
        { type: 'mcq', prompt: 'Which exclamation is correct?', options: ['What a beautiful sunset!', 'How a beautiful sunset!', 'What beautiful sunset!'], answer: 'What a beautiful sunset!',
          explain: ['Before a noun phrase like "beautiful sunset" we use "What a". "How" goes with an adjective alone, and "sunset" needs "a".',
            '"beautiful sunset" जैसे संज्ञा वाले शब्द-समूह से पहले "What a" आता है। "How" अकेले विशेषण के साथ आता है, और "sunset" से पहले "a" चाहिए।'],
          hint: ['"What a" goes before a noun.',
            'संज्ञा से पहले "What a" आता है।'] },
        { type: 'fill_blank', test: true, blank: ['', ' a lovely painting this is!'], options: ['What', 'How', 'Which'], answer: 'What',
          explain: ['"A lovely painting" is a noun phrase, so the exclamation begins with "What".',
            '"a lovely painting" संज्ञा वाला शब्द-समूह है, इसलिए विस्मयादिबोधक वाक्य "What" से शुरू होगा।'],
          hint: ['A noun follows "a lovely".',
            '"a lovely" के बाद संज्ञा आई है।'] },
        { type: 'fill_blank', blank: ['', ' fast the horse runs!'], options: ['How', 'What', 'Which'], answer: 'How',
          explain: ['"Fast" here is an adverb with no noun after it, so the exclamation begins with "How".',
            'यहाँ "fast" adverb है और उसके बाद कोई संज्ञा नहीं है, इसलिए विस्मयादिबोधक वाक्य "How" से शुरू होगा।'],
          hint: ['No noun comes after "fast".',
            '"fast" के बाद कोई संज्ञा नहीं है।'] }
      ]
    }
  ],
  mixed: [
    { type: 'mcq', prompt: 'What kind of sentence is this? "Where is my pencil box?"', options: ['Interrogative', 'Assertive', 'Imperative', 'Exclamatory'], answer: 'Interrogative',
      explain: ['It asks a question with the question word "Where" and ends with a question mark, so it is interrogative.',
        'यह प्रश्नवाचक शब्द "Where" से प्रश्न पूछता है और प्रश्नवाचक चिह्न पर खत्म होता है, इसलिए यह Interrogative है।'],
      hint: ['Look at the first word and the last mark.',
        'पहला शब्द और अंत का चिह्न देखिए।'] },
    { type: 'mcq', prompt: 'What kind of sentence is this? "Bring me a glass of water."', options: ['Imperative', 'Interrogative', 'Exclamatory', 'Assertive'], answer: 'Imperative',
      explain: ['It asks the listener to do something and begins with the base verb "Bring", so it is imperative.',
        'यह सुनने वाले से कोई काम करने को कहता है और मूल क्रिया "Bring" से शुरू होता है, इसलिए यह Imperative है।'],
      hint: ['Who is asked to do what?',
        'किससे क्या करने को कहा गया है?'] },
    { type: 'mcq', prompt: 'What kind of sentence is this? "What a clever idea!"', options: ['Exclamatory', 'Interrogative', 'Imperative', 'Assertive'], answer: 'Exclamatory',
      explain: ['It begins with "What", but it asks nothing: it shows surprise and ends with an exclamation mark, so it is exclamatory.',
        'यह "What" से शुरू होता है, पर कुछ पूछता नहीं: यह आश्चर्य प्रकट करता है और विस्मयादिबोधक चिह्न पर खत्म होता है, इसलिए यह Exclamatory है।'],
      hint: ['Does it ask something, or show a feeling?',
        'यह कुछ पूछता है या कोई भाव प्रकट करता है?'] },
    { type: 'mcq', prompt: 'What kind of sentence is this? "Meena does not eat eggs."', options: ['Negative', 'Interrogative', 'Imperative', 'Exclamatory'], answer: 'Negative',
      explain: ['"Does not" says that Meena does not do something, so it is a negative sentence.',
        '"does not" बताता है कि Meena कोई काम नहीं करती, इसलिए यह Negative sentence है।'],
      hint: ['Look for "not".',
        '"not" ढूँढिए।'] },
    { type: 'mcq', prompt: 'Change this sentence into a question: "He can swim."', options: ['Can he swim?', 'Can he swims?', 'Does he can swim?'], answer: 'Can he swim?',
      explain: ['To make a question, the helping verb "can" moves before the subject "he", and the main verb stays "swim".',
        'प्रश्न बनाने के लिए सहायक क्रिया "can" कर्ता "he" से पहले आ जाती है, और मुख्य क्रिया "swim" ही रहती है।'],
      hint: ['Move the helping verb to the front.',
        'सहायक क्रिया को सबसे आगे ले आइए।'] },
    { type: 'fill_blank', blank: ['', ' you help me with this box, please?'], options: ['Can', 'Are', 'Does'], answer: 'Can',
      explain: ['The base verb "help" follows "you", and the question asks whether someone is able to help, so it begins with "Can".',
        '"you" के बाद मूल क्रिया "help" आई है, और प्रश्न पूछता है कि क्या कोई मदद कर सकता है, इसलिए यह "Can" से शुरू होगा।'],
      hint: ['"Are" needs an -ing verb and "does" needs he, she or it.',
        '"Are" के साथ -ing क्रिया और "does" के साथ he, she या it चाहिए।'] }
  ]
};
