#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "voxwell/pipeline/feedback.h"

namespace voxwell::pipeline {
namespace {

// category, metric_name, value_display, status, status_color, feedback
using Insight = std::tuple<std::string, std::string, std::string, std::string, std::string, std::string>;
// title, description, difficulty
using Action = std::tuple<std::string, std::string, std::string>;

std::vector<Insight> as_rows(const std::vector<MetricInsight>& insights) {
  std::vector<Insight> out;
  for (const auto& i : insights) {
    out.emplace_back(i.category, i.metric_name, i.value_display, i.status, i.status_color,
                     i.feedback);
  }
  return out;
}

std::vector<Action> as_rows(const std::vector<ActionItem>& items) {
  std::vector<Action> out;
  for (const auto& a : items) out.emplace_back(a.title, a.description, a.difficulty);
  return out;
}

std::optional<Insight> find_insight(const std::vector<MetricInsight>& insights,
                                    const std::string& metric_name) {
  const auto it = std::find_if(insights.begin(), insights.end(),
                               [&](const MetricInsight& i) { return i.metric_name == metric_name; });
  if (it == insights.end()) return std::nullopt;
  return as_rows(std::vector<MetricInsight>{*it}).front();
}

const std::string kOutstanding =
    "An outstanding performance. You demonstrated confidence, clarity, and strong engagement. "
    "Your delivery was professional and impactful.";
const std::string kSolid =
    "A solid performance with several strengths. You communicated your message effectively, "
    "though there are opportunities to refine your delivery style for greater impact.";
const std::string kGoodStart =
    "A good start. You were able to get your point across, but hesitation or lack of structure "
    "somewhat hindered the delivery. Regular practice will help build consistency.";
const std::string kChallenging =
    "This was a challenging session. Focus on the basics of speaking clearly and maintaining a "
    "steady pace. Don't be discouraged\u2014improvement comes with practice.";

const std::string kPaceOptimal = "Your speaking pace is ideal for professional communication.";
const std::string kPaceSlow = "Try to increase your pace slightly to maintain listener interest.";
const std::string kPaceFast = "Slow down to ensure your points are clearly understood.";
const std::string kPaceGood = "Your pace is generally good, though slight adjustments could help.";
const std::string kPauseOptimal = "Your pause duration helps structure your speech well.";
const std::string kPauseLong =
    "Long pauses can signal hesitation. Try to bridge thoughts more smoothly.";
const std::string kRelevanceHigh = "Your response directly addressed the prompt.";
const std::string kRelevanceOff = "Focus more on the specific question asked.";
const std::string kRelevanceModerate = "You touched on the topic but could be more specific.";
const std::string kVocabularyStrong = "You use a diverse range of words.";
const std::string kVocabularyBasic = "Try expanding your vocabulary to sound more professional.";
const std::string kPitchOptimal = "Your voice has good range and isn't monotone.";
const std::string kPitchFlat = "Try to add more emotion and stress to key words.";
const std::string kEyeStrong = "You maintained excellent eye contact with the camera.";
const std::string kEyeLow = "Look at the camera lens more often to connect with your audience.";

const std::string kRightTrack =
    "You're on the right track! Work on fine-tuning your vocal variety to sound even more "
    "engaging.";
std::string focus_on(const std::string& category, const std::string& metric) {
  return "Focus on improving your " + category + " (" + metric +
         ") to elevate your speech immediately.";
}

const Action kOneMinuteTalk{
    "The One-Minute Talk",
    "Pick a random object and speak about it for 60 seconds without stopping. Ignore "
    "mistakes, just keep flowing.",
    "Easy"};
const Action kTongueTwisters{
    "Tongue Twisters",
    "Practice 'Red leather, yellow leather' 10 times to warm up your articulators.", "Medium"};
const Action kPitchSlides{
    "Pitch Slides",
    "Say 'Hello' starting low and sliding high like a siren. Repeat 5 times to loosen your range.",
    "Easy"};
const Action kEmotiveReading{
    "Emotive Reading",
    "Read a paragraph as if you are angry, then happy, then sad. Notice how your pitch changes.",
    "Medium"};
const Action kPrep{
    "PREP Method Practice",
    "Answer a question using: Point, Reason, Example, Point. Structure helps clarity.", "Medium"};
const Action kKeywordMapping{
    "Keyword Mapping",
    "Before speaking, list 3 keywords from the prompt and ensure you use them in your first "
    "sentence.",
    "Hard"};
const Action kMirror{
    "The Mirror Technique",
    "Practice speaking while looking into your own eyes in a mirror to get comfortable with gaze.",
    "Easy"};
const Action kVisualAnchoring{
    "Visual Anchoring", "Stick a smiley face next to your camera lens and talk to it.", "Easy"};
const Action kJournaling{
    "Daily Journaling",
    "Record a 2-minute audio journal every day to track your voice over time.", "Easy"};

Scores scores(double f, double v, double c, double e, double overall = 0.0) {
  return Scores{f, v, c, e, overall};
}

TEST(ExecutiveSummary, MeanOfTheFourCategoriesPicksTheBand) {
  struct Case {
    const char* name;
    Scores s;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"all 80", scores(80, 80, 80, 80), kOutstanding},
      {"mean exactly 80", scores(100, 60, 80, 80), kOutstanding},
      {"all 79.9", scores(79.9, 79.9, 79.9, 79.9), kSolid},
      {"mean exactly 60", scores(90, 30, 60, 60), kSolid},
      {"all 59.9", scores(59.9, 59.9, 59.9, 59.9), kGoodStart},
      {"mean exactly 40", scores(10, 70, 40, 40), kGoodStart},
      {"all 39.9", scores(39.9, 39.9, 39.9, 39.9), kChallenging},
      {"all zero", scores(0, 0, 0, 0), kChallenging},
      // the overall score is weighted and must not pick the band
      {"overall ignored, high", scores(30, 30, 30, 30, 100), kChallenging},
      {"overall ignored, low", scores(90, 90, 90, 90, 0), kOutstanding},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(executive_summary(c.s), c.expected);
  }
}

// Optimal pace, high relevance and nothing else that triggers an insight.
ScoreInputs two_insight_answer() {
  ScoreInputs in;
  in.level = SpeakingLevel::learner;
  in.word_count = 100;
  in.words_per_minute = 140.0;
  in.duration_seconds = 45.0;
  in.signal.mean_pause_seconds = 0.3;
  in.signal.pitch_variance = 400.0;
  in.text.vocabulary_diversity = 0.5;
  in.relevance = 75.0;
  return in;
}

struct InsightCase {
  const char* name;
  std::function<void(ScoreInputs&)> change;
  std::optional<Insight> expected;
};

void check_insight(const std::string& metric_name, const std::vector<InsightCase>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScoreInputs in = two_insight_answer();
    c.change(in);
    EXPECT_EQ(find_insight(metric_insights(in), metric_name), c.expected);
  }
}

TEST(MetricInsights, SpeakingPace) {
  const auto wpm = [](double w) { return [w](ScoreInputs& in) { in.words_per_minute = w; }; };
  const auto pace = [](const char* shown, const char* status, const std::string& feedback) {
    return Insight{"Fluency", "Speaking Pace", shown, status, "success", feedback};
  };
  const auto pace_warning = [](const char* shown, const char* status, const std::string& feedback) {
    return Insight{"Fluency", "Speaking Pace", shown, status, "warning", feedback};
  };
  check_insight("Speaking Pace", {
      {"130", wpm(130), pace("130 WPM", "Optimal", kPaceOptimal)},
      {"160", wpm(160), pace("160 WPM", "Optimal", kPaceOptimal)},
      {"160.5", wpm(160.5), pace("160 WPM", "Good", kPaceGood)},
      {"129.9", wpm(129.9), pace("129 WPM", "Good", kPaceGood)},
      {"125", wpm(125), pace("125 WPM", "Good", kPaceGood)},
      {"112", wpm(112), pace("112 WPM", "Good", kPaceGood)},
      {"110", wpm(110), pace("110 WPM", "Good", kPaceGood)},
      {"109.9", wpm(109.9), pace_warning("109 WPM", "Too Slow", kPaceSlow)},
      {"105", wpm(105), pace_warning("105 WPM", "Too Slow", kPaceSlow)},
      {"95", wpm(95), pace_warning("95 WPM", "Too Slow", kPaceSlow)},
      {"0", wpm(0), pace_warning("0 WPM", "Too Slow", kPaceSlow)},
      {"180", wpm(180), pace("180 WPM", "Good", kPaceGood)},
      {"180.1", wpm(180.1), pace_warning("180 WPM", "Too Fast", kPaceFast)},
  });
}

TEST(MetricInsights, Pausing) {
  const auto pause = [](double p) { return [p](ScoreInputs& in) { in.signal.mean_pause_seconds = p; }; };
  const auto optimal = [](const char* shown) {
    return Insight{"Fluency", "Pausing", shown, "Optimal", "success", kPauseOptimal};
  };
  const auto long_pauses = [](const char* shown) {
    return Insight{"Fluency", "Pausing", shown, "Long Pauses", "warning", kPauseLong};
  };
  check_insight("Pausing", {
      {"0.49", pause(0.49), std::nullopt},
      {"0.5", pause(0.5), optimal("0.5s avg")},
      {"0.96 rounds up", pause(0.96), optimal("1.0s avg")},
      {"1.04 shows one digit", pause(1.04), optimal("1.0s avg")},
      {"1.2", pause(1.2), optimal("1.2s avg")},
      {"1.3 is neither band", pause(1.3), std::nullopt},
      {"2.0", pause(2.0), std::nullopt},
      {"2.1", pause(2.1), long_pauses("2.1s avg")},
      {"2.25 halfway goes to even", pause(2.25), long_pauses("2.2s avg")},
      {"2.75 halfway goes to even", pause(2.75), long_pauses("2.8s avg")},
  });
}

TEST(MetricInsights, Relevance) {
  const auto relevance = [](double r) { return [r](ScoreInputs& in) { in.relevance = r; }; };
  check_insight("Relevance", {
      {"100", relevance(100), Insight{"Relevance", "Relevance", "100/100", "High", "success", kRelevanceHigh}},
      {"70", relevance(70), Insight{"Relevance", "Relevance", "70/100", "High", "success", kRelevanceHigh}},
      {"69.9", relevance(69.9),
       Insight{"Relevance", "Relevance", "69/100", "Moderate", "warning", kRelevanceModerate}},
      {"40", relevance(40),
       Insight{"Relevance", "Relevance", "40/100", "Moderate", "warning", kRelevanceModerate}},
      {"39.9", relevance(39.9),
       Insight{"Relevance", "Relevance", "39/100", "Off Topic", "danger", kRelevanceOff}},
      {"0", relevance(0), Insight{"Relevance", "Relevance", "0/100", "Off Topic", "danger", kRelevanceOff}},
  });
}

TEST(MetricInsights, VocabularyAndPitch) {
  const auto diversity = [](double d) {
    return [d](ScoreInputs& in) { in.text.vocabulary_diversity = d; };
  };
  const Insight rich{"Vocabulary", "Vocabulary", "Rich", "Strong", "success", kVocabularyStrong};
  const Insight basic{"Vocabulary", "Vocabulary", "Simple", "Basic", "warning", kVocabularyBasic};
  check_insight("Vocabulary", {
      {"0.61", diversity(0.61), rich},
      {"0.6 needs more", diversity(0.6), std::nullopt},
      {"0.4", diversity(0.4), std::nullopt},
      {"0.39", diversity(0.39), basic},
  });

  const auto pitch = [](double v) { return [v](ScoreInputs& in) { in.signal.pitch_variance = v; }; };
  const Insight dynamic{"Vocal", "Pitch Variety", "Dynamic", "Optimal", "success", kPitchOptimal};
  const Insight flat{"Vocal", "Pitch Variety", "Flat", "Monotone", "warning", kPitchFlat};
  check_insight("Pitch Variety", {
      {"500", pitch(500), dynamic},
      {"2000", pitch(2000), dynamic},
      {"2000.5", pitch(2000.5), std::nullopt},
      {"300", pitch(300), std::nullopt},
      {"299.9", pitch(299.9), flat},
  });
}

TEST(MetricInsights, EyeContactOnlyFromRealCameraData) {
  const auto camera = [](double attention, bool fallback) {
    return [=](ScoreInputs& in) { in.visual = VisualMetrics{attention, 50.0, 50.0, 50.0, fallback}; };
  };
  check_insight("Eye Contact", {
      {"no camera", [](ScoreInputs&) {}, std::nullopt},
      {"70.9", camera(70.9, false),
       Insight{"Engagement", "Eye Contact", "70%", "Strong", "success", kEyeStrong}},
      {"70 needs more", camera(70, false), std::nullopt},
      {"40", camera(40, false), std::nullopt},
      {"39.9", camera(39.9, false),
       Insight{"Engagement", "Eye Contact", "39%", "Low", "danger", kEyeLow}},
      {"fallback, high", camera(90, true), std::nullopt},
      {"fallback, low", camera(10, true), std::nullopt},
  });
}

TEST(MetricInsights, AllSixInFixedOrder) {
  ScoreInputs in = two_insight_answer();
  in.signal.mean_pause_seconds = 1.0;
  in.relevance = 85.5;
  in.text.vocabulary_diversity = 0.7;
  in.signal.pitch_variance = 800.0;
  in.visual = VisualMetrics{88.8, 50.0, 50.0, 50.0, false};
  const std::vector<Insight> expected = {
      {"Fluency", "Speaking Pace", "140 WPM", "Optimal", "success", kPaceOptimal},
      {"Fluency", "Pausing", "1.0s avg", "Optimal", "success", kPauseOptimal},
      {"Relevance", "Relevance", "85/100", "High", "success", kRelevanceHigh},
      {"Vocabulary", "Vocabulary", "Rich", "Strong", "success", kVocabularyStrong},
      {"Vocal", "Pitch Variety", "Dynamic", "Optimal", "success", kPitchOptimal},
      {"Engagement", "Eye Contact", "88%", "Strong", "success", kEyeStrong},
  };
  const auto insights = metric_insights(in);
  EXPECT_EQ(as_rows(insights), expected);
  EXPECT_EQ(key_takeaway(insights), kRightTrack);

  in = two_insight_answer();
  in.relevance = 85.5;
  EXPECT_EQ(as_rows(metric_insights(in)), (std::vector<Insight>{expected[0], expected[2]}));
}

bool has_pace_feedback(const ScoreInputs& in) {
  const auto items = feedback_candidates(in, Scores{70, 70, 70, 70, 70});
  return std::any_of(items.begin(), items.end(), [](const FeedbackItem& i) {
    return i.category == FeedbackCategory::fluency && i.text.find("WPM") != std::string::npos;
  });
}

// The insight and the feedback item judge pace on different bands; a shared
// helper would make them agree where they must not.
TEST(MetricInsights, PaceInsightAndPaceFeedbackKeepTheirOwnBands) {
  struct Case {
    double wpm;
    const char* status;
    bool pace_feedback;
  };
  const std::vector<Case> cases = {
      {125.0, "Good", true},
      {112.0, "Good", false},
      {105.0, "Too Slow", false},
      {95.0, "Too Slow", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wpm);
    ScoreInputs in = two_insight_answer();
    in.words_per_minute = c.wpm;
    const auto pace = find_insight(metric_insights(in), "Speaking Pace");
    ASSERT_TRUE(pace.has_value());
    EXPECT_EQ(std::get<3>(*pace), c.status);
    EXPECT_EQ(has_pace_feedback(in), c.pace_feedback);
  }
}

TEST(MetricInsights, PauseOfOnePointThreeIsAStrengthButNoInsight) {
  ScoreInputs in = two_insight_answer();
  in.signal.mean_pause_seconds = 1.3;
  in.signal.few_pauses = false;
  EXPECT_FALSE(find_insight(metric_insights(in), "Pausing").has_value());
  const auto items = feedback_candidates(in, Scores{70, 70, 70, 70, 70});
  EXPECT_TRUE(std::any_of(items.begin(), items.end(), [](const FeedbackItem& i) {
    return i.text == "Good use of pauses - allows listeners to absorb your points.";
  }));
}

TEST(ActionPlan, ExercisesForTheWeakestArea) {
  struct Case {
    const char* name;
    Scores s;
    double relevance;
    std::vector<Action> expected;
  };
  const std::vector<Case> cases = {
      {"all equal: fluency first", scores(70, 70, 70, 70), 90, {kOneMinuteTalk, kTongueTwisters, kJournaling}},
      {"fluency weakest", scores(50, 60, 70, 80), 10, {kOneMinuteTalk, kTongueTwisters, kJournaling}},
      {"fluency ties engagement", scores(50, 80, 80, 50), 90, {kOneMinuteTalk, kTongueTwisters, kJournaling}},
      {"vocal weakest", scores(80, 50, 60, 70), 90, {kPitchSlides, kEmotiveReading, kJournaling}},
      {"vocal ties clarity", scores(80, 50, 50, 70), 10, {kPitchSlides, kEmotiveReading, kJournaling}},
      {"clarity weakest, relevance 50", scores(80, 70, 40, 60), 50.0, {kPrep, kJournaling}},
      {"clarity weakest, relevance 49.9", scores(80, 70, 40, 60), 49.9, {kPrep, kKeywordMapping, kJournaling}},
      {"clarity ties engagement", scores(80, 70, 40, 40), 10, {kPrep, kKeywordMapping, kJournaling}},
      {"engagement weakest", scores(80, 70, 60, 30), 10, {kMirror, kVisualAnchoring, kJournaling}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(as_rows(action_plan(c.s, c.relevance)), c.expected);
  }
}

MetricInsight insight(const char* category, const char* metric, const char* color) {
  return MetricInsight{category, metric, "x", "y", color, "z"};
}

TEST(KeyTakeaway, NamesTheFirstInsightThatIsNotASuccess) {
  struct Case {
    const char* name;
    std::vector<MetricInsight> insights;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"no insights", {}, kRightTrack},
      {"all success",
       {insight("Fluency", "Speaking Pace", "success"), insight("Relevance", "Relevance", "success")},
       kRightTrack},
      {"danger after a success",
       {insight("Fluency", "Speaking Pace", "success"), insight("Relevance", "Relevance", "danger")},
       focus_on("Relevance", "Relevance")},
      {"warning before danger",
       {insight("Fluency", "Speaking Pace", "warning"), insight("Relevance", "Relevance", "danger")},
       focus_on("Fluency", "Speaking Pace")},
      {"last in the list",
       {insight("Fluency", "Speaking Pace", "success"), insight("Relevance", "Relevance", "success"),
        insight("Engagement", "Eye Contact", "danger")},
       focus_on("Engagement", "Eye Contact")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(key_takeaway(c.insights), c.expected);
  }
}

TEST(KeyTakeaway, SlowPaceComesBeforeBeingOffTopic) {
  ScoreInputs in = two_insight_answer();
  in.words_per_minute = 95.0;
  in.relevance = 20.0;
  EXPECT_EQ(key_takeaway(metric_insights(in)),
            "Focus on improving your Fluency (Speaking Pace) to elevate your speech immediately.");
}

TEST(DetailedReport, CombinesSummaryInsightsPlanAndTakeaway) {
  ScoreInputs in = two_insight_answer();
  in.words_per_minute = 185.0;
  in.relevance = 45.0;
  in.text.vocabulary_diversity = 0.3;
  const Scores s = scores(72.0, 65.0, 41.0, 58.0, 60.0);

  const DetailedReport report = build_detailed_report(in, s);
  EXPECT_EQ(report.executive_summary, kGoodStart);
  EXPECT_EQ(as_rows(report.metric_insights),
            (std::vector<Insight>{
                {"Fluency", "Speaking Pace", "185 WPM", "Too Fast", "warning", kPaceFast},
                {"Relevance", "Relevance", "45/100", "Moderate", "warning", kRelevanceModerate},
                {"Vocabulary", "Vocabulary", "Simple", "Basic", "warning", kVocabularyBasic},
            }));
  EXPECT_EQ(as_rows(report.action_plan), (std::vector<Action>{kPrep, kKeywordMapping, kJournaling}));
  EXPECT_EQ(report.key_takeaway, focus_on("Fluency", "Speaking Pace"));
}

}  // namespace
}  // namespace voxwell::pipeline
