#include "calc/duct_sizes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>

#include "calc/air.h"
#include "calc/factors.h"
#include "calc/velocity_search.h"
#include "calc/whole_floor.h"
#include "units/number_fast.h"
#include "units/number_text.h"

namespace venmora {

namespace {

constexpr double kSquareFactor = 0.9147747038;  // 2^0.25 / 1.3
constexpr double kLowestHeight = 100.0;         // mm, below it the rectangle run ends
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

bool FinitePositive(double x) { return std::isfinite(x) && x > 0.0; }

class CandidateBuilder {
public:
    CandidateBuilder(double c, double maxLoss, const CalcEnv& env, const FrictionAir& air,
                     std::vector<DuctCandidate>& out)
        : c_(c), maxLoss_(maxLoss), env_(env), air_(air), out_(out) {}

    // A row's friction loss is left NaN here and filled in by FinishLosses,
    // all rows together, unless the run has just computed it.
    void Round(double D) {
        DuctCandidate k;
        k.shape = DuctShape::Round;
        k.width = D;
        k.velocity = c_ / (env_.pi * ((D / 2000.0) * (D / 2000.0)));
        k.loss = kNaN;
        k.dynamicPressure = k.velocity * k.velocity * env_.density * 0.5 * 0.001;
        out_.push_back(k);
    }

    void Rectangle(DuctShape shape, double W, double H) {
        DuctCandidate k;
        k.shape = shape;
        k.width = W;
        k.height = H;
        k.velocity = c_ / (W / 1000.0 * H / 1000.0);
        k.loss = kNaN;
        for (const Memo& m : memo_) {
            if (m.W == W && m.H == H) k.loss = m.loss;
        }
        k.dynamicPressure = k.velocity * k.velocity * env_.density * 0.5 * 0.001;
        out_.push_back(k);
    }

    // The friction losses still NaN, worked out in blocks: a rectangle's is
    // that of its equivalent round duct carrying the same flow. A loss that
    // came out NaN before is worked out again, to the same NaN.
    void FinishLosses() {
        constexpr std::size_t kBlock = 64;
        std::size_t next = 0;
        while (next < out_.size()) {
            std::size_t rows[kBlock];
            double W[kBlock], H[kBlock], De[kBlock], D[kBlock], v[kBlock], loss[kBlock];
            std::size_t n = 0, rects = 0;
            for (; next < out_.size() && n < kBlock; ++next) {
                const DuctCandidate& k = out_[next];
                if (!std::isnan(k.loss)) continue;
                rows[n++] = next;
                if (k.shape != DuctShape::Round) {
                    W[rects] = k.width;
                    H[rects] = k.height;
                    ++rects;
                }
            }
            EquivalentDiameters(W, H, De, rects);
            rects = 0;
            for (std::size_t i = 0; i < n; ++i) {
                const DuctCandidate& k = out_[rows[i]];
                if (k.shape == DuctShape::Round) {
                    D[i] = k.width;
                    v[i] = k.velocity;
                } else {
                    D[i] = De[rects++];
                    v[i] = c_ / (env_.pi * ((D[i] / 2000.0) * (D[i] / 2000.0)));
                }
            }
            CalcFrictionLosses(air_, D, v, loss, n);
            for (std::size_t i = 0; i < n; ++i) out_[rows[i]].loss = loss[i];
        }
    }

    // Friction loss of W x H: that of its equivalent round duct carrying the
    // same flow. The run tests a height and then lists the same W x H, so the
    // last few results are kept and reused for bit-identical arguments.
    double RectLoss(double W, double H) {
        for (const Memo& m : memo_) {
            if (m.W == W && m.H == H) return m.loss;
        }
        const double De = EquivalentDiameter(W, H);
        const double ve = c_ / (env_.pi * ((De / 2000.0) * (De / 2000.0)));
        const double loss = CalcFrictionLoss(air_, De, ve);
        memo_[next_] = {W, H, loss};
        next_ = (next_ + 1) % memo_.size();
        return loss;
    }

    // The test of W x H against the loss limit.
    //
    // The loss of a rectangle is that of its equivalent round duct at the
    // same flow, a function of the equivalent diameter alone, and it falls
    // as that diameter grows (the same property the velocity search rests
    // on). So once a diameter is known to pass with room to spare, every size
    // whose equivalent diameter is at least as large passes too. Sizes are
    // ordered by DiameterOrder, a few multiplications in place of two
    // powers; the relative margin kRoom lies far beyond the rounding of
    // either formula, so a skipped evaluation never changes an outcome.
    //
    // When a tested size passes with much room (a run held by the velocity
    // limit), one more evaluation, at a diameter guessed to leave about a
    // tenth of room but not below half the tested one, usually clears all
    // the later, narrower sizes at once. Once such a look-ahead fails, the
    // run goes on without them.
    bool LossExceeds(double W, double H) {
        const double order = DiameterOrder(W, H);
        if (order >= passOrder_) return false;
        const double loss = RectLoss(W, H);
        if (loss <= maxLoss_ * (1.0 - kRoom) && std::isfinite(order)) {
            passOrder_ = std::min(passOrder_, order * (1.0 + kRoom));
            if (loss <= 0.5 * maxLoss_ && lookAhead_) {
                const double tested = 1.3 * std::sqrt(std::sqrt(order));
                const double D = tested * std::max(0.5, std::pow(loss / (0.9 * maxLoss_), 0.2));
                const double v = c_ / (env_.pi * ((D / 2000.0) * (D / 2000.0)));
                lookAhead_ = CalcFrictionLoss(air_, D, v) <= maxLoss_ * (1.0 - kRoom);
                if (lookAhead_) {
                    const double q = D / 1.3;
                    passOrder_ = std::min(passOrder_, (q * q) * (q * q) * (1.0 + kRoom));
                }
            }
        }
        return loss > maxLoss_;
    }

    // (W H)^2.5 / (W + H), which is (De / 1.3)^4: sizes in the order of
    // their equivalent diameters.
    static double DiameterOrder(double W, double H) {
        const double area = W * H;
        return area * area * std::sqrt(area) / (W + H);
    }

    double RectVelocity(double W, double H) const { return c_ / (W * H / 1e6); }

private:
    struct Memo {
        double W = -1, H = -1, loss = 0;
    };
    std::array<Memo, 2> memo_{};
    std::size_t next_ = 0;
    static constexpr double kRoom = 1e-9;
    double passOrder_ = kInf;  // sizes of at least this order pass
    bool lookAhead_ = true;
    double c_;
    double maxLoss_;
    const CalcEnv& env_;
    const FrictionAir& air_;
    std::vector<DuctCandidate>& out_;
};

}  // namespace

DuctCandidates ComputeDuctCandidates(double flowM3h, const DuctStyleValues& style,
                                     const CalcEnv& env, const UnitTable& units) {
    DuctCandidates result;
    const DuctFactors f = FactorsOf(style, units);
    if (!f.valid || !(flowM3h > 0.0)) return result;

    const double Vmax = style.maxVelocity;
    const double Rmax = style.maxLoss;
    // A limit of 0 or less (or NaN) can never be met; a negative one used to
    // slip past an "= 0" test and keep the rectangle run going for ever.
    if (!(Rmax > 0.0) || !(Vmax > 0.0)) {
        result.status = CalcStatus::Message;
        result.message = MsgCorrectDuctLimits;
        return result;
    }
    if (flowM3h > kMaxDuctFlow) {
        result.status = CalcStatus::Message;
        result.message = MsgFlowTooBig;
        return result;
    }
    // Without stored air no friction loss is a number, so no size can be
    // tested; there is nothing sound to list.
    if (!FinitePositive(env.density) || !FinitePositive(env.viscosity)) return result;

    const double c = flowM3h / 3600.0;
    const FrictionAir air{env.density, env.viscosity, style.roughness, env.gravity};

    const double dmm = RoundDiameterSearch(c, Vmax, Rmax, env.pi, air);
    if (!(dmm > 0.0)) {
        // Even 0.1 m/s breaks a limit: the limits admit no duct at all.
        result.status = CalcStatus::Message;
        result.message = MsgCorrectDuctLimits;
        return result;
    }

    const double s = f.inch ? 0.5 / f.inchPerMm : 25.0;  // standard round step
    const double S = f.inch ? 2.0 / f.inchPerMm : 50.0;  // rectangle step

    result.status = CalcStatus::Ok;
    auto& rows = result.rows;
    rows.reserve(32);
    CandidateBuilder add(c, Rmax, env, air, rows);

    // Round: whole display units by the 0.9 rule. A diameter under a tenth of
    // a display unit would show as 0 with no finite values: left out.
    const double D1 = std::floor(dmm * f.length + 0.9) / f.length;
    if (D1 > 0.0) add.Round(D1);

    // Standard round, then the preferred one when the standard is listed.
    double D2 = s * std::floor(dmm / s + 0.9);
    if (D2 < s) D2 = s;
    if (FormatFloat("0", D2 * f.length) != FormatFloat("0", D1 * f.length)) {
        add.Round(D2);
        double D3 = 0.0;
        if (D2 < 99.0)
            D3 = 100.0;
        else if (D2 == 175.0)
            D3 = 200.0;
        else if (D2 == 225.0)
            D3 = 250.0;
        if (D3 > 0.0) add.Round(D3);
    }

    // Square whose equivalent diameter matches the round one.
    double a = S * std::floor(dmm * kSquareFactor / S + 0.9);
    if (a < S) a = S;
    add.Rectangle(DuctShape::Square, a, a);

    // Rectangles, one step wider each, each with its lowest passing height.
    // Whenever the velocity of a height breaks Vmax the height ends one step
    // above it whatever its friction loss, so the friction loss is only
    // evaluated for heights that pass the velocity test; the heights are the
    // same as testing friction first.
    if (style.maxAspect >= 1.0) {
        const double ARmax = style.maxAspect;
        // Room for the run at once: its rows keep about the square's area
        // while the width grows to about sqrt(ARmax) times the side.
        const double widths = (std::sqrt(std::min(ARmax, 1e6)) - 1.0) * a / S;
        rows.reserve(rows.size() + 8 + static_cast<std::size_t>(std::min(widths, 1.0 * kMaxDuctRectangleRows)));
        double W = a;
        double H = a;
        std::size_t rectangles = 0;
        bool ended = false;
        for (std::size_t widths = 0; widths < 2 * kMaxDuctRectangleRows; ++widths) {
            double Hs;
            if (add.RectVelocity(W, H) > Vmax || add.LossExceeds(W, H)) {
                Hs = H + S;
            } else {
                for (;;) {
                    // (the velocity of H is known to pass here)
                    if (H - S < S) {
                        Hs = H;
                        break;
                    }
                    H = H - S;
                    if (add.RectVelocity(W, H) > Vmax || add.LossExceeds(W, H)) {
                        Hs = H + S;
                        break;
                    }
                }
            }
            if (Hs < W) {
                if (W / Hs > ARmax) {
                    ended = true;
                    break;
                }
                H = Hs;
                add.Rectangle(DuctShape::Rectangle, W, H);
                ++rectangles;
            }
            if (Hs < kLowestHeight || W / Hs > ARmax) {
                ended = true;
                break;
            }
            if (rectangles >= kMaxDuctRectangleRows) break;
            W = W + S;
            H = Hs;
        }
        result.cut = !ended;
    }
    add.FinishLosses();
    return result;
}

namespace {

using fasttext::FastTextSize;

// A side shown as a whole number, as FormatFloat("0", x) writes it, in front
// of `p`; nullptr for a side that is not whole (the general route then).
inline char* PutWholeSide(char* p, double x) {
    if (!(std::fabs(x) < 0x1p53) || static_cast<double>(static_cast<std::int64_t>(x)) != x) return nullptr;
    const auto whole = static_cast<std::int64_t>(x);
    p = fasttext::PutNumber(p, static_cast<std::uint64_t>(whole < 0 ? -whole : whole));
    if (whole < 0) *--p = '-';
    return p;
}

inline char* PutBytes(char* p, std::string_view text) {
    p -= text.size();
    std::memcpy(p, text.data(), text.size());
    return p;
}

// The rows' texts written back to front into one block, each in front of the
// one before, straight from the number writers with no copy. A text the fast
// writers leave undecided goes through the general route and is copied in.
class RowTextWriter {
public:
    // Room the fast writers may use in front of their end: "W x H" is two
    // numbers, plus a round mark or separator.
    static constexpr std::size_t kFastRoom = 2 * FastTextSize + 16;

    RowTextWriter(std::size_t capacity, std::vector<DuctCandidateRow>& rows)
        : store_(std::make_unique_for_overwrite<char[]>(capacity)), capacity_(capacity), front_(capacity),
          rows_(rows) {}

    // The end to write back from, with at least `bytes` (and kFastRoom) free
    // in front of it.
    char* End(std::size_t bytes = 0) {
        const std::size_t need = std::max(bytes, kFastRoom);
        if (front_ < need) Grow(need);
        return store_.get() + front_;
    }

    // The text from `p` (written in front of End()) to End(), now taken.
    std::string_view Take(const char* p) {
        const char* end = store_.get() + front_;
        front_ = static_cast<std::size_t>(p - store_.get());
        return {p, static_cast<std::size_t>(end - p)};
    }

    std::string_view Put(std::string_view text) { return Take(PutBytes(End(text.size()), text)); }

    std::unique_ptr<char[]> Release() { return std::move(store_); }

private:
    // A larger block with the texts so far at its end, and the rows' views
    // moved along (each by its distance from the end).
    void Grow(std::size_t need) {
        const std::size_t used = capacity_ - front_;
        const std::size_t capacity = std::max(2 * capacity_, used + need + kFastRoom);
        auto store = std::make_unique_for_overwrite<char[]>(capacity);
        std::memcpy(store.get() + capacity - used, store_.get() + front_, used);
        const char* oldEnd = store_.get() + capacity_;
        char* newEnd = store.get() + capacity;
        for (DuctCandidateRow& r : rows_) {
            for (std::string_view* t : {&r.size, &r.velocity, &r.loss, &r.aspect, &r.dynamicPressure}) {
                if (t->data() != nullptr) *t = {newEnd - (oldEnd - t->data()), t->size()};
            }
        }
        store_ = std::move(store);
        capacity_ = capacity;
        front_ = capacity - used;
    }

    std::unique_ptr<char[]> store_;
    std::size_t capacity_;
    std::size_t front_;  // texts lie in [front_, capacity_)
    std::vector<DuctCandidateRow>& rows_;
};

// FormatResult(value, 3, sep).
inline std::string_view Result3(RowTextWriter& w, double value, std::string_view sep) {
    if (value != 0 && std::isfinite(value)) {
        if (const char* p = fasttext::FastResult3Text(w.End(), value, sep)) return w.Take(p);
    }
    std::string text;
    AppendFormatResult(text, value, 3, sep);
    return w.Put(text);
}

// FormatFloat("0.00", ratio).
inline std::string_view Aspect(RowTextWriter& w, double ratio) {
    if (std::isfinite(ratio) && std::fabs(ratio) < 1e18) {
        if (const char* p = fasttext::FastFixed2Text(w.End(), ratio)) return w.Take(p);
    }
    std::string text;
    AppendFormatFloat(text, "0.00", ratio);
    return w.Put(text);
}

// FormatFloat("0", side) followed by `mark` (a round size), or "W x H".
inline std::string_view RoundSize(RowTextWriter& w, double side, std::string_view mark) {
    if (char* p = PutWholeSide(PutBytes(w.End(mark.size() + FastTextSize), mark), side)) return w.Take(p);
    std::string text;
    AppendFormatFloat(text, "0", side);
    text += mark;
    return w.Put(text);
}

inline std::string_view RectangleSize(RowTextWriter& w, double width, double height) {
    char* p = PutWholeSide(w.End(), height);
    if (p) {
        *--p = 'x';
        p = PutWholeSide(p, width);
    }
    if (p) return w.Take(p);
    std::string text;
    AppendFormatFloat(text, "0", width);
    text += 'x';
    AppendFormatFloat(text, "0", height);
    return w.Put(text);
}

}  // namespace

DuctRowShown ShownDuctRow(const DuctCandidate& k, const DuctFactors& f) {
    DuctRowShown r;
    r.width = k.width * f.length;
    if (k.shape != DuctShape::Round) {
        r.height = k.height * f.length;
        if (k.shape == DuctShape::Rectangle) r.aspect = WholeFloor(r.width) / WholeFloor(r.height);
    }
    r.velocity = k.velocity * f.velocity;
    r.loss = k.loss * f.loss;
    r.dynamicPressure = k.dynamicPressure * f.pressure;
    return r;
}

DuctCandidateTexts FormatDuctCandidates(const std::vector<DuctCandidate>& rows, const DuctStyleValues& style,
                                        const CalcEnv& env, const UnitTable& units) {
    DuctCandidateTexts out;
    const DuctFactors f = FactorsOf(style, units);
    if (!f.valid) return out;
    out.rows.resize(rows.size());
    // About 30 bytes make a row; the block grows if they do not.
    RowTextWriter w(48 * rows.size() + 2 * RowTextWriter::kFastRoom, out.rows);
    const std::string_view sep = env.localeSep;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const DuctCandidate& k = rows[i];
        const DuctRowShown shown = ShownDuctRow(k, f);
        DuctCandidateRow& r = out.rows[i];
        if (k.shape == DuctShape::Round) {
            r.size = RoundSize(w, shown.width, env.roundMark);
        } else {
            r.size = RectangleSize(w, shown.width, shown.height);
        }
        r.aspect = k.shape == DuctShape::Rectangle ? Aspect(w, shown.aspect) : w.Put("1.00");
        r.velocity = Result3(w, shown.velocity, sep);
        r.loss = Result3(w, shown.loss, sep);
        r.dynamicPressure = Result3(w, shown.dynamicPressure, sep);
    }
    out.textStore = w.Release();
    return out;
}

double DuctFlowOfText(const std::string& flowText, const CalcEnv& env, const DuctFactors& f) {
    const std::string text = NormalizeDecimal(flowText, env.localeSep);
    if (text.empty()) return 0.0;
    double value = 0.0;
    if (!TextToFloat(text, value)) return 0.0;
    const double Q = value / f.flow;
    return Q > 0.0 ? Q : 0.0;
}

DuctSizesResult CalcDuctSizes(const std::string& flowText, const DuctStyleValues& style,
                              const CalcEnv& env, const UnitTable& units) {
    DuctSizesResult result;
    const DuctFactors f = FactorsOf(style, units);
    if (!f.valid) return result;
    const double Q = DuctFlowOfText(flowText, env, f);
    if (!(Q > 0.0)) return result;

    DuctCandidates k = ComputeDuctCandidates(Q, style, env, units);
    result.status = k.status;
    result.message = k.message;
    result.cut = k.cut;
    if (k.status == CalcStatus::Ok) {
        DuctCandidateTexts texts = FormatDuctCandidates(k.rows, style, env, units);
        result.rows = std::move(texts.rows);
        result.textStore = std::move(texts.textStore);
    }
    return result;
}

}  // namespace venmora
