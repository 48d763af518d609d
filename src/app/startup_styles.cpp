#include "app/startup_styles.h"

#include <algorithm>

namespace venmora::startup {

namespace {

// Fields the start-up walk passes over for the record starting at p. The
// outlet form follows the length of the record's fifth field.
std::size_t RecordLength(StyleKind kind, const FieldList &fields, std::size_t p)
{
    if (kind == StyleKind::Duct)
        return 16;
    return p + 4 < fields.size() && fields[p + 4].size() < 2 ? 8 : 9;
}

bool EndedOnUnreadableRecord(const std::vector<StyleMessage> &messages)
{
    return std::any_of(messages.begin(), messages.end(),
                       [](const StyleMessage &m) { return m.id == 0; });
}

template <typename Style, typename Reader>
KindLoad<Style> LoadKind(StyleKind kind, const StyleListSources &sources, const ListLoader &load,
                         const UnitTable &units, Reader read)
{
    KindLoad<Style> out;
    FieldList fields;
    FillFromFirstSource(sources, fields, load);
    if (fields.empty()) {
        out.messages.push_back(MakeMessage(kind == StyleKind::Duct ? kMsgDuctNotRegistered
                                                                   : kMsgDiffuserNotRegistered));
        return out;
    }
    out.gotFields = true;
    auto read_ = read(fields, units);
    out.styles = std::move(read_.styles);
    out.messages = std::move(read_.messages);
    if (!EndedOnUnreadableRecord(out.messages) && FieldsLeftUnread(kind, fields))
        out.messages.push_back(MakeMessage(kMsgStyleListCutShort, sources.section));
    return out;
}

} // namespace

bool FieldsLeftUnread(StyleKind kind, const FieldList &fields)
{
    std::size_t p = 0;
    while (p < fields.size() && !fields[p].empty())
        p += RecordLength(kind, fields, p);
    if (p >= fields.size())
        return false;
    return std::any_of(fields.begin() + static_cast<std::ptrdiff_t>(p) + 1, fields.end(),
                       [](const std::string &f) { return !f.empty(); });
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

} // namespace venmora::startup
