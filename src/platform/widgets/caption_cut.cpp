#include "platform/widgets/caption_cut.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace venmora::widgets {

namespace {

const QChar kMark(0x2026);

// A caption as the characters it shows: each with the code that writes it
// ("&&" for "&", "&F" for the key's letter) and the text it shows.
struct Piece {
    QString code;
    QString text;
};

struct Parsed {
    std::vector<Piece> pieces;
    // The key's letter, and the brackets around it where the caption names
    // its key after the text: first and last piece of the key (none: -1).
    int keyFirst = -1, keyLast = -1;
    bool keyBracketed = false;

    // The text of pieces [from, to), the key's brackets left out when
    // `bare`.
    QString Text(int from, int to, bool bare = false) const
    {
        QString out;
        for (int i = from; i < to; ++i)
            if (!bare || !keyBracketed || i < keyFirst || i > keyLast)
                out += pieces[static_cast<std::size_t>(i)].text;
        return out;
    }
    QString Code(int from, int to) const
    {
        QString out;
        for (int i = from; i < to; ++i)
            out += pieces[static_cast<std::size_t>(i)].code;
        return out;
    }
    int Size() const { return static_cast<int>(pieces.size()); }
};

Parsed Parse(const QString &caption)
{
    Parsed p;
    const qsizetype n = caption.size();
    for (qsizetype i = 0; i < n; ++i) {
        bool key = false;
        QString code;
        if (caption[i] == QLatin1Char('&') && i + 1 < n) {
            if (caption[i + 1] == QLatin1Char('&')) {
                p.pieces.push_back({QStringLiteral("&&"), QStringLiteral("&")});
                ++i;
                continue;
            }
            key = p.keyFirst < 0;
            code = QStringLiteral("&");
            ++i;
        }
        QString ch(caption[i]);
        if (caption[i].isHighSurrogate() && i + 1 < n && caption[i + 1].isLowSurrogate())
            ch += caption[++i];
        if (key)
            p.keyFirst = p.keyLast = static_cast<int>(p.pieces.size());
        p.pieces.push_back({code + ch, ch});
    }
    // "(&F)", also in full-width brackets: the brackets go with the key.
    const auto is = [&p](int i, std::initializer_list<const char16_t *> any) {
        if (i < 0 || i >= p.Size())
            return false;
        for (const char16_t *c : any)
            if (p.pieces[static_cast<std::size_t>(i)].text == QString::fromUtf16(c))
                return true;
        return false;
    };
    if (p.keyFirst >= 0 && is(p.keyFirst - 1, {u"(", u"\uFF08"}) && is(p.keyLast + 1, {u")", u"\uFF09"})) {
        --p.keyFirst;
        ++p.keyLast;
        p.keyBracketed = true;
    }
    return p;
}

// The length of the start two texts share.
int SharedStart(const QString &a, const QString &b)
{
    int i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    return i;
}

// One cut: the first `head` pieces, the mark, the last `tail` pieces.
struct Cut {
    int head = 0, tail = 0;
};

} // namespace

bool CaptionIsCut(const QString &caption, const QFontMetrics &fm, int room)
{
    const Parsed p = Parse(caption);
    const QString whole = p.Text(0, p.Size());
    return !whole.isEmpty() && fm.horizontalAdvance(whole) > room;
}

QString CaptionInRoom(const QString &caption, const QFontMetrics &fm, int room, const QStringList &others)
{
    const Parsed p = Parse(caption);
    const int n = p.Size();
    const QString whole = p.Text(0, n);
    if (fm.horizontalAdvance(whole) <= room)
        return caption;

    // The others as they read, each without its key's brackets; those that
    // read as this one cannot be told apart by any cut.
    const QString bare = p.Text(0, n, true);
    std::vector<QString> apart;
    for (const QString &o : others) {
        const Parsed po = Parse(o);
        const QString text = po.Text(0, po.Size(), true);
        if (text != bare)
            apart.push_back(text);
    }
    const auto keepsKey = [&p, n](const Cut &c) {
        return p.keyFirst < 0 || p.keyLast < c.head || p.keyFirst >= n - c.tail;
    };
    const auto toldApart = [&](const Cut &c) {
        const QString head = p.Text(0, c.head, true), tail = p.Text(n - c.tail, n, true);
        for (const QString &o : apart)
            if (o.size() > head.size() + tail.size() && o.startsWith(head) && o.endsWith(tail))
                return false;
        return true;
    };
    const auto fits = [&](const Cut &c) {
        return fm.horizontalAdvance(p.Text(0, c.head) + kMark + p.Text(n - c.tail, n)) <= room;
    };
    const auto shown = [&p, n](const Cut &c) { return p.Code(0, c.head) + kMark + p.Code(n - c.tail, n); };
    // A blank beside the mark would only widen the gap it stands for.
    const auto blankBesideMark = [&p, n](const Cut &c) {
        const auto blank = [&p](int i) { return p.pieces[static_cast<std::size_t>(i)].text == QStringLiteral(" "); };
        return (c.head > 0 && blank(c.head - 1)) || (c.tail > 0 && blank(n - c.tail));
    };
    // The first of `cuts` that does all that is asked of it: they come
    // with the most shown first.
    const auto first = [&](const std::vector<Cut> &cuts, bool apartToo) -> std::optional<Cut> {
        for (const Cut &c : cuts)
            if (keepsKey(c) && !blankBesideMark(c) && (!apartToo || toldApart(c)) && fits(c))
                return c;
        return std::nullopt;
    };

    // The key's brackets at the very end stay there whatever is cut.
    const int tag = p.keyBracketed && p.keyLast == n - 1 ? p.keyLast - p.keyFirst + 1 : 0;
    // The end cut longest first; the start cut likewise; a cut in the
    // middle with the longest head first, then the longest tail.
    std::vector<Cut> ends, starts, middles;
    for (int head = n - tag - 1; head >= 0; --head)
        ends.push_back({head, tag});
    // Where it starts as another does and goes on otherwise, that start
    // goes first, and as much more as it takes to fit.
    const QString body = p.Text(0, n - tag, true);
    bool sharesStart = false;
    for (const QString &o : apart) {
        const int shared = SharedStart(body, o);
        sharesStart = sharesStart || (shared > 0 && shared < body.size() && shared < o.size());
    }
    if (sharesStart)
        for (int cut = 1; cut < n - tag; ++cut)
            starts.push_back({0, n - cut});
    for (int head = n - 2; head >= 1; --head)
        for (int tail = n - 1 - head; tail >= tag + 1; --tail)
            middles.push_back({head, tail});
    for (const std::vector<Cut> *cuts : {&ends, &starts, &middles})
        if (const std::optional<Cut> c = first(*cuts, true))
            return shown(*c);
    if (const std::optional<Cut> c = first(ends, false))
        return shown(*c);
    return QString(kMark);
}

} // namespace venmora::widgets
