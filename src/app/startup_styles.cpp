#include "app/startup_styles.h"

#include "app/Main.h"
#include "app/message_format.h"
#include "app/startup_steps.h"
#include "app/string_table.h"
#include "platform/widgets/event_guard.h"
#include "platform/widgets/message_box.h"
#include "ui/tab_support.h"

#include <algorithm>

namespace venmora::startup {

namespace {

// Fields the start-up walk passes over for the record starting at p. The
// outlet form follows the length of the record's fifth field.
std::size_t RecordLength(StyleKind kind, const FieldList &fields, std::size_t p)
{
    if (kind == StyleKind::Duct)
        return 16;
    return FieldCount(StartupDiffuserForm(fields, p));
}

// The walk's message for a record that cannot be read, if it ended on one.
StyleMessage *UnreadableRecord(std::vector<StyleMessage> &messages)
{
    const auto it = std::find_if(messages.begin(), messages.end(), [](const StyleMessage &m) { return m.id == 0; });
    return it == messages.end() ? nullptr : &*it;
}

template <typename Style, typename Reader>
KindLoad<Style> LoadKind(StyleKind kind, const StyleListSources &sources, const ListLoader &load,
                         const UnitTable &units, Reader read)
{
    KindLoad<Style> out;
    FieldList fields;
    const std::string listName = FillFromFirstSource(sources, fields, load);
    if (fields.empty()) {
        out.messages.push_back(MakeMessage(kind == StyleKind::Duct ? kMsgDuctNotRegistered
                                                                   : kMsgDiffuserNotRegistered));
        return out;
    }
    out.gotFields = true;
    auto read_ = read(fields, units);
    out.styles = std::move(read_.styles);
    out.messages = std::move(read_.messages);
    // Either stop drops the rest of the list unseen, and a save of the
    // styles shown would erase it: the user is told so, with the list named.
    if (StyleMessage *unreadable = UnreadableRecord(out.messages)) {
        unreadable->id = kMsgStyleListUnreadable;
        unreadable->arg = listName;
    } else if (FieldsLeftUnread(kind, fields)) {
        out.messages.push_back(MakeMessage(kMsgStyleListCutShort, listName));
    }
    // A list that starts with an empty field (a list of commas) gives no
    // style. Passed over in silence, the program would open with a tab that
    // calculates nothing and no word of why at the moment it arises; so the
    // user is told once, as when no list is found at all. The later sources
    // are still not read: the list found is the one to correct.
    if (out.styles.empty() && out.messages.empty())
        out.messages.push_back(MakeMessage(kind == StyleKind::Duct ? kMsgDuctNotRegistered
                                                                   : kMsgDiffuserNotRegistered));
    return out;
}

} // namespace

bool FieldsLeftUnread(StyleKind kind, const FieldList &fields)
{
    std::size_t p = 0;
    while (p < fields.size() && !fields[p].empty())
        p += RecordLength(kind, fields, p);
    return p < fields.size() && FieldsAfter(fields, p);
}

KindLoad<DuctSelectionStyle> LoadDuctKind(const StyleListSources &sources, const ListLoader &load,
                                          const UnitTable &units)
{
    return LoadKind<DuctSelectionStyle>(StyleKind::Duct, sources, load, units,
                                        [](const FieldList &f, const UnitTable &u) {
                                            return ReadDuctStylesAtStartup(f, u);
                                        });
}

KindLoad<DiffuserSelectionStyle> LoadDiffuserKind(const StyleListSources &sources,
                                                  const ListLoader &load, const UnitTable &units)
{
    return LoadKind<DiffuserSelectionStyle>(StyleKind::Diffuser, sources, load, units,
                                            [](const FieldList &f, const UnitTable &u) {
                                                return ReadDiffuserStylesAtStartup(f, u);
                                            });
}

// ---- the start-up steps on the window ----------------------------------------

namespace {

UnitTable UnitsOf(const TForm1 &form)
{
    UnitTable units;
    units.UnitNames = form.UnitNames;
    units.UnitFactors = form.UnitFactors;
    return units;
}

ListLoader LoaderOf(TForm1 &form)
{
    return [&form](const std::string &name, std::vector<std::string> &fields, bool fromSettings) {
        return form.LoadConfigList(name, fields, fromSettings);
    };
}

void AppendDuctStyle(TForm1 &form, const DuctSelectionStyle &s)
{
    form.DuctStyleNames.push_back(s.StyleName);
    form.DuctMaterials.push_back(s.Material);
    form.DuctMaxVelocities.push_back(s.MaxVelocity);
    form.DuctMaxLosses.push_back(s.MaxLoss);
    form.DuctMaxAspects.push_back(s.MaxAspect);
    form.DuctRoughnesses.push_back(s.Roughness);
    form.DuctPressures.push_back(s.Pressure);
    form.DuctTemperatures.push_back(s.Temperature);
    form.DuctHumidities.push_back(s.Humidity);
    form.DuctFlowUnits.push_back(s.FlowUnit);
    form.DuctLossUnits.push_back(s.LossUnit);
    form.DuctVelocityUnits.push_back(s.VelocityUnit);
    form.DuctLengthUnits.push_back(s.LengthUnit);
    form.DuctPressureUnits.push_back(s.PressureUnit);
    form.DuctTempUnits.push_back(s.TempUnit);
    form.DuctStyleCB->AddItem(s.StyleName);
}

void AppendDiffuserStyle(TForm1 &form, const DiffuserSelectionStyle &s)
{
    form.DiffuserStyleNames.push_back(s.StyleName);
    form.DiffuserFreeAreas.push_back(s.FreeArea);
    form.DiffuserVelocities.push_back(s.MaxVelocity);
    form.DiffuserMaxAspects.push_back(s.MaxAspect);
    form.DiffuserFlowUnits.push_back(s.FlowUnit);
    form.DiffuserVelocityUnits.push_back(s.VelocityUnit);
    form.DiffuserLengthUnits.push_back(s.LengthUnit);
    form.DiffuserAreaUnits.push_back(s.AreaUnit);
    form.KiguStyleCB->AddItem(s.StyleName);
}

// A saved index that names no loaded style selects the first one.
void BringIntoRange(int &index, int count)
{
    if (index >= count || index < 0)
        index = 0;
}

} // namespace

void ShowStyleMessage(const StyleMessage &message)
{
    if (message.id == kMsgStyleListUnreadable) {
        // A record that cannot be read: the conversion error's own text, in
        // the application's error box, and what the stop means for the list.
        widgets::ShowExceptionMessage(widgets::ExceptionDisplayText(message.text) + "\n\n" +
                                      FormatStr(kMsgStyleListUnreadable, {message.arg}));
        return;
    }
    std::string text;
    if (message.id == kMsgStyleListCutShort)
        text = FormatStr(kMsgStyleListCutShort, {message.arg});
    else
        text = MessageText(message, [](int id) { return LoadStr(id); });
    widgets::MessageBox(text, LoadStr(message.caption), widgets::MsgButtons::Ok, widgets::MsgIcon::None);
}

void LoadDuctStyles(TForm1 &form)
{
    form.DuctStyleCB->Clear();
    const StyleListSources sources = SourcesFor(StyleKind::Duct, LoadStr(1096), form.ProgramDir, form.Lang);
    const KindLoad<DuctSelectionStyle> load = LoadDuctKind(sources, LoaderOf(form), UnitsOf(form));
    for (const DuctSelectionStyle &s : load.styles)
        AppendDuctStyle(form, s);
    for (const StyleMessage &m : load.messages)
        ShowStyleMessage(m);
    if (load.gotFields)
        BringIntoRange(form.DuctStyleIndex, form.DuctStyleCB->Count());
}

void SelectDuctStyle(TForm1 &form)
{
    // Setting the index runs no handler: it is run here, once.
    if (form.DuctStyleCB->Count() < 1) {
        ui::ShowDuctCaptionsWithoutStyle(form);
        return;
    }
    form.DuctStyleCB->SetItemIndex(form.DuctStyleIndex);
    form.DuctStyleCBChange(form.DuctStyleCB);
}

void LoadAndSelectDiffuserStyles(TForm1 &form)
{
    form.KiguStyleCB->Clear();
    const StyleListSources sources =
        SourcesFor(StyleKind::Diffuser, LoadStr(1104), form.ProgramDir, form.Lang);
    const KindLoad<DiffuserSelectionStyle> load = LoadDiffuserKind(sources, LoaderOf(form), UnitsOf(form));
    for (const DiffuserSelectionStyle &s : load.styles)
        AppendDiffuserStyle(form, s);
    for (const StyleMessage &m : load.messages)
        ShowStyleMessage(m);
    if (form.KiguStyleCB->Count() < 1)
        ui::ShowOutletCaptionsWithoutStyle(form);
    if (!load.gotFields)
        return;
    BringIntoRange(form.DiffuserStyleIndex, form.KiguStyleCB->Count());
    if (form.KiguStyleCB->Count() < 1)
        return;
    form.KiguStyleCB->SetItemIndex(form.DiffuserStyleIndex);
    form.KiguStyleCBChange(form.KiguStyleCB);
}

} // namespace venmora::startup
