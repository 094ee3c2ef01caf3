#pragma once

#include <cstdint>

namespace vellantorium {

// Regularised lower and upper incomplete gamma functions P(a, x) and Q(a, x).
double GammaP(double a, double x);
double GammaQ(double a, double x);

// The chi-square distribution: the chance of a value of x or more with df degrees of freedom.
double ChiSquareUpperTail(double x, int df);
// The value that a fair wheel exceeds with chance alpha.
double ChiSquareCriticalValue(double alpha, int df);
// The noncentral chi-square: the chance of a value above x.
double NoncentralChiSquareUpperTail(double x, int df, double noncentrality);

// Binomial tails of n trials with success chance p: at least k, at most k.
double BinomialUpperTail(std::int64_t k, std::int64_t n, double p);
double BinomialLowerTail(std::int64_t k, std::int64_t n, double p);

// Regularised incomplete beta function I_x(a, b).
double IncompleteBeta(double a, double b, double x);

}  // namespace vellantorium
