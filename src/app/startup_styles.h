#pragma once
// Loading one kind of selection style at start-up, without any window: the
// source chain, the start-up reader of the style layer, and the notices that
// tell the user when an empty field or a record that cannot be read cut the
// list short.

#include "app/startup_sources.h"
#include "styles/style_reader.h"

#include <vector>

namespace venmora::startup {

inline constexpr int kMsgDuctNotRegistered = 1101;
inline constexpr int kMsgDiffuserNotRegistered = 1106;

// True when the start-up walk of `kind` stops at an empty field that has a
// non-empty field after it: the styles there would be dropped unseen, and a
// later save would erase them. Meaningful when the walk was not ended by a
// record that cannot be read (that one is reported on its own).
bool FieldsLeftUnread(StyleKind kind, const FieldList &fields);

template <typename Style>
struct KindLoad {
    // False when no source gave a field (messages then hold 1101 or 1106).
    bool gotFields = false;
    std::vector<Style> styles;
    // In the order to show them: the walk's own, then the cut-short notice.
    // A record that cannot be read comes as message 1322 naming the list,
    // with the record's error in `text`.
    std::vector<StyleMessage> messages;
};

KindLoad<DuctSelectionStyle> LoadDuctKind(const StyleListSources &sources, const ListLoader &load,
                                          const UnitTable &units);
KindLoad<DiffuserSelectionStyle> LoadDiffuserKind(const StyleListSources &sources,
                                                  const ListLoader &load, const UnitTable &units);

} // namespace venmora::startup
