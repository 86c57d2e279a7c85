// Vocabulary building. Its screens are registered here so that the shell,
// the dashboard and the mode navigation know them; it records nothing, so
// leaving it has nothing to release.

registerModule({
  key: 'etymology',
  label: 'Vocabulary Builder',
  editions: ['school', 'college'],
  views: {
    vocabHome: { section: 'vocab-home-view', back: 'home' },
    vocabPractice: { section: 'vocab-practice-view', back: 'vocabHome' },
    vocabQuiz: { section: 'vocab-quiz-view', back: 'vocabHome' }
  },
  card: { id: 'goto-vocabulary', logo: 'Vocabulary Building', opens: 'vocabHome' }
});
