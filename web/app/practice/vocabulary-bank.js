// The roots of the vocabulary builder, in three levels of twelve: easy is
// records 0 to 11, medium 12 to 23 and hard 24 to 35. The level tests and the
// level locks work on these positions, so a record keeps its place.
//
// Every word on a card is really made with its root: -oid teaches cuboid, not
// void, which only happens to end in the same letters.
var ROOT_WORDS = [
  // Easy
  { root: '-oid', origin: 'Greek', meaning: 'resembling, like', words: ['android', 'humanoid', 'asteroid', 'cuboid', 'paranoid'] },
  { root: '-graph', origin: 'Greek', meaning: 'to write, writing', words: ['photograph', 'autograph', 'biography', 'telegraph', 'paragraph'] },
  { root: '-phon', origin: 'Greek', meaning: 'sound, voice', words: ['telephone', 'microphone', 'symphony', 'phonetic', 'saxophone'] },
  { root: '-scope', origin: 'Greek', meaning: 'to see, to observe', words: ['telescope', 'microscope', 'stethoscope', 'periscope', 'horoscope'] },
  { root: '-port', origin: 'Latin', meaning: 'to carry', words: ['transport', 'export', 'import', 'report', 'passport'] },
  { root: '-dict', origin: 'Latin', meaning: 'to say, to speak', words: ['dictate', 'predict', 'verdict', 'dictionary', 'contradict'] },
  { root: '-vis/-vid', origin: 'Latin', meaning: 'to see', words: ['vision', 'video', 'visible', 'invisible', 'evidence'] },
  { root: '-rupt', origin: 'Latin', meaning: 'to break', words: ['interrupt', 'erupt', 'corrupt', 'bankrupt', 'disrupt'] },
  { root: '-struct', origin: 'Latin', meaning: 'to build', words: ['construct', 'destruct', 'instruct', 'structure', 'infrastructure'] },
  { root: '-bio', origin: 'Greek', meaning: 'life', words: ['biology', 'biography', 'antibiotic', 'biodegradable', 'symbiosis'] },
  { root: '-chron', origin: 'Greek', meaning: 'time', words: ['chronological', 'chronicle', 'synchronize', 'chronic', 'anachronism'] },
  { root: '-morph', origin: 'Greek', meaning: 'form, shape', words: ['metamorphosis', 'morphology', 'amorphous', 'polymorph', 'anthropomorphic'] },
  // Medium
  { root: '-path', origin: 'Greek', meaning: 'feeling, suffering', words: ['sympathy', 'empathy', 'apathy', 'pathetic', 'psychopath'] },
  { root: '-cred', origin: 'Latin', meaning: 'to believe', words: ['incredible', 'credit', 'credible', 'credentials', 'creed'] },
  { root: '-spec/-spect', origin: 'Latin', meaning: 'to look', words: ['spectacle', 'inspect', 'respect', 'suspect', 'perspective'] },
  { root: '-mit/-miss', origin: 'Latin', meaning: 'to send', words: ['transmit', 'mission', 'missile', 'permission', 'submit'] },
  { root: '-vert/-vers', origin: 'Latin', meaning: 'to turn', words: ['convert', 'reverse', 'divert', 'universe', 'controversy'] },
  { root: '-duc/-duct', origin: 'Latin', meaning: 'to lead', words: ['conduct', 'produce', 'educate', 'reduce', 'introduce'] },
  { root: '-auto', origin: 'Greek', meaning: 'self', words: ['automatic', 'automobile', 'autobiography', 'autonomy', 'autograph'] },
  { root: '-terra', origin: 'Latin', meaning: 'earth, land', words: ['territory', 'terrain', 'terrestrial', 'terrace', 'Mediterranean'] },
  { root: '-aqua', origin: 'Latin', meaning: 'water', words: ['aquarium', 'aquatic', 'aqueduct', 'aquamarine', 'aquifer'] },
  { root: '-tele', origin: 'Greek', meaning: 'far, distant', words: ['telephone', 'television', 'telescope', 'telepathy', 'telegram'] },
  { root: '-micro', origin: 'Greek', meaning: 'small', words: ['microscope', 'microphone', 'microbe', 'microchip', 'microwave'] },
  { root: '-dent', origin: 'Latin', meaning: 'tooth', words: ['dentist', 'dental', 'dentures', 'trident', 'indent'] },
  // Hard
  { root: '-ped/-pod', origin: 'Latin/Greek', meaning: 'foot', words: ['pedal', 'pedestrian', 'tripod', 'podium', 'expedition'] },
  { root: '-photo', origin: 'Greek', meaning: 'light', words: ['photograph', 'photosynthesis', 'photocopy', 'photogenic', 'photon'] },
  { root: '-aud', origin: 'Latin', meaning: 'to hear', words: ['audio', 'audience', 'audible', 'auditorium', 'audition'] },
  { root: '-scrib/-script', origin: 'Latin', meaning: 'to write', words: ['describe', 'manuscript', 'prescription', 'scribble', 'transcript'] },
  { root: '-ject', origin: 'Latin', meaning: 'to throw', words: ['reject', 'inject', 'project', 'eject', 'trajectory'] },
  { root: '-bene', origin: 'Latin', meaning: 'good, well', words: ['benefit', 'benevolent', 'beneficial', 'benefactor', 'benign'] },
  { root: '-mal', origin: 'Latin', meaning: 'bad, evil', words: ['malfunction', 'malice', 'malnutrition', 'malware', 'dismal'] },
  { root: '-anthrop', origin: 'Greek', meaning: 'human, mankind', words: ['anthropology', 'philanthropy', 'misanthrope', 'anthropoid', 'anthropocene'] },
  { root: '-hydro', origin: 'Greek', meaning: 'water', words: ['hydroelectric', 'hydrogen', 'dehydrate', 'hydraulic', 'hydroplane'] },
  { root: '-psych', origin: 'Greek', meaning: 'mind, soul', words: ['psychology', 'psychiatrist', 'psyche', 'psychic', 'psychosomatic'] },
  { root: '-cracy/-crat', origin: 'Greek', meaning: 'rule, power', words: ['democracy', 'aristocracy', 'bureaucracy', 'autocrat', 'technocrat'] },
  { root: '-log/-logue', origin: 'Greek', meaning: 'word, study', words: ['dialogue', 'monologue', 'catalogue', 'apology', 'epilogue'] }
];

// Every root among these 36 that each word is genuinely built on, the root it
// is listed under first. A word question ("Which root does the word X come
// from?") offers other roots of the level as wrong answers, and must never
// offer one that X is also made from: biography is as much -bio as -graph.
// A root counts when a teacher would show it in the word, not for a distant
// kinship:
// - telegram is -tele only: its "gram" (a thing written) is a cousin of
//   -graph, but it is not that root's form, and a learner matching forms
//   would rightly not find -graph in it.
// - microbe is -micro and -bio: the word was coined from the Greek for
//   "small" and "life", though the spelling hides the second.
// - educate and introduce are -duc/-duct, from the Latin for "to lead".
// - aquifer is -aqua only: its "-fer" is a different Latin verb for
//   carrying, not -port.
// - passport stays under -port: its "port" is the harbor or gate a traveler
//   passes through (Latin portus, porta), words that share their ancient root
//   with portare, "to carry".
var VOCAB_WORD_ROOTS = {
  // Easy
  android: ['-oid'],
  humanoid: ['-oid'],
  asteroid: ['-oid'],
  cuboid: ['-oid'],
  paranoid: ['-oid'],
  photograph: ['-graph', '-photo'],
  autograph: ['-graph', '-auto'],
  biography: ['-graph', '-bio'],
  telegraph: ['-graph', '-tele'],
  paragraph: ['-graph'],
  telephone: ['-phon', '-tele'],
  microphone: ['-phon', '-micro'],
  symphony: ['-phon'],
  phonetic: ['-phon'],
  saxophone: ['-phon'],
  telescope: ['-scope', '-tele'],
  microscope: ['-scope', '-micro'],
  stethoscope: ['-scope'],
  periscope: ['-scope'],
  horoscope: ['-scope'],
  transport: ['-port'],
  export: ['-port'],
  import: ['-port'],
  report: ['-port'],
  passport: ['-port'],
  dictate: ['-dict'],
  predict: ['-dict'],
  verdict: ['-dict'],
  dictionary: ['-dict'],
  contradict: ['-dict'],
  vision: ['-vis/-vid'],
  video: ['-vis/-vid'],
  visible: ['-vis/-vid'],
  invisible: ['-vis/-vid'],
  evidence: ['-vis/-vid'],
  interrupt: ['-rupt'],
  erupt: ['-rupt'],
  corrupt: ['-rupt'],
  bankrupt: ['-rupt'],
  disrupt: ['-rupt'],
  construct: ['-struct'],
  destruct: ['-struct'],
  instruct: ['-struct'],
  structure: ['-struct'],
  infrastructure: ['-struct'],
  biology: ['-bio', '-log/-logue'],
  antibiotic: ['-bio'],
  biodegradable: ['-bio'],
  symbiosis: ['-bio'],
  chronological: ['-chron', '-log/-logue'],
  chronicle: ['-chron'],
  synchronize: ['-chron'],
  chronic: ['-chron'],
  anachronism: ['-chron'],
  metamorphosis: ['-morph'],
  morphology: ['-morph', '-log/-logue'],
  amorphous: ['-morph'],
  polymorph: ['-morph'],
  anthropomorphic: ['-morph', '-anthrop'],
  // Medium
  sympathy: ['-path'],
  empathy: ['-path'],
  apathy: ['-path'],
  pathetic: ['-path'],
  psychopath: ['-path', '-psych'],
  incredible: ['-cred'],
  credit: ['-cred'],
  credible: ['-cred'],
  credentials: ['-cred'],
  creed: ['-cred'],
  spectacle: ['-spec/-spect'],
  inspect: ['-spec/-spect'],
  respect: ['-spec/-spect'],
  suspect: ['-spec/-spect'],
  perspective: ['-spec/-spect'],
  transmit: ['-mit/-miss'],
  mission: ['-mit/-miss'],
  missile: ['-mit/-miss'],
  permission: ['-mit/-miss'],
  submit: ['-mit/-miss'],
  convert: ['-vert/-vers'],
  reverse: ['-vert/-vers'],
  divert: ['-vert/-vers'],
  universe: ['-vert/-vers'],
  controversy: ['-vert/-vers'],
  conduct: ['-duc/-duct'],
  produce: ['-duc/-duct'],
  educate: ['-duc/-duct'],
  reduce: ['-duc/-duct'],
  introduce: ['-duc/-duct'],
  automatic: ['-auto'],
  automobile: ['-auto'],
  autobiography: ['-auto', '-bio', '-graph'],
  autonomy: ['-auto'],
  territory: ['-terra'],
  terrain: ['-terra'],
  terrestrial: ['-terra'],
  terrace: ['-terra'],
  Mediterranean: ['-terra'],
  aquarium: ['-aqua'],
  aquatic: ['-aqua'],
  aqueduct: ['-aqua', '-duc/-duct'],
  aquamarine: ['-aqua'],
  aquifer: ['-aqua'],
  television: ['-tele', '-vis/-vid'],
  telepathy: ['-tele', '-path'],
  telegram: ['-tele'],
  microbe: ['-micro', '-bio'],
  microchip: ['-micro'],
  microwave: ['-micro'],
  dentist: ['-dent'],
  dental: ['-dent'],
  dentures: ['-dent'],
  trident: ['-dent'],
  indent: ['-dent'],
  // Hard
  pedal: ['-ped/-pod'],
  pedestrian: ['-ped/-pod'],
  tripod: ['-ped/-pod'],
  podium: ['-ped/-pod'],
  expedition: ['-ped/-pod'],
  photosynthesis: ['-photo'],
  photocopy: ['-photo'],
  photogenic: ['-photo'],
  photon: ['-photo'],
  audio: ['-aud'],
  audience: ['-aud'],
  audible: ['-aud'],
  auditorium: ['-aud'],
  audition: ['-aud'],
  describe: ['-scrib/-script'],
  manuscript: ['-scrib/-script'],
  prescription: ['-scrib/-script'],
  scribble: ['-scrib/-script'],
  transcript: ['-scrib/-script'],
  reject: ['-ject'],
  inject: ['-ject'],
  project: ['-ject'],
  eject: ['-ject'],
  trajectory: ['-ject'],
  benefit: ['-bene'],
  benevolent: ['-bene'],
  beneficial: ['-bene'],
  benefactor: ['-bene'],
  benign: ['-bene'],
  malfunction: ['-mal'],
  malice: ['-mal'],
  malnutrition: ['-mal'],
  malware: ['-mal'],
  dismal: ['-mal'],
  anthropology: ['-anthrop', '-log/-logue'],
  philanthropy: ['-anthrop'],
  misanthrope: ['-anthrop'],
  anthropoid: ['-anthrop', '-oid'],
  anthropocene: ['-anthrop'],
  hydroelectric: ['-hydro'],
  hydrogen: ['-hydro'],
  dehydrate: ['-hydro'],
  hydraulic: ['-hydro'],
  hydroplane: ['-hydro'],
  psychology: ['-psych', '-log/-logue'],
  psychiatrist: ['-psych'],
  psyche: ['-psych'],
  psychic: ['-psych'],
  psychosomatic: ['-psych'],
  democracy: ['-cracy/-crat'],
  aristocracy: ['-cracy/-crat'],
  bureaucracy: ['-cracy/-crat'],
  autocrat: ['-cracy/-crat', '-auto'],
  technocrat: ['-cracy/-crat'],
  dialogue: ['-log/-logue'],
  monologue: ['-log/-logue'],
  catalogue: ['-log/-logue'],
  apology: ['-log/-logue'],
  epilogue: ['-log/-logue']
};

// Roots whose meanings say the same thing. A meaning question ("What does
// the root X mean?") offers meanings of other roots as wrong answers, and must
// not offer one that is just as right:
// - -scope "to see, to observe", -vis/-vid "to see" and -spec/-spect "to look"
//   all name seeing; -spect's Latin verb means to look at and behold, and
//   -scope's Greek one to look at and examine.
// - -graph "to write, writing" and -scrib/-script "to write".
// - -aqua and -hydro, both "water".
// Left apart on purpose: -dict "to say, to speak" and -log/-logue "word,
// study" (one is an act, the other a word or a field of study), -oid
// "resembling, like" and -morph "form, shape" (-oid means like a thing, not
// its shape), and -phon "sound, voice" and -aud "to hear" (making a sound is
// not hearing it).
var VOCAB_SAME_MEANINGS = [
  ['-scope', '-vis/-vid', '-spec/-spect'],
  ['-graph', '-scrib/-script'],
  ['-aqua', '-hydro']
];
