// Section C: seven tenses. Every blank and every choice offers one form that is
// grammatical in its sentence, so no second tense can be defended. A question
// marked `test` is also asked in the final test; `mixed` questions only there.

export default {
  id: 'C',
  name: 'Tense',
  passThreshold: 15,
  topics: [
    {
      id: 'simple_present',
      name: 'Simple Present',
      lesson: {
        title: 'Simple Present Tense',
        blocks: [
          ['The simple present tells us about habits, daily routines and facts that are always true: I walk to school. Water boils at 100 degrees Celsius.',
            'Simple Present (सामान्य वर्तमान काल) आदतों, रोज़ के कामों और हमेशा सच रहने वाले तथ्यों के बारे में बताता है: I walk to school. Water boils at 100 degrees Celsius.'],
          ['With he, she, it, or one person or thing, add -s or -es to the verb: she reads, he watches, it goes.',
            'he, she, it, या एक व्यक्ति या वस्तु के साथ क्रिया में -s या -es जोड़ते हैं: she reads, he watches, it goes.'],
          ['For negatives and questions, use do or does with the base form of the verb: She does not like milk. Do you play chess?',
            'निषेध और प्रश्न के लिए do या does के साथ क्रिया का मूल रूप आता है: She does not like milk. Do you play chess?']
        ],
        structure: 'Subject + V1(s/es) + Object',
        examples: ['I brush my teeth twice a day.', 'The sun sets in the west.', 'My father works in a bank.', 'Does Ravi play the tabla?'],
        mistakes: [
          ['After "does", use the base form: "Does she know?", not "Does she knows?".',
            '"does" के बाद क्रिया का मूल रूप आता है: "Does she knows?" नहीं, "Does she know?"।'],
          ['Use the simple present for habits, not the continuous: "I go for a walk every day", not "I am going for a walk every day".',
            'आदत बताने के लिए Simple Present आता है, Continuous नहीं: "I am going for a walk every day" नहीं, "I go for a walk every day"।']
        ]
      },
      practice: [
        { type: 'fill_blank', test: true, blank: ['Water ', ' at 100 degrees Celsius.'], options: ['boils', 'boil', 'boiling'], answer: 'boils',
          explain: ['This is a fact that is always true, so we use the simple present. "Water" is singular, so the verb takes -s: "boils".',
            'यह हमेशा सच रहने वाला तथ्य है, इसलिए Simple Present आएगा। "Water" एकवचन है, इसलिए क्रिया में -s लगेगा: "boils"।'],
          hint: ['A fact that is always true, with a singular subject.',
            'हमेशा सच रहने वाला तथ्य, और कर्ता एकवचन है।'] },
        { type: 'fill_blank', blank: ['My sister ', ' to music every evening.'], options: ['listens', 'listen', 'listening'], answer: 'listens',
          explain: ['"Every evening" shows a habit, and "My sister" is one person, so the verb takes -s: "listens".',
            '"every evening" आदत बताता है, और "My sister" एक व्यक्ति है, इसलिए क्रिया में -s लगेगा: "listens"।'],
          hint: ['One person and a daily habit.',
            'एक व्यक्ति और रोज़ की आदत।'] },
        { type: 'mcq', test: true, prompt: 'Which sentence is in the simple present tense?', options: ['Riya plays the sitar.', 'Riya is playing the sitar.', 'Riya played the sitar.', 'Riya will play the sitar.'], answer: 'Riya plays the sitar.',
          explain: ['"Plays" is the V1 form with -s and no helping verb, which makes the simple present. The others are present continuous, simple past and simple future.',
            '"plays" -s के साथ V1 रूप है और कोई सहायक क्रिया नहीं है, यही Simple Present है। बाकी वाक्य Present Continuous, Simple Past और Simple Future में हैं।'],
          hint: ['Look for V1 with -s and no helping verb.',
            'बिना सहायक क्रिया के -s वाला V1 रूप ढूँढिए।'] },
        { type: 'mcq', prompt: 'Choose the correct question.', options: ['Does he speak Tamil?', 'Does he speaks Tamil?', 'Do he speak Tamil?'], answer: 'Does he speak Tamil?',
          explain: ['With "he" we use "does", and after "does" the verb stays in its base form: "speak".',
            '"he" के साथ "does" आता है, और "does" के बाद क्रिया अपने मूल रूप में रहती है: "speak"।'],
          hint: ['Only one of "does" and the verb takes the -s.',
            '-s या तो "does" में लगता है या क्रिया में, दोनों में नहीं।'] },
        { type: 'select_word', test: true, ask: 'Which word shows the simple present tense?', sentence: 'Mother cooks dinner daily.', answer: 'cooks',
          explain: ['"Cooks" is the V1 form with -s, used for a daily habit, so it shows the simple present.',
            '"cooks" -s वाला V1 रूप है जो रोज़ की आदत बताता है, इसलिए यह Simple Present दिखाता है।'],
          hint: ['Find the verb.',
            'क्रिया ढूँढिए।'] }
      ]
    },
    {
      id: 'present_continuous',
      name: 'Present Continuous',
      lesson: {
        title: 'Present Continuous Tense',
        blocks: [
          ['The present continuous tells us about an action that is going on now, at this moment: Look! The baby is smiling.',
            'Present Continuous (अपूर्ण वर्तमान काल) उस काम के बारे में बताता है जो अभी, इसी समय चल रहा है: Look! The baby is smiling.'],
          ['Use "am" with I, "is" with he, she, it or one person or thing, and "are" with we, you, they and plural nouns.',
            'I के साथ "am", he, she, it या एक व्यक्ति या वस्तु के साथ "is", और we, you, they और बहुवचन संज्ञाओं के साथ "are" आता है।'],
          ['Words like now, at the moment, look and listen often go with this tense.',
            'now, at the moment, look और listen जैसे शब्द अक्सर इस काल के साथ आते हैं।'],
          ['Verbs of feeling and knowing (like, love, know, want) are not usually used in the -ing form: say "I know the answer", not "I am knowing the answer".',
            'भावना और जानकारी बताने वाली क्रियाएँ (like, love, know, want) आमतौर पर -ing रूप में नहीं आतीं: "I am knowing the answer" नहीं, "I know the answer" कहिए।']
        ],
        structure: 'Subject + am/is/are + V1-ing + Object',
        examples: ['I am reading a story now.', 'The children are playing outside.', 'Listen! Someone is knocking at the door.', 'Is it raining?'],
        mistakes: [
          ['Do not leave out am, is or are: "She is dancing", not "She dancing".',
            'am, is या are को न छोड़ें: "She dancing" नहीं, "She is dancing"।'],
          ['Say "I want a glass of water", not "I am wanting a glass of water".',
            '"I am wanting a glass of water" नहीं, "I want a glass of water" कहिए।']
        ]
      },
      practice: [
        { type: 'fill_blank', test: true, blank: ['Look! The birds ', ' over the lake.'], options: ['are flying', 'is flying', 'flies'], answer: 'are flying',
          explain: ['"Look!" shows that the action is happening now, and "The birds" is plural, so we use "are flying".',
            '"Look!" बताता है कि काम अभी हो रहा है, और "The birds" बहुवचन है, इसलिए "are flying" आएगा।'],
          hint: ['Happening now, and more than one bird.',
            'अभी हो रहा है, और एक से अधिक पक्षी हैं।'] },
        { type: 'fill_blank', blank: ['Please be quiet. The baby ', '.'], options: ['is sleeping', 'are sleeping', 'sleep'], answer: 'is sleeping',
          explain: ['The baby is asleep at this moment, and "The baby" is one child, so we use "is sleeping".',
            'बच्चा इस समय सो रहा है, और "The baby" एक बच्चा है, इसलिए "is sleeping" आएगा।'],
          hint: ['One baby, sleeping right now.',
            'एक बच्चा, जो इसी समय सो रहा है।'] },
        { type: 'mcq', test: true, prompt: 'Which sentence is in the present continuous tense?', options: ['We are watching a film.', 'We watch a film.', 'We watched a film.', 'We have watched a film.'], answer: 'We are watching a film.',
          explain: ['"Are watching" is am/is/are with the -ing form, which makes the present continuous.',
            '"are watching" में am/is/are के साथ -ing रूप है, यही Present Continuous है।'],
          hint: ['Look for am, is or are with an -ing verb.',
            'am, is या are के साथ -ing वाली क्रिया ढूँढिए।'] },
        { type: 'mcq', prompt: 'Choose the correct sentence.', options: ['I know her name.', 'I am knowing her name.', 'I knowing her name.'], answer: 'I know her name.',
          explain: ['"Know" is a verb of knowing, which is not used in the -ing form, so we say "I know".',
            '"know" जानकारी बताने वाली क्रिया है, जो -ing रूप में नहीं आती, इसलिए "I know" कहते हैं।'],
          hint: ['Verbs like know and want are not used with -ing.',
            'know और want जैसी क्रियाएँ -ing के साथ नहीं आतीं।'] },
        { type: 'select_word', test: true, ask: 'Which word is the helping verb?', sentence: 'Ravi is painting now.', answer: 'is',
          explain: ['"Is" is the helping verb; with "painting" it makes the present continuous.',
            '"is" सहायक क्रिया है; "painting" के साथ मिलकर यह Present Continuous बनाती है।'],
          hint: ['It comes just before the -ing verb.',
            'यह -ing वाली क्रिया से ठीक पहले आती है।'] }
      ]
    },
    {
      id: 'simple_past',
      name: 'Simple Past',
      lesson: {
        title: 'Simple Past Tense',
        blocks: [
          ['The simple past tells us about an action that was completed in the past: We visited Agra last year.',
            'Simple Past (सामान्य भूतकाल) भूतकाल में पूरे हो चुके काम के बारे में बताता है: We visited Agra last year.'],
          ['Regular verbs add -d or -ed (play, played; live, lived). Irregular verbs change their form (go, went; eat, ate; write, wrote).',
            'नियमित क्रियाओं में -d या -ed लगता है (play, played; live, lived)। अनियमित क्रियाओं का रूप बदल जाता है (go, went; eat, ate; write, wrote)।'],
          ['For negatives and questions, use "did" with the base form of the verb: She did not come. Did you see the match?',
            'निषेध और प्रश्न के लिए "did" के साथ क्रिया का मूल रूप आता है: She did not come. Did you see the match?'],
          ['Time words such as yesterday, last week and ago often go with this tense.',
            'yesterday, last week और ago जैसे समय बताने वाले शब्द अक्सर इस काल के साथ आते हैं।']
        ],
        structure: 'Subject + V2 + Object',
        examples: ['I met my teacher yesterday.', 'They won the match last Sunday.', 'Grandpa bought a new bicycle two days ago.', 'Did you finish your homework?'],
        mistakes: [
          ['After "did", use the base form: "Did you go?", not "Did you went?".',
            '"did" के बाद क्रिया का मूल रूप आता है: "Did you went?" नहीं, "Did you go?"।'],
          ['A finished time such as "yesterday" needs the simple past: "I saw him yesterday", not "I have seen him yesterday".',
            '"yesterday" जैसे बीते हुए समय के साथ Simple Past आता है: "I have seen him yesterday" नहीं, "I saw him yesterday"।']
        ]
      },
      practice: [
        { type: 'fill_blank', test: true, blank: ['We ', ' a film yesterday.'], options: ['watched', 'watch', 'watching'], answer: 'watched',
          explain: ['"Yesterday" is a finished time in the past, so we use the V2 form "watched".',
            '"yesterday" बीता हुआ समय है, इसलिए V2 रूप "watched" आएगा।'],
          hint: ['"Yesterday" points to the past.',
            '"yesterday" भूतकाल की ओर इशारा करता है।'] },
        { type: 'fill_blank', blank: ['Did you ', ' the letter?'], options: ['write', 'wrote', 'written'], answer: 'write',
          explain: ['"Did" already shows the past, so the main verb stays in its base form: "write".',
            '"did" से ही भूतकाल पता चल जाता है, इसलिए मुख्य क्रिया मूल रूप में रहती है: "write"।'],
          hint: ['Which form of the verb comes after "did"?',
            '"did" के बाद क्रिया का कौन-सा रूप आता है?'] },
        { type: 'mcq', test: true, prompt: 'What is the past tense (V2) of "go"?', options: ['went', 'gone', 'going'], answer: 'went',
          explain: ['"Go" is irregular: go, went, gone. "Went" is the V2 form; "gone" is the V3 form, used after has, have or had.',
            '"go" अनियमित क्रिया है: go, went, gone. "went" V2 रूप है; "gone" V3 रूप है, जो has, have या had के बाद आता है।'],
          hint: ['Think: Yesterday I ___ to school.',
            'सोचिए: Yesterday I ___ to school.'] },
        { type: 'mcq', prompt: 'Which sentence is in the simple past tense?', options: ['She cleaned her room.', 'She cleans her room.', 'She is cleaning her room.', 'She will clean her room.'], answer: 'She cleaned her room.',
          explain: ['"Cleaned" is the V2 form of "clean", so the sentence is in the simple past.',
            '"cleaned" "clean" का V2 रूप है, इसलिए यह वाक्य Simple Past में है।'],
          hint: ['Look for a verb ending in -ed.',
            '-ed पर खत्म होने वाली क्रिया ढूँढिए।'] },
        { type: 'select_word', test: true, ask: 'Which word shows the simple past tense?', sentence: 'Rohan broke the window.', answer: 'broke',
          explain: ['"Broke" is the V2 form of the irregular verb "break", so it shows the simple past.',
            '"broke" अनियमित क्रिया "break" का V2 रूप है, इसलिए यह Simple Past दिखाता है।'],
          hint: ['Find the verb. It is irregular.',
            'क्रिया ढूँढिए। यह अनियमित क्रिया है।'] }
      ]
    },
    {
      id: 'past_continuous',
      name: 'Past Continuous',
      lesson: {
        title: 'Past Continuous Tense',
        blocks: [
          ['The past continuous tells us about an action that was going on at a certain time in the past: At eight o\'clock last night, I was studying.',
            'Past Continuous (अपूर्ण भूतकाल) बताता है कि भूतकाल में किसी समय कोई काम चल रहा था: At eight o\'clock last night, I was studying.'],
          ['Use "was" with I, he, she, it or one person or thing; use "were" with we, you, they and plural nouns.',
            'I, he, she, it या एक व्यक्ति या वस्तु के साथ "was" आता है; we, you, they और बहुवचन संज्ञाओं के साथ "were" आता है।'],
          ['It often shows a longer action that was interrupted by a short one in the simple past: I was having a bath when the phone rang.',
            'यह अक्सर उस लंबे काम को दिखाता है जिसके बीच में Simple Past वाला कोई छोटा काम हो गया: I was having a bath when the phone rang.']
        ],
        structure: 'Subject + was/were + V1-ing + Object',
        examples: ['It was raining all morning.', 'The children were singing when the teacher came in.', 'What were you doing at seven o\'clock?', 'She was not listening to me.'],
        mistakes: [
          ['Plural subjects take "were": "They were playing", not "They was playing".',
            'बहुवचन कर्ता के साथ "were" आता है: "They was playing" नहीं, "They were playing"।'],
          ['Do not leave out was or were: "I was reading", not "I reading".',
            'was या were को न छोड़ें: "I reading" नहीं, "I was reading"।']
        ]
      },
      practice: [
        { type: 'fill_blank', test: true, blank: ['When the guests arrived, we ', ' dinner.'], options: ['were having', 'was having', 'have'], answer: 'were having',
          explain: ['Dinner was going on when the guests arrived, and "we" takes "were", so we use "were having".',
            'जब मेहमान आए तब खाना चल रहा था, और "we" के साथ "were" आता है, इसलिए "were having" आएगा।'],
          hint: ['An action going on in the past, with the subject "we".',
            'भूतकाल में चल रहा काम, और कर्ता "we" है।'] },
        { type: 'fill_blank', blank: ['At six o\'clock yesterday evening, Sunil ', ' his homework.'], options: ['was doing', 'were doing', 'does'], answer: 'was doing',
          explain: ['At that time yesterday the homework was in progress, and "Sunil" is one person, so we use "was doing".',
            'कल उस समय होमवर्क चल रहा था, और "Sunil" एक व्यक्ति है, इसलिए "was doing" आएगा।'],
          hint: ['One person, busy at a certain time in the past.',
            'एक व्यक्ति, जो भूतकाल में किसी समय काम में लगा था।'] },
        { type: 'mcq', test: true, prompt: 'Which sentence is in the past continuous tense?', options: ['They were walking home.', 'They walked home.', 'They are walking home.', 'They had walked home.'], answer: 'They were walking home.',
          explain: ['"Were walking" is was/were with the -ing form, which makes the past continuous.',
            '"were walking" में was/were के साथ -ing रूप है, यही Past Continuous है।'],
          hint: ['Look for was or were with an -ing verb.',
            'was या were के साथ -ing वाली क्रिया ढूँढिए।'] },
        { type: 'mcq', prompt: 'Choose the correct sentence.', options: ['The dogs were barking all night.', 'The dogs was barking all night.', 'The dogs were bark all night.'], answer: 'The dogs were barking all night.',
          explain: ['"The dogs" is plural, so it takes "were", and the main verb needs -ing: "were barking".',
            '"The dogs" बहुवचन है, इसलिए "were" आएगा, और मुख्य क्रिया में -ing लगेगा: "were barking"।'],
          hint: ['Check "was" or "were", and the -ing ending.',
            '"was" या "were", और -ing वाला रूप जाँचिए।'] },
        { type: 'select_word', test: true, ask: 'Which word is the helping verb?', sentence: 'Meena was drawing pictures.', answer: 'was',
          explain: ['"Was" is the helping verb; with "drawing" it makes the past continuous.',
            '"was" सहायक क्रिया है; "drawing" के साथ मिलकर यह Past Continuous बनाती है।'],
          hint: ['It comes just before the -ing verb.',
            'यह -ing वाली क्रिया से ठीक पहले आती है।'] }
      ]
    },
    {
      id: 'simple_future',
      name: 'Simple Future',
      lesson: {
        title: 'Simple Future Tense',
        blocks: [
          ['The simple future tells us about an action that will happen later: I will call you tomorrow.',
            'Simple Future (सामान्य भविष्यत् काल) उस काम के बारे में बताता है जो आगे होगा: I will call you tomorrow.'],
          ['Use "will" with the base form of the verb for every subject: I will go, she will go, they will go.',
            'हर कर्ता के साथ "will" और क्रिया का मूल रूप आता है: I will go, she will go, they will go.'],
          ['We also use "will" for promises and offers: I will help you.',
            'वादे और मदद की पेशकश के लिए भी "will" आता है: I will help you.'],
          ['Time words such as tomorrow, next week and soon often go with this tense.',
            'tomorrow, next week और soon जैसे समय बताने वाले शब्द अक्सर इस काल के साथ आते हैं।']
        ],
        structure: 'Subject + will + V1 + Object',
        examples: ['We will visit our grandparents next month.', 'The shop will open at ten.', 'Will you come to my party?', 'I will not forget your help.'],
        mistakes: [
          ['After "will", use the base form: "He will come", not "He will comes" or "He will came".',
            '"will" के बाद क्रिया का मूल रूप आता है: "He will comes" या "He will came" नहीं, "He will come"।'],
          ['Do not use "will" after "when" or "if" for the future: "I will call you when I reach home", not "when I will reach home".',
            'भविष्य की बात में "when" या "if" के बाद "will" नहीं लगाते: "when I will reach home" नहीं, "I will call you when I reach home"।']
        ]
      },
      practice: [
        { type: 'fill_blank', test: true, blank: ['We ', ' our cousins tomorrow.'], options: ['will meet', 'met', 'meeting'], answer: 'will meet',
          explain: ['"Tomorrow" is in the future, so we use "will" with the base form: "will meet".',
            '"tomorrow" भविष्य का समय है, इसलिए "will" के साथ मूल रूप आएगा: "will meet"।'],
          hint: ['"Tomorrow" points to the future.',
            '"tomorrow" भविष्य की ओर इशारा करता है।'] },
        { type: 'fill_blank', blank: ['She will ', ' a new dress for Diwali.'], options: ['buy', 'bought', 'buys'], answer: 'buy',
          explain: ['After "will", the verb is always in its base form: "will buy".',
            '"will" के बाद क्रिया हमेशा अपने मूल रूप में आती है: "will buy"।'],
          hint: ['Which form follows "will"?',
            '"will" के बाद कौन-सा रूप आता है?'] },
        { type: 'mcq', test: true, prompt: 'Which sentence is in the simple future tense?', options: ['They will go by train.', 'They go by train.', 'They went by train.', 'They are going by train.'], answer: 'They will go by train.',
          explain: ['"Will go" is "will" with the base form, which makes the simple future.',
            '"will go" में "will" के साथ क्रिया का मूल रूप है, यही Simple Future है।'],
          hint: ['Look for "will" with a base verb.',
            '"will" के साथ मूल क्रिया ढूँढिए।'] },
        { type: 'mcq', prompt: 'Choose the correct sentence.', options: ['I will call you when I reach home.', 'I will call you when I will reach home.', 'I call you when I will reach home.'], answer: 'I will call you when I reach home.',
          explain: ['The main part takes "will call", but after "when" we use the simple present "reach" even for the future.',
            'मुख्य भाग में "will call" आता है, पर "when" के बाद भविष्य के लिए भी Simple Present "reach" आता है।'],
          hint: ['"Will" does not come after "when".',
            '"when" के बाद "will" नहीं आता।'] },
        { type: 'select_word', test: true, ask: 'Which word shows that the action is in the future?', sentence: 'Ravi will bring snacks.', answer: 'will',
          explain: ['"Will" before the base verb "bring" shows that the action will happen later.',
            'मूल क्रिया "bring" से पहले "will" बताता है कि काम आगे होगा।'],
          hint: ['It is the helping verb of the future tense.',
            'यह भविष्यत् काल की सहायक क्रिया है।'] }
      ]
    },
    {
      id: 'present_perfect',
      name: 'Present Perfect',
      lesson: {
        title: 'Present Perfect Tense',
        blocks: [
          ['The present perfect tells us about an action that is complete and whose result matters now, or that happened at a time not stated: I have finished my homework (so now I am free).',
            'Present Perfect (पूर्ण वर्तमान काल) उस काम के बारे में बताता है जो पूरा हो चुका है और जिसका असर अभी है, या जिसका समय नहीं बताया गया: I have finished my homework (इसलिए अब मैं खाली हूँ)।'],
          ['Use "has" with he, she, it or one person or thing, "have" with I, you, we, they and plural nouns, and then the past participle (V3): eaten, written, gone, played.',
            'he, she, it या एक व्यक्ति या वस्तु के साथ "has", I, you, we, they और बहुवचन संज्ञाओं के साथ "have", और उसके बाद V3 रूप आता है: eaten, written, gone, played.'],
          ['Words like just, already, yet, ever, never, since and for often go with it.',
            'just, already, yet, ever, never, since और for जैसे शब्द अक्सर इसके साथ आते हैं।'],
          ['Do not use it with a finished time such as yesterday or last year; use the simple past there.',
            'yesterday या last year जैसे बीते हुए समय के साथ इसका प्रयोग नहीं होता; वहाँ Simple Past आता है।']
        ],
        structure: 'Subject + has/have + V3 + Object',
        examples: ['She has just left.', 'We have lived here since 2015.', 'Have you ever seen the sea?', 'I have not finished the book yet.'],
        mistakes: [
          ['Say "I went there yesterday", not "I have gone there yesterday".',
            '"I have gone there yesterday" नहीं, "I went there yesterday" कहिए।'],
          ['Use the V3 form after has or have: "He has eaten", not "He has ate".',
            'has या have के बाद V3 रूप आता है: "He has ate" नहीं, "He has eaten"।']
        ]
      },
      practice: [
        { type: 'fill_blank', test: true, blank: ['I have already ', ' my lunch.'], options: ['eaten', 'ate', 'eat'], answer: 'eaten',
          explain: ['After "have" we need the V3 form. The forms of "eat" are eat, ate, eaten, so we use "eaten".',
            '"have" के बाद V3 रूप चाहिए। "eat" के रूप हैं eat, ate, eaten, इसलिए "eaten" आएगा।'],
          hint: ['Which form comes after has or have?',
            'has या have के बाद कौन-सा रूप आता है?'] },
        { type: 'fill_blank', blank: ['Rani ', ' lived in Mysuru since 2018.'], options: ['has', 'have', 'is'], answer: 'has',
          explain: ['"Since 2018" and "lived" make the present perfect, and one person, "Rani", takes "has".',
            '"since 2018" और "lived" से Present Perfect बनता है, और एक व्यक्ति "Rani" के साथ "has" आता है।'],
          hint: ['One person, with a V3 verb after the blank.',
            'एक व्यक्ति, और खाली जगह के बाद V3 क्रिया।'] },
        { type: 'mcq', test: true, prompt: 'Which sentence is in the present perfect tense?', options: ['He has lost his keys.', 'He lost his keys.', 'He had lost his keys.', 'He is losing his keys.'], answer: 'He has lost his keys.',
          explain: ['"Has lost" is has/have with the V3 form, which makes the present perfect. "Had lost" is the past perfect.',
            '"has lost" में has/have के साथ V3 रूप है, यही Present Perfect है। "had lost" Past Perfect है।'],
          hint: ['Look for has or have with a V3 verb.',
            'has या have के साथ V3 क्रिया ढूँढिए।'] },
        { type: 'mcq', prompt: 'Choose the correct sentence.', options: ['I saw that film last week.', 'I have seen that film last week.', 'I have saw that film last week.'], answer: 'I saw that film last week.',
          explain: ['"Last week" is a finished time, so we use the simple past "saw", not the present perfect.',
            '"last week" बीता हुआ समय है, इसलिए Present Perfect नहीं, Simple Past "saw" आएगा।'],
          hint: ['Which tense goes with a finished time like "last week"?',
            '"last week" जैसे बीते हुए समय के साथ कौन-सा काल आता है?'] },
        { type: 'select_word', test: true, ask: 'Which word is the past participle (V3)?', sentence: 'She has written a poem.', answer: 'written',
          explain: ['"Written" is the V3 form of "write" (write, wrote, written). It follows "has" in the present perfect.',
            '"written" "write" का V3 रूप है (write, wrote, written)। Present Perfect में यह "has" के बाद आता है।'],
          hint: ['It comes right after "has".',
            'यह "has" के ठीक बाद आता है।'] }
      ]
    },
    {
      id: 'past_perfect',
      name: 'Past Perfect',
      lesson: {
        title: 'Past Perfect Tense',
        blocks: [
          ['The past perfect tells us about an action that was completed before another action in the past: The train had left when we reached the station.',
            'Past Perfect (पूर्ण भूतकाल) भूतकाल के किसी दूसरे काम से पहले पूरे हो चुके काम के बारे में बताता है: The train had left when we reached the station.'],
          ['Use "had" with every subject, followed by the past participle (V3): I had eaten, she had gone, they had finished.',
            'हर कर्ता के साथ "had" आता है और उसके बाद V3 रूप: I had eaten, she had gone, they had finished.'],
          ['The earlier action takes the past perfect and the later action takes the simple past. Words like before, after, already and by the time help to show the order.',
            'पहले हुए काम के लिए Past Perfect और बाद में हुए काम के लिए Simple Past आता है। before, after, already और by the time जैसे शब्द क्रम समझाने में मदद करते हैं।']
        ],
        structure: 'Subject + had + V3 + Object',
        examples: ['When I reached school, the bell had rung.', 'She had finished her work before dinner.', 'We had never seen snow before that trip.', 'Had you eaten before you left?'],
        mistakes: [
          ['Put the earlier action, not the later one, in the past perfect: "When we arrived, the film had already started", not "When we had arrived, the film already started".',
            'बाद वाले काम को नहीं, पहले हुए काम को Past Perfect में रखें: "When we had arrived, the film already started" नहीं, "When we arrived, the film had already started"।'],
          ['Use the V3 form after "had": "They had gone", not "They had went".',
            '"had" के बाद V3 रूप आता है: "They had went" नहीं, "They had gone"।']
        ]
      },
      practice: [
        { type: 'fill_blank', test: true, blank: ['By the time we reached the station, the train ', '.'], options: ['had left', 'has left', 'leaves'], answer: 'had left',
          explain: ['The train left before we reached the station, both in the past, so the earlier action takes the past perfect: "had left".',
            'ट्रेन हमारे स्टेशन पहुँचने से पहले जा चुकी थी, और दोनों बातें भूतकाल की हैं, इसलिए पहले हुए काम के लिए Past Perfect आएगा: "had left"।'],
          hint: ['Which happened first: our arrival or the train leaving?',
            'पहले क्या हुआ: हमारा पहुँचना या ट्रेन का जाना?'] },
        { type: 'fill_blank', blank: ['She had ', ' the door before she left.'], options: ['locked', 'lock', 'locks'], answer: 'locked',
          explain: ['After "had" we need the V3 form, and the V3 of "lock" is "locked".',
            '"had" के बाद V3 रूप चाहिए, और "lock" का V3 "locked" है।'],
          hint: ['Which form of the verb follows "had"?',
            '"had" के बाद क्रिया का कौन-सा रूप आता है?'] },
        { type: 'mcq', test: true, prompt: 'Which sentence is in the past perfect tense?', options: ['The guests had gone home.', 'The guests have gone home.', 'The guests went home.', 'The guests were going home.'], answer: 'The guests had gone home.',
          explain: ['"Had gone" is "had" with the V3 form, which makes the past perfect. "Have gone" is the present perfect.',
            '"had gone" में "had" के साथ V3 रूप है, यही Past Perfect है। "have gone" Present Perfect है।'],
          hint: ['Look for "had" with a V3 verb.',
            '"had" के साथ V3 क्रिया ढूँढिए।'] },
        { type: 'mcq', prompt: 'In "When I woke up, my mother had made breakfast.", which action happened first?', options: ['My mother made breakfast.', 'I woke up.', 'Both happened at the same time.'], answer: 'My mother made breakfast.',
          explain: ['"Had made" is in the past perfect, so making breakfast happened before I woke up.',
            '"had made" Past Perfect में है, इसलिए नाश्ता मेरे जागने से पहले बन चुका था।'],
          hint: ['The past perfect shows the earlier action.',
            'Past Perfect पहले हुए काम को दिखाता है।'] },
        { type: 'select_word', ask: 'Which word is the helping verb?', sentence: 'The rain had stopped.', answer: 'had',
          explain: ['"Had" is the helping verb; with the V3 form "stopped" it makes the past perfect.',
            '"had" सहायक क्रिया है; V3 रूप "stopped" के साथ मिलकर यह Past Perfect बनाती है।'],
          hint: ['It comes just before the V3 verb.',
            'यह V3 क्रिया से ठीक पहले आती है।'] }
      ]
    }
  ],
  mixed: [
    { type: 'mcq', prompt: 'Which tense is this sentence in? "I am writing a letter."', options: ['Present continuous', 'Simple present', 'Past continuous', 'Present perfect'], answer: 'Present continuous',
      explain: ['"Am writing" is am/is/are with the -ing form, so the sentence is in the present continuous.',
        '"am writing" में am/is/are के साथ -ing रूप है, इसलिए यह वाक्य Present Continuous में है।'],
      hint: ['Look at the helping verb and the -ing ending.',
        'सहायक क्रिया और -ing वाला रूप देखिए।'] },
    { type: 'mcq', prompt: 'Which tense is this sentence in? "She will visit Goa."', options: ['Simple future', 'Simple present', 'Simple past'], answer: 'Simple future',
      explain: ['"Will visit" is "will" with the base form, so the sentence is in the simple future.',
        '"will visit" में "will" के साथ मूल रूप है, इसलिए यह वाक्य Simple Future में है।'],
      hint: ['Which tense uses "will"?',
        'किस काल में "will" आता है?'] },
    { type: 'mcq', prompt: 'Which tense is this sentence in? "We have bought a new car."', options: ['Present perfect', 'Simple past', 'Past perfect', 'Present continuous'], answer: 'Present perfect',
      explain: ['"Have bought" is has/have with the V3 form, so the sentence is in the present perfect.',
        '"have bought" में has/have के साथ V3 रूप है, इसलिए यह वाक्य Present Perfect में है।'],
      hint: ['"Have" with a V3 verb.',
        '"have" के साथ V3 क्रिया।'] },
    { type: 'fill_blank', blank: ['Last year, my uncle ', ' to Canada.'], options: ['went', 'goes', 'will go'], answer: 'went',
      explain: ['"Last year" is a finished time in the past, so we use the simple past "went".',
        '"last year" बीता हुआ समय है, इसलिए Simple Past "went" आएगा।'],
      hint: ['"Last year" points to the past.',
        '"last year" भूतकाल की ओर इशारा करता है।'] },
    { type: 'fill_blank', blank: ['Listen! Someone ', ' at the door.'], options: ['is knocking', 'knocked', 'knock'], answer: 'is knocking',
      explain: ['"Listen!" shows that the action is happening now, so we use the present continuous "is knocking".',
        '"Listen!" बताता है कि काम अभी हो रहा है, इसलिए Present Continuous "is knocking" आएगा।'],
      hint: ['It is happening at this moment.',
        'यह इसी समय हो रहा है।'] }
  ]
};
