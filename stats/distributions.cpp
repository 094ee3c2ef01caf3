/*
 * Computes tail probabilities from two special functions, the incomplete gamma for the chi-square
 * family and the incomplete beta for the binomial. Each has a quickly converging expansion on
 * either side of a switch point, and the public functions choose the side and take the complement
 * where needed. The critical value inverts the tail by bisection, and the noncentral tail is a
 * weighted sum of central ones.
 */
#include "distributions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vellantorium {

namespace {

constexpr int kMaxIterations = 100000;
constexpr double kEpsilon = 1e-15;
constexpr double kTiny = 1e-300;

// P(a, x) by its power series; converges fast for x < a + 1.
double GammaSeries(double a, double x) {
    // The terms are x^n / (a (a + 1) ... (a + n)). The common factor x^a e^-x / Gamma(a) is
    // applied at the end through logarithms, since its parts alone would overflow for large a.
    double term = 1.0 / a;
    double sum = term;
    for (int n = 1; n < kMaxIterations; ++n) {
        term *= x / (a + n);
        sum += term;
        if (std::fabs(term) < std::fabs(sum) * kEpsilon) break;
    }
    return sum * std::exp(-x + a * std::log(x) - std::lgamma(a));
}

// Q(a, x) by its continued fraction (modified Lentz); for x >= a + 1.
double GammaFraction(double a, double x) {
    double b = x + 1.0 - a;
    // A huge start makes the first an / c vanish, so c begins as b.
    double c = 1.0 / kTiny;
    double d = 1.0 / b;
    double h = d;
    for (int i = 1; i < kMaxIterations; ++i) {
        const double an = -i * (i - a);
        b += 2.0;
        d = an * d + b;
        // A denominator of zero would end in a division by zero; a tiny value in its place lets
        // the recurrence carry on.
        if (std::fabs(d) < kTiny) d = kTiny;
        c = b + an / c;
        if (std::fabs(c) < kTiny) c = kTiny;
        d = 1.0 / d;
        const double delta = d * c;
        h *= delta;
        if (std::fabs(delta - 1.0) < kEpsilon) break;
    }
    return std::exp(-x + a * std::log(x) - std::lgamma(a)) * h;
}

// The continued fraction of the incomplete beta function.
double BetaFraction(double a, double b, double x) {
    const double qab = a + b;
    const double qap = a + 1.0;
    const double qam = a - 1.0;
    double c = 1.0;
    double d = 1.0 - qab * x / qap;
    if (std::fabs(d) < kTiny) d = kTiny;
    d = 1.0 / d;
    double h = d;
    for (int m = 1; m < kMaxIterations; ++m) {
        const int m2 = 2 * m;
        // Each pass takes two terms of the fraction, the even one here and the odd one below, and
        // convergence is judged after both.
        double aa = m * (b - m) * x / ((qam + m2) * (a + m2));
        d = 1.0 + aa * d;
        if (std::fabs(d) < kTiny) d = kTiny;
        c = 1.0 + aa / c;
        if (std::fabs(c) < kTiny) c = kTiny;
        d = 1.0 / d;
        h *= d * c;
        aa = -(a + m) * (qab + m) * x / ((a + m2) * (qap + m2));
        d = 1.0 + aa * d;
        if (std::fabs(d) < kTiny) d = kTiny;
        c = 1.0 + aa / c;
        if (std::fabs(c) < kTiny) c = kTiny;
        d = 1.0 / d;
        const double delta = d * c;
        h *= delta;
        if (std::fabs(delta - 1.0) < kEpsilon) break;
    }
    return h;
}

}  // namespace

double GammaP(double a, double x) {
    if (!(a > 0.0) || std::isnan(x)) return std::numeric_limits<double>::quiet_NaN();
    if (x <= 0.0) return 0.0;
    if (std::isinf(x)) return 1.0;
    return x < a + 1.0 ? GammaSeries(a, x) : 1.0 - GammaFraction(a, x);
}

double GammaQ(double a, double x) {
    if (!(a > 0.0) || std::isnan(x)) return std::numeric_limits<double>::quiet_NaN();
    if (x <= 0.0) return 1.0;
    if (std::isinf(x)) return 0.0;
    // For large x the tail is small and comes straight from the fraction; as 1 - P it would lose
    // its digits to cancellation.
    return x < a + 1.0 ? 1.0 - GammaSeries(a, x) : GammaFraction(a, x);
}

double ChiSquareUpperTail(double x, int df) {
    // A chi-square is twice a gamma variable of shape df / 2. With df = 2 this is e^(-x/2), so x =
    // 5.99 gives about 0.05.
    return GammaQ(df / 2.0, x / 2.0);
}

double ChiSquareCriticalValue(double alpha, int df) {
    // The tail falls as x grows: bisect it.
    double low = 0.0;
    // The mean is df and the standard deviation sqrt(2 df), so this lies over 100 deviations above
    // the mean: about 985 for df = 36.
    double high = df + 100.0 * std::sqrt(2.0 * df) + 100.0;
    for (int i = 0; i < 200; ++i) {
        const double middle = (low + high) / 2.0;
        // Keeps the tail above alpha at low and at most alpha at high, given an alpha the starting
        // bracket encloses.
        if (ChiSquareUpperTail(middle, df) > alpha) {
            low = middle;
        } else {
            high = middle;
        }
    }
    return (low + high) / 2.0;
}

double NoncentralChiSquareUpperTail(double x, int df, double noncentrality) {
    if (noncentrality <= 0.0) return ChiSquareUpperTail(x, df);
    // A Poisson mixture of central chi-squares, summed outwards from its mode
    // so that large noncentralities lose nothing to underflow.
    const double half = noncentrality / 2.0;
    // With a noncentrality of 10 the mode is 5: the first loop adds terms 5, 6, 7 and on, the
    // second 4 down to 0.
    const auto mode = static_cast<std::int64_t>(half);
    const auto weight = [&](std::int64_t j) {
        return std::exp(-half + static_cast<double>(j) * std::log(half) - std::lgamma(static_cast<double>(j) + 1.0));
    };
    double sum = 0.0;
    for (std::int64_t j = mode; j < mode + kMaxIterations; ++j) {
        const double w = weight(j);
        sum += w * GammaQ(df / 2.0 + static_cast<double>(j), x / 2.0);
        if (w < 1e-17 && j > mode) break;
    }
    for (std::int64_t j = mode - 1; j >= 0; --j) {
        const double w = weight(j);
        sum += w * GammaQ(df / 2.0 + static_cast<double>(j), x / 2.0);
        if (w < 1e-17) break;
    }
    // Rounding in the weights can carry the sum slightly past 1.
    return std::min(sum, 1.0);
}

double IncompleteBeta(double a, double b, double x) {
    if (x <= 0.0) return 0.0;
    if (x >= 1.0) return 1.0;
    const double front =
        std::exp(std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) + a * std::log(x) + b * std::log1p(-x));
    // The fraction converges fast below this point; above it I_x(a, b) = 1 - I_(1-x)(b, a) is
    // used, and front serves both as it is symmetric. For a = b = 2 the switch is at 0.5.
    if (x < (a + 1.0) / (a + b + 2.0)) return front * BetaFraction(a, b, x) / a;
    return 1.0 - front * BetaFraction(b, a, 1.0 - x) / b;
}

double BinomialUpperTail(std::int64_t k, std::int64_t n, double p) {
    if (k <= 0) return 1.0;
    if (k > n) return 0.0;
    // At least 1 success in 2 trials at p = 0.5 is I_0.5(1, 2) = 0.75.
    return IncompleteBeta(static_cast<double>(k), static_cast<double>(n - k + 1), p);
}

double BinomialLowerTail(std::int64_t k, std::int64_t n, double p) {
    if (k < 0) return 0.0;
    if (k >= n) return 1.0;
    // At most k successes means at least n - k failures, hence the swapped arguments and 1 - p.
    // The return for k >= n keeps n - k positive.
    return IncompleteBeta(static_cast<double>(n - k), static_cast<double>(k + 1), 1.0 - p);
}

}  // namespace vellantorium
