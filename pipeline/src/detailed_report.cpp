#include <array>

#include "number_text.h"
#include "voxwell/pipeline/feedback.h"

namespace voxwell::pipeline {
namespace {

MetricInsight insight(const char* category, const char* metric, std::string value, const char* status,
                      const char* color, const char* feedback) {
  return {category, metric, std::move(value), status, color, feedback};
}

ActionItem item(const char* title, const char* description, const char* difficulty) {
  return {title, description, difficulty};
}

}  // namespace

std::string executive_summary(const Scores& s) {
  const double mean = ((s.fluency + s.vocal_stability) + s.clarity_structure + s.engagement) * 0.25;
  if (mean >= 80.0) {
    return "An outstanding performance. You demonstrated confidence, clarity, and strong engagement. Your delivery "
           "was professional and impactful.";
  }
  if (mean >= 60.0) {
    return "A solid performance with several strengths. You communicated your message effectively, though there "
           "are opportunities to refine your delivery style for greater impact.";
  }
  if (mean >= 40.0) {
    return "A good start. You were able to get your point across, but hesitation or lack of structure somewhat "
           "hindered the delivery. Regular practice will help build consistency.";
  }
  return "This was a challenging session. Focus on the basics of speaking clearly and maintaining a steady pace. "
         "Don't be discouraged\u2014improvement comes with practice.";
}

// The insight bands are deliberately not the feedback-item bands: the insights
// describe the number, the feedback items coach, and each has its own thresholds.
std::vector<MetricInsight> metric_insights(const ScoreInputs& in) {
  std::vector<MetricInsight> out;

  const double wpm = in.words_per_minute;
  const std::string pace = truncated_integer_text(wpm) + " WPM";
  if (wpm >= 130.0 && wpm <= 160.0) {
    out.push_back(insight("Fluency", "Speaking Pace", pace, "Optimal", "success",
                          "Your speaking pace is ideal for professional communication."));
  } else if (wpm < 110.0) {
    out.push_back(insight("Fluency", "Speaking Pace", pace, "Too Slow", "warning",
                          "Try to increase your pace slightly to maintain listener interest."));
  } else if (wpm > 180.0) {
    out.push_back(insight("Fluency", "Speaking Pace", pace, "Too Fast", "warning",
                          "Slow down to ensure your points are clearly understood."));
  } else {
    out.push_back(insight("Fluency", "Speaking Pace", pace, "Good", "success",
                          "Your pace is generally good, though slight adjustments could help."));
  }

  const double pause = in.signal.mean_pause_seconds;
  if (pause >= 0.5 && pause <= 1.2) {
    out.push_back(insight("Fluency", "Pausing", one_decimal_text(pause) + "s avg", "Optimal", "success",
                          "Your pause duration helps structure your speech well."));
  } else if (pause > 2.0) {
    out.push_back(insight("Fluency", "Pausing", one_decimal_text(pause) + "s avg", "Long Pauses", "warning",
                          "Long pauses can signal hesitation. Try to bridge thoughts more smoothly."));
  }

  const std::string relevance = truncated_integer_text(in.relevance) + "/100";
  if (in.relevance >= 70.0) {
    out.push_back(insight("Relevance", "Relevance", relevance, "High", "success",
                          "Your response directly addressed the prompt."));
  } else if (in.relevance < 40.0) {
    out.push_back(insight("Relevance", "Relevance", relevance, "Off Topic", "danger",
                          "Focus more on the specific question asked."));
  } else {
    out.push_back(insight("Relevance", "Relevance", relevance, "Moderate", "warning",
                          "You touched on the topic but could be more specific."));
  }

  const double diversity = in.text.vocabulary_diversity;
  if (diversity > 0.6) {
    out.push_back(insight("Vocabulary", "Vocabulary", "Rich", "Strong", "success", "You use a diverse range of words."));
  } else if (diversity < 0.4) {
    out.push_back(insight("Vocabulary", "Vocabulary", "Simple", "Basic", "warning",
                          "Try expanding your vocabulary to sound more professional."));
  }

  const double variance = in.signal.pitch_variance;
  if (variance >= 500.0 && variance <= 2000.0) {
    out.push_back(insight("Vocal", "Pitch Variety", "Dynamic", "Optimal", "success",
                          "Your voice has good range and isn't monotone."));
  } else if (variance < 300.0) {
    out.push_back(insight("Vocal", "Pitch Variety", "Flat", "Monotone", "warning",
                          "Try to add more emotion and stress to key words."));
  }

  if (in.visual && !in.visual->is_fallback) {
    const double attention = in.visual->attention;
    const std::string shown = truncated_integer_text(attention) + "%";
    if (attention > 70.0) {
      out.push_back(insight("Engagement", "Eye Contact", shown, "Strong", "success",
                            "You maintained excellent eye contact with the camera."));
    } else if (attention < 40.0) {
      out.push_back(insight("Engagement", "Eye Contact", shown, "Low", "danger",
                            "Look at the camera lens more often to connect with your audience."));
    }
  }
  return out;
}

std::vector<ActionItem> action_plan(const Scores& s, double relevance) {
  enum class Area { fluency, vocal, clarity, engagement };
  // Strictly smaller wins, so ties keep the first area in this order.
  const std::array<std::pair<Area, double>, 4> areas = {{{Area::fluency, s.fluency},
                                                         {Area::vocal, s.vocal_stability},
                                                         {Area::clarity, s.clarity_structure},
                                                         {Area::engagement, s.engagement}}};
  auto weakest = areas[0];
  for (const auto& area : areas) {
    if (area.second < weakest.second) weakest = area;
  }

  std::vector<ActionItem> plan;
  switch (weakest.first) {
    case Area::fluency:
      plan.push_back(item("The One-Minute Talk",
                          "Pick a random object and speak about it for 60 seconds without stopping. Ignore "
                          "mistakes, just keep flowing.",
                          "Easy"));
      plan.push_back(item("Tongue Twisters",
                          "Practice 'Red leather, yellow leather' 10 times to warm up your articulators.", "Medium"));
      break;
    case Area::vocal:
      plan.push_back(item("Pitch Slides",
                          "Say 'Hello' starting low and sliding high like a siren. Repeat 5 times to loosen your "
                          "range.",
                          "Easy"));
      plan.push_back(item("Emotive Reading",
                          "Read a paragraph as if you are angry, then happy, then sad. Notice how your pitch "
                          "changes.",
                          "Medium"));
      break;
    case Area::clarity: {
      plan.push_back(item("PREP Method Practice",
                          "Answer a question using: Point, Reason, Example, Point. Structure helps clarity.",
                          "Medium"));
      constexpr double kKeywordMappingBelowRelevance = 50.0;
      if (relevance < kKeywordMappingBelowRelevance) {
        plan.push_back(item("Keyword Mapping",
                            "Before speaking, list 3 keywords from the prompt and ensure you use them in your first "
                            "sentence.",
                            "Hard"));
      }
      break;
    }
    case Area::engagement:
      plan.push_back(item("The Mirror Technique",
                          "Practice speaking while looking into your own eyes in a mirror to get comfortable with "
                          "gaze.",
                          "Easy"));
      plan.push_back(item("Visual Anchoring", "Stick a smiley face next to your camera lens and talk to it.", "Easy"));
      break;
  }
  plan.push_back(item("Daily Journaling", "Record a 2-minute audio journal every day to track your voice over time.",
                      "Easy"));
  return plan;
}

std::string key_takeaway(const std::vector<MetricInsight>& insights) {
  for (const MetricInsight& i : insights) {
    if (i.status_color == "warning" || i.status_color == "danger") {
      return "Focus on improving your " + i.category + " (" + i.metric_name + ") to elevate your speech immediately.";
    }
  }
  return "You're on the right track! Work on fine-tuning your vocal variety to sound even more engaging.";
}

DetailedReport build_detailed_report(const ScoreInputs& in, const Scores& scores) {
  DetailedReport report;
  report.executive_summary = executive_summary(scores);
  report.metric_insights = metric_insights(in);
  report.action_plan = action_plan(scores, in.relevance);
  report.key_takeaway = key_takeaway(report.metric_insights);
  return report;
}

}  // namespace voxwell::pipeline
