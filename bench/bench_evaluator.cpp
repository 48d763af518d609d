// Cost of reading a typed flow formula, and of the number texts that every
// result row goes through.
#include "units/evaluator.h"
#include "units/number_text.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using venmora::FlowEvaluator;

void BM_EvaluateSum(benchmark::State& state)
{
    // Built before the loop, so construction stays out of the timing and each pass reuses one
    // evaluator; the formula works out to 2050 * 1.1 = 2255.
    FlowEvaluator evaluator;
    for (auto _ : state)
        benchmark::DoNotOptimize(evaluator.EvaluateFlowText("(1200+850)*1.1"));
}
BENCHMARK(BM_EvaluateSum);

void BM_EvaluateWithVariables(benchmark::State& state)
{
    // The two assignments run once, untimed, and the loop relies on this same evaluator still
    // holding a and b.
    FlowEvaluator evaluator;
    evaluator.EvaluateFlowText("a = 1200");
    evaluator.EvaluateFlowText("b = 850");
    for (auto _ : state)
        benchmark::DoNotOptimize(evaluator.EvaluateFlowText("sqrt(a^2+b^2)"));
}
BENCHMARK(BM_EvaluateWithVariables);

// The slowest lookup: the last of 256 variables.
void BM_EvaluateLastOfFullTable(benchmark::State& state)
{
    FlowEvaluator evaluator;
    // Names run from variable0 to variable255 while MaxVariables is 256; if that limit changes,
    // the name in the timed formula must follow, or it no longer reads the last entry.
    for (int i = 0; i < venmora::MaxVariables; ++i)
        evaluator.EvaluateFlowText("variable" + std::to_string(i) + " = " + std::to_string(i));
    for (auto _ : state)
        benchmark::DoNotOptimize(evaluator.EvaluateFlowText("variable255*2"));
}
BENCHMARK(BM_EvaluateLastOfFullTable);

void BM_FormatResult(benchmark::State& state)
{
    double value = 1234.5678;
    for (auto _ : state) {
        benchmark::DoNotOptimize(venmora::FormatResult(value, 3, ","));
        // Passing the non-const value makes the compiler assume it may have changed, so the
        // formatting cannot be computed once and reused across passes.
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_FormatResult);

void BM_FloatToTextSeventeenDigits(benchmark::State& state)
{
    double value = 2255.0000000000005;  // needs the rounding to 15 digits
    for (auto _ : state) {
        benchmark::DoNotOptimize(venmora::FloatToText(value));
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_FloatToTextSeventeenDigits);

}  // namespace
