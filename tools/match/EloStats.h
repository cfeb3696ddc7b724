// EloStats.h: a match score as an Elo difference with its error bar, and the sequential
// probability ratio test that stops a match once it has decided between two hypotheses.
#pragma once

#include <string>

namespace merlon::match {

struct Tally {
  int wins = 0, draws = 0, losses = 0;  // from the first engine's side
  int games() const { return wins + draws + losses; }
  double score() const;  // 0..1
};

struct EloEstimate {
  double elo = 0, low = 0, high = 0;  // the 95% interval
  double los = 0.5;                   // likelihood of superiority
};

// The logistic Elo of the score; the interval comes from the per-game variance of the
// trinomial results. A score of 0 or 1 has an infinite estimate, reported as +-999 (a bound).
EloEstimate estimateElo(const Tally& t);

double eloToScore(double elo);
double scoreToElo(double score);

struct Sprt {
  double elo0 = 0, elo1 = 5, alpha = 0.05, beta = 0.05;
  double lowerBound() const;  // log(beta / (1 - alpha))
  double upperBound() const;  // log((1 - beta) / alpha)
};

// The log-likelihood ratio of H1 (elo1) against H0 (elo0), in the normal approximation of the
// trinomial model.
double sprtLlr(const Tally& t, const Sprt& s);
// "H1 accepted", "H0 accepted" or "" while undecided.
std::string sprtDecision(const Tally& t, const Sprt& s);

}  // namespace merlon::match
