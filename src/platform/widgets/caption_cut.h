// Captions cut to the room a control gives them. A cut caption shows a mark
// ("…") where characters are left out, keeps its access key's letter, and
// stays told apart from the captions beside it.
#pragma once

#include <QFontMetrics>
#include <QString>
#include <QStringList>

namespace venmora::widgets {

// Whether `caption`, its access-key marks aside, is wider than `room`
// pixels of `fm`'s font.
bool CaptionIsCut(const QString &caption, const QFontMetrics &fm, int room);

// A caption as it shows in `room` pixels of `fm`'s font: whole, or cut with
// the mark. The cut never takes the access key's letter ("&" stays with it),
// nor the brackets of a key named after the text ("(&F)"), and leaves the
// caption told apart from `others` (the captions beside it): no other
// starts with what it shows before the mark and ends with what it shows
// after it, the key's brackets aside. Of the cuts that do that it takes,
// in this order, the end of the caption; the start it shares with
// another ("…に保存(F)" beside "ファイルから読込(L)"); a stretch in its
// middle ("Save…File" beside "Load from File"); each time the one that
// shows most. Where none fits, the end that keeps the key,
// and where not even that fits, the mark alone.
QString CaptionInRoom(const QString &caption, const QFontMetrics &fm, int room, const QStringList &others = {});

} // namespace venmora::widgets
