// EloStats.cpp: Elo, its interval, the likelihood of superiority and the SPRT.
#include "tools/match/EloStats.h"

#include <algorithm>
#include <cmath>

namespace merlon::match {

// Turns win, draw and loss counts into a score, an Elo estimate with its interval, and a
// sequential test. Both the interval and the log-likelihood ratio rest on the score and the
// variance of a single game. An empty tally scores 0.5, which is level.
double Tally::score() const {
  return games() ? (wins + 0.5 * draws) / games() : 0.5;
}

double eloToScore(double elo) {
  return 1.0 / (1.0 + std::pow(10.0, -elo / 400.0));
}

double scoreToElo(double score) {
  if (score <= 0) return -999;
  if (score >= 1) return 999;
  // Inverse of eloToScore: a score of 0.75 gives -400 * log10(0.3333), about +191.
  return std::clamp(-400.0 * std::log10(1.0 / score - 1.0), -999.0, 999.0);
}

namespace {

// The variance of one game's result around the mean score.
double perGameVariance(const Tally& t, double mean) {
  const double n = t.games();
  if (n == 0) return 0;
  return (t.wins * (1 - mean) * (1 - mean) + t.draws * (0.5 - mean) * (0.5 - mean) +
          t.losses * mean * mean) /
         n;
}

}  // namespace

EloEstimate estimateElo(const Tally& t) {
  EloEstimate e;
  const int n = t.games();
  if (n == 0) return e;
  const double s = t.score();
  const double sd = std::sqrt(perGameVariance(t, s) / n);
  e.elo = scoreToElo(s);
  // The interval is built on the score and then converted, so it is not symmetric in Elo. An end
  // outside 0..1 becomes -999 or 999.
  e.low = scoreToElo(s - 1.959964 * sd);
  e.high = scoreToElo(s + 1.959964 * sd);
  if (t.wins + t.losses > 0)
    e.los = 0.5 * (1 + std::erf((t.wins - t.losses) / std::sqrt(2.0 * (t.wins + t.losses))));
  return e;
}

double Sprt::lowerBound() const {
  return std::log(beta / (1 - alpha));
}
double Sprt::upperBound() const {
  return std::log((1 - beta) / alpha);
}

double sprtLlr(const Tally& t, const Sprt& s) {
  const int n = t.games();
  if (n == 0 || t.wins + t.losses == 0) return 0;
  const double mean = t.score();
  const double var = perGameVariance(t, mean);
  if (var <= 0) return 0;
  const double s0 = eloToScore(s.elo0), s1 = eloToScore(s.elo1);
  // Positive when the mean lies above the midpoint of s0 and s1, which favours H1.
  return n * (s1 - s0) * (2 * mean - s0 - s1) / (2 * var);
}

std::string sprtDecision(const Tally& t, const Sprt& s) {
  // With alpha = beta = 0.05 the bounds are about -2.94 and +2.94.
  const double llr = sprtLlr(t, s);
  if (llr >= s.upperBound()) return "H1 accepted";
  if (llr <= s.lowerBound()) return "H0 accepted";
  return "";
}

}  // namespace merlon::match
