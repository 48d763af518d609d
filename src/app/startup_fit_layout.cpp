#include "app/startup_fit_layout.h"

#include "app/Main.h"
#include "app/startup_fit_measures.h"
#include "ui/panel_layout.h"
#include "units/unit_table.h"

#include <QLabel>

#include <algorithm>
#include <initializer_list>

namespace venmora::startup {

using ui::layout::PropsInput;
using ui::layout::Rect;

void CaptionWidths::ApplyTo(PropsInput &in) const
{
    for (const auto &[member, width] : labels)
        in.*member = width;
}

void CaptionWidths::Widen(const CaptionWidths &other)
{
    for (std::size_t i = 0; i < labels.size() && i < other.labels.size(); ++i)
        labels[i].second = std::max(labels[i].second, other.labels[i].second);
    listModeButton = std::max(listModeButton, other.listModeButton);
    flowLabel = std::max(flowLabel, other.flowLabel);
}

std::vector<int> CaptionWidths::Key() const
{
    std::vector<int> key;
    key.reserve(labels.size() + 2);
    for (const auto &l : labels)
        key.push_back(l.second);
    key.push_back(listModeButton);
    key.push_back(flowLabel);
    return key;
}

int CaptionMeasure::Width(QWidget *control, const std::string &caption)
{
    const auto [at, added] = widths_.try_emplace({control, caption}, 0);
    if (!added)
        return at->second;
    if (const auto *label = dynamic_cast<const widgets::Label *>(control)) {
        // A label of the same font and margins sizes itself as the window's
        // would (an access key's mark takes no room), and a radio button as
        // the mode buttons, without changing the window's own.
        probe_.setFont(label->font());
        probe_.setTextFormat(label->textFormat());
        probe_.setWordWrap(label->wordWrap());
        probe_.setMargin(label->margin());
        probe_.setIndent(label->indent());
        probe_.setContentsMargins(label->contentsMargins());
        probe_.setText(QString::fromStdString(widgets::StripAccelChars(caption)));
        at->second = probe_.sizeHint().width();
    } else if (const auto *button = dynamic_cast<const widgets::RadioButton *>(control)) {
        radioProbe_.setStyle(button->style());
        radioProbe_.setFont(button->font());
        radioProbe_.setText(QString::fromStdString(caption));
        at->second = radioProbe_.sizeHint().width();
    }
    return at->second;
}

CaptionWidths CaptionMeasure::Duct(const ui::DuctCaptions &c)
{
    TForm1 &f = form_;
    // The three left labels share the widest caption's width.
    const int left = std::max({Width(f.L_ap, f.L_ap->Caption()), Width(f.L_dy, c.dynPressure), Width(f.L_sf, c.stdFlow)});
    CaptionWidths w;
    w.labels = {{&PropsInput::sizeLabelW, Width(f.L_sz, c.size)},
                {&PropsInput::aspectLabelW, left},
                {&PropsInput::dynLabelW, left},
                {&PropsInput::stdFlowLabelW, left},
                {&PropsInput::velLabelW, Width(f.L_ve, c.velocity)},
                {&PropsInput::lossLabelW, Width(f.L_dp, c.loss)},
                {&PropsInput::eqDiamLabelW, Width(f.L_ed, c.eqDiameter)},
                {&PropsInput::eqVelLabelW, Width(f.L_da, c.eqVelocity)}};
    w.listModeButton = Width(f.RBT1, c.listMode);
    w.flowLabel = Width(f.L_fl, c.flow);
    return w;
}

CaptionWidths CaptionMeasure::Outlet(const ui::OutletCaptions &c)
{
    TForm1 &f = form_;
    // Labels the tab equalises: the areas, and the left column.
    const int areas = std::max(Width(f.l_hm, c.needArea), Width(f.l_ym, c.effArea));
    const int left =
        std::max({Width(f.L_fa, f.L_fa->Caption()), Width(f.L_sv2, c.surfVelocity), Width(f.L_sf2, c.stdFlow)});
    CaptionWidths w;
    w.labels = {{&PropsInput::sizeLabel2W, Width(f.L_sz2, c.size)},
                {&PropsInput::freeLabelW, left},
                {&PropsInput::surfVelLabelW, left},
                {&PropsInput::stdFlow2LabelW, left},
                {&PropsInput::needAreaLabelW, areas},
                {&PropsInput::effAreaLabelW, areas}};
    w.listModeButton = Width(f.bRB1, c.listMode);
    w.flowLabel = Width(f.L_fl2, c.flow);
    return w;
}

namespace {

// Every unit of each quantity in turn, the others at their first: each
// caption carries one unit, so these sets hold every caption there is.
template <class Names>
std::vector<Names> EachUnit(const TForm1 &f, std::initializer_list<std::pair<std::string Names::*, int>> quantities)
{
    Names first;
    for (const auto &[member, group] : quantities)
        first.*member = f.UnitNames[static_cast<std::size_t>(group)];
    std::vector<Names> sets;
    for (const auto &[member, group] : quantities) {
        for (int u = 0; u < UnitGroupSize(group); ++u) {
            Names n = first;
            n.*member = f.UnitNames[static_cast<std::size_t>(group + u)];
            sets.push_back(n);
        }
    }
    return sets;
}

} // namespace

CaptionWidths CaptionMeasure::WidestDuct()
{
    using N = ui::DuctUnitNames;
    CaptionWidths widest = Duct(ui::BuildDuctCaptions({}));
    for (const N &n : EachUnit<N>(form_, {{&N::flow, FirstFlowUnit},
                                          {&N::length, FirstLengthUnit},
                                          {&N::pressure, FirstPressureUnit},
                                          {&N::loss, FirstLossUnit},
                                          {&N::velocity, FirstVelocityUnit}}))
        widest.Widen(Duct(ui::BuildDuctCaptions(n)));
    return widest;
}

CaptionWidths CaptionMeasure::WidestOutlet()
{
    using N = ui::OutletUnitNames;
    CaptionWidths widest = Outlet(ui::BuildOutletCaptions({}));
    for (const N &n : EachUnit<N>(form_, {{&N::flow, FirstFlowUnit},
                                          {&N::length, FirstLengthUnit},
                                          {&N::area, FirstAreaUnit},
                                          {&N::velocity, FirstVelocityUnit}}))
        widest.Widen(Outlet(ui::BuildOutletCaptions(n)));
    return widest;
}

namespace {

// The controls of a row, from the left, lie side by side within the panel
// (`width` wide, its frame 2 pixels on the right).
bool SideBySide(std::initializer_list<Rect> row, int width)
{
    int x = 0;
    for (const Rect &r : row) {
        if (r.left < x)
            return false;
        x = r.left + r.width;
    }
    return x <= width - 2;
}

} // namespace

int LeastClientWidth(TForm1 &form, CaptionMeasure &measure)
{
    PropsInput in = ui::PanelLayoutInput(form);
    ui::layout::HeaderInput header = ui::HeaderLayoutInput(form);
    const CaptionWidths duct = measure.WidestDuct();
    const CaptionWidths outlet = measure.WidestOutlet();
    duct.ApplyTo(in);
    outlet.ApplyTo(in);
    header.flowLabelWidth = std::max(duct.flowLabel, outlet.flowLabel);
    // The panels and the tab follow the window's width pixel for pixel.
    const int panelOffset = form.width() - in.panelWidth;
    const int frameOffset = in.panelWidth - in.panelClientWidth;
    const int tabOffset = form.width() - header.tabWidth;

    const ui::ValueBoxPlaces boxes = ui::ValueBoxesIn(form, {});
    std::array<int, ui::kValueBoxes> markRoom{};
    for (std::size_t i = 0; i < boxes.size(); ++i)
        markRoom[i] = NeededEditWidth(*boxes[i].first, QString(QChar(0x2026)));
    const int flowRoom = NeededEditWidth(*form.Q1, QStringLiteral("0000"));
    // The mode buttons on the groups' caption lines show their captions
    // whole: each ends within its group, which follows the window's width.
    struct ModeButton {
        const QWidget *button;
        int width;
    };
    const ModeButton modes[] = {{form.RBT1, duct.listModeButton},
                                {form.bRB1, outlet.listModeButton},
                                {form.RBT2, form.RBT2->sizeHint().width()},
                                {form.bRB2, form.bRB2->sizeHint().width()}};
    int modesNeed = 0;
    for (const ModeButton &m : modes)
        modesNeed = std::max(modesNeed, form.width() - m.button->parentWidget()->width() + m.button->x() + m.width);

    const auto works = [&](int client) {
        in.panelWidth = client - panelOffset;
        in.panelClientWidth = in.panelWidth - frameOffset;
        header.tabWidth = client - tabOffset;
        if (client < modesNeed)
            return false;
        const ui::layout::PropsLayout pl = ui::layout::LayoutProps(in);
        const ui::ValueBoxPlaces places = ui::ValueBoxesIn(form, pl);
        for (std::size_t i = 0; i < places.size(); ++i)
            if (places[i].second.width < markRoom[i])
                return false;
        const ui::layout::DuctProps &d = pl.duct;
        const ui::layout::OutletProps &o = pl.outlet;
        const int w = in.panelWidth;
        return SideBySide({d.sizeLabel, d.width, d.shapeButton, d.height, d.recalc}, w) &&
               SideBySide({d.aspectLabel, d.aspect, d.velLabel, d.vel}, w) &&
               SideBySide({d.dynLabel, d.dyn, d.lossLabel, d.loss}, w) &&
               SideBySide({d.stdFlowLabel, d.stdFlow, d.eqDiamLabel, d.eqDiam}, w) &&
               SideBySide({d.eqVelLabel, d.eqVel}, w) &&
               SideBySide({o.sizeLabel, o.width, o.shapeButton, o.height, o.recalc}, w) &&
               SideBySide({o.freeLabel, o.free, o.needLabel, o.need}, w) &&
               SideBySide({o.surfVelLabel, o.surfVel, o.effLabel, o.eff}, w) &&
               SideBySide({o.stdFlowLabel, o.stdFlow}, w) &&
               ui::layout::LayoutHeader(header).flowBox.width >= flowRoom;
    };
    // The first width that works, in steps; then from some way above it
    // down to the first that does not: the layout's truncations make a box
    // a pixel narrower here and there as the window grows, and every width
    // from the least up must work.
    const int widest = 4 * std::max(form.width(), 260 * form.PixelsPerInch() / 96);
    constexpr int kStep = 16;
    int workingWidth = kStep;
    while (workingWidth < widest && !works(workingWidth))
        workingWidth += kStep;
    for (int client = std::min(widest, workingWidth + 4 * kStep); client > 0; --client)
        if (!works(client))
            return client + 1;
    return 1;
}

} // namespace venmora::startup
