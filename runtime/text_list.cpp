/*
 * Holds a list of texts in one of two forms: compact, a table of spans into one shared byte block
 * with unfitting texts kept aside in extras_, or plain, an ordinary QList. A split enters through
 * FromRanges, which fixes the block and its base; later additions to a compact list pass through
 * SpanOf. Removals from it count the extras they orphan and end in Tidy. Plain() switches a
 * compact list to the plain form, and clear() returns it. Searches and comparisons read through
 * view(), so both forms behave alike.
 */
#include "runtime/text_list.h"

#include <QtCore/qarraydata.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace xl {

TextList::TextList(std::initializer_list<Text> items)
{
    reserve(qsizetype(items.size()));
    for (const Text& text : items)
        append(text);
}

TextList::TextList(const QList<Text>& items) : items_(items), plain_(true) {}

TextList::TextList(QList<Text>&& items) : items_(std::move(items)), plain_(true) {}

// Tries to express the text as a range of the list's block, else stores it in extras_ and returns
// its index marked with kExtra. The caller must put the span into spans_, or a stored extra is
// left without an entry.
TextList::Span TextList::SpanOf(const Text& text)
{
    const qsizetype n = text.size();
    if (n == 0)
        return Span{0, 0};
    auto& data = const_cast<Text&>(text).data_ptr();
    // A text over literal or raw bytes has no block to share, and a length of kExtra or more would
    // not fit beside the mark; both become extras.
    if (data.d_ptr() && n < qsizetype(kExtra)) {
        if (!buffer_.data_ptr().d_ptr()) {
            // The first entry that lives in a block: the list shares that
            // block from here on (a winner list taking entries of a list).
            buffer_ = text;
            // Measured from the front of the block, not from this text, so that entries lying
            // earlier in the block still get offsets of 0 or more.
            base_ = text.constData() - data.freeSpaceAtBegin();
        }
        if (data.d_ptr() == buffer_.data_ptr().d_ptr()) {
            // A 5-byte text 12 bytes after base_ gives {12, 5}. The offset is negative when the
            // text begins before the base_ that FromRanges set.
            const qsizetype offset = text.constData() - base_;
            // Only a zero-terminated range goes in as a range, so that every
            // entry read out is zero-terminated too.
            if (offset >= 0 && offset + n < qsizetype(kExtra) && text.constData()[n] == '\0')
                return Span{quint32(offset), quint32(n)};
        }
    }
    extras_.append(text);
    return Span{quint32(extras_.size() - 1), kExtra};
}

void TextList::append(const Text& text)
{
    if (plain_) {
        items_.append(text);
        return;
    }
    const Span span = SpanOf(text);
    spans_.append(span);
}

void TextList::append(const TextList& other)
{
    if (other.isEmpty())
        return;
    if (isEmpty() && !plain_) {
        *this = other;
        return;
    }
    // Spans can be copied as they are only if an offset means the same in both lists: same block,
    // same base_, and no extras, whose indices belong to the other list's table.
    const bool sameBlock = !plain_ && !other.plain_ && other.extras_.isEmpty()
        && buffer_.data_ptr().d_ptr() == other.buffer_.data_ptr().d_ptr() && base_ == other.base_;
    if (sameBlock) {
        spans_.append(other.spans_);
        return;
    }
    reserve(size() + other.size());
    for (qsizetype i = 0; i < other.size(); ++i)
        append(other.at(i));
}

void TextList::insert(qsizetype i, const Text& text)
{
    if (plain_) {
        items_.insert(i, text);
        return;
    }
    const Span span = SpanOf(text);
    spans_.insert(i, span);
}

void TextList::remove(qsizetype i, qsizetype n)
{
    if (n <= 0)
        return;
    if (plain_) {
        items_.remove(i, n);
        return;
    }
    // Counted before the spans go, as they alone tell which entries were extras.
    for (qsizetype k = i; k < i + n; ++k)
        deadExtras_ += spans_.at(k).size == kExtra;
    spans_.remove(i, n);
    Tidy();
}

bool TextList::removeOne(QByteArrayView text)
{
    const qsizetype i = indexOf(text);
    if (i < 0)
        return false;
    removeAt(i);
    return true;
}

qsizetype TextList::removeAll(QByteArrayView text)
{
    return removeIfBytes([text](QByteArrayView entry) { return entry == text; });
}

void TextList::Tidy()
{
    if (plain_)
        return;
    // With no entries left the block is dropped, so the next text appended can supply a new one in
    // SpanOf.
    if (spans_.isEmpty()) {
        buffer_ = Text();
        base_ = nullptr;
        extras_.clear();
        deadExtras_ = 0;
        return;
    }
    // Extras that left the list are given back once they are the most.
    if (deadExtras_ < 64 || deadExtras_ * 2 < extras_.size())
        return;
    // Reached with 100 dead of 150 extras, for example; 100 of 250 is less than half and returns
    // above.
    QList<Text> live;
    live.reserve(extras_.size() - deadExtras_);
    // The non-const loop detaches a shared table first, so copies of this list keep their old
    // indices along with their old extras_.
    for (Span& span : spans_) {
        if (span.size != kExtra)
            continue;
        live.append(extras_.at(span.offset));
        span.offset = quint32(live.size() - 1);
    }
    extras_ = std::move(live);
    deadExtras_ = 0;
}

void TextList::clear()
{
    buffer_ = Text();
    base_ = nullptr;
    spans_.clear();
    extras_.clear();
    deadExtras_ = 0;
    items_.clear();
    plain_ = false;
}

void TextList::reserve(qsizetype n)
{
    if (plain_)
        items_.reserve(n);
    else
        spans_.reserve(n);
}

void TextList::squeeze()
{
    items_.squeeze();
    spans_.squeeze();
    extras_.squeeze();
}

// buffer_ is left shared: detaching it could move the bytes to a new block while base_ still
// pointed at the old one.
void TextList::detach()
{
    items_.detach();
    spans_.detach();
    extras_.detach();
}

void TextList::swap(TextList& other) noexcept
{
    buffer_.swap(other.buffer_);
    std::swap(base_, other.base_);
    spans_.swap(other.spans_);
    extras_.swap(other.extras_);
    std::swap(deadExtras_, other.deadExtras_);
    items_.swap(other.items_);
    std::swap(plain_, other.plain_);
}

void TextList::swapItemsAt(qsizetype i, qsizetype j)
{
    if (plain_)
        items_.swapItemsAt(i, j);
    else
        spans_.swapItemsAt(i, j);
}

void TextList::move(qsizetype from, qsizetype to)
{
    if (plain_)
        items_.move(from, to);
    else
        spans_.move(from, to);
}

qsizetype TextList::indexOf(QByteArrayView text, qsizetype from) const
{
    const qsizetype n = size();
    if (from < 0)
        from = std::max<qsizetype>(from + n, 0);
    for (qsizetype i = from; i < n; ++i)
        if (view(i) == text)
            return i;
    return -1;
}

qsizetype TextList::lastIndexOf(QByteArrayView text, qsizetype from) const
{
    const qsizetype n = size();
    // With 5 entries, -1 starts at index 4. A start still negative after this skips the loop and
    // gives -1, whereas indexOf raises it to 0.
    if (from < 0)
        from += n;
    else if (from >= n)
        from = n - 1;
    for (qsizetype i = from; i >= 0; --i)
        if (view(i) == text)
            return i;
    return -1;
}

qsizetype TextList::count(QByteArrayView text) const
{
    qsizetype found = 0;
    for (qsizetype i = 0; i < size(); ++i)
        found += view(i) == text;
    return found;
}

TextList TextList::mid(qsizetype pos, qsizetype length) const
{
    const qsizetype n = size();
    // The same cuts as QList::mid.
    if (pos > n)
        return {};
    if (pos < 0) {
        if (length < 0 || pos + length >= n)
            return *this;
        if (pos + length <= 0)
            return {};
        // Cuts off what lies before the first entry: pos -2 with length 4 becomes pos 0 with
        // length 2.
        length += pos;
        pos = 0;
    } else if (length < 0 || length > n - pos) {
        length = n - pos;
    }
    if (pos == 0 && length == n)
        return *this;
    TextList part;
    if (plain_) {
        part.items_ = items_.mid(pos, length);
        part.plain_ = true;
        return part;
    }
    if (length == 0)
        return part;
    // Even a short part keeps the whole block alive. extras_ is taken whole too, because the
    // copied spans still index it.
    part.buffer_ = buffer_;
    part.base_ = base_;
    part.spans_ = spans_.mid(pos, length);
    part.extras_ = extras_;
    return part;
}

Text TextList::join(QByteArrayView separator) const
{
    const qsizetype n = size();
    if (n == 0)
        return {};
    qsizetype total = separator.size() * (n - 1);
    for (qsizetype i = 0; i < n; ++i)
        total += view(i).size();
    Text out;
    out.reserve(total);
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0)
            out.append(separator);
        out.append(view(i));
    }
    return out;
}

QList<Text> TextList::toList() const
{
    if (plain_)
        return items_;
    QList<Text> list;
    list.reserve(size());
    for (const Span& span : spans_)
        list.append(Entry(span));
    return list;
}

QList<Text>& TextList::Plain()
{
    if (!plain_) {
        // Must come before clear(), which drops the buffer_ and extras_ that the texts are made
        // from; the texts hold their own references.
        QList<Text> list = toList();
        clear();
        items_ = std::move(list);
        plain_ = true;
    }
    return items_;
}

bool operator==(const TextList& a, const TextList& b)
{
    const qsizetype n = a.size();
    if (n != b.size())
        return false;
    for (qsizetype i = 0; i < n; ++i)
        if (a.view(i) != b.view(i))
            return false;
    return true;
}

bool operator==(const TextList& a, const QList<Text>& b)
{
    const qsizetype n = a.size();
    if (n != b.size())
        return false;
    for (qsizetype i = 0; i < n; ++i)
        if (a.view(i) != QByteArrayView(b.at(i)))
            return false;
    return true;
}

TextList TextList::FromRanges(Ranges&& ranges)
{
    TextList list;
    if (ranges.spans.isEmpty())
        return list;
    Text bytes = std::move(ranges.bytes);
    const qsizetype size = bytes.size();
    // Only bytes nobody else holds are written; others are copied once.
    auto& data = bytes.data_ptr();
    // Bytes without a block of their own are copied too, since entries share the buffer by
    // counting references on its block.
    if (!data.d_ptr() || data.needsDetach())
        bytes = Text(bytes.constData(), size);
    // For "a,b" split at the comma, the spans {0, 1} and {2, 1} put zeros at byte 1, over the
    // comma, and at byte 3, the terminator.
    char* out = bytes.data();
    for (const Span& span : std::as_const(ranges.spans))
        out[span.offset + span.size] = '\0'; // the separator's first byte, or the terminator at the end
    list.buffer_ = std::move(bytes);
    list.base_ = list.buffer_.constData();
    list.spans_ = std::move(ranges.spans);
    return list;
}

// The result comes from qstrdup, so the caller must free it with delete[].
char* toString(const TextList& list)
{
    QByteArray out = "TextList(";
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i > 0)
            out += ", ";
        // A list of 25 shows 20 entries and then the full count, 25, not the 5 left out.
        if (i == 20) {
            out += "... " + QByteArray::number(list.size()) + " entries";
            break;
        }
        out += '"';
        for (char c : list.view(i)) {
            const auto u = static_cast<unsigned char>(c);
            if (u >= 0x20 && u < 0x7F && c != '"' && c != '\\')
                out += c;
            else
                out += "\\x" + QByteArray::number(u, 16).rightJustified(2, '0');
        }
        out += '"';
    }
    out += ')';
    return qstrdup(out.constData());
}

} // namespace xl
