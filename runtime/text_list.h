#pragma once
// TextList: an ordered list of texts that keeps a list file's lines as one
// buffer of the file's bytes and a table of (offset, length) pairs, 8 bytes
// an entry, instead of one allocation per entry. Included by text.h.
//
// Reading an entry gives a Text that shares the buffer (no copy, no
// allocation): Qt's byte arrays may point into the middle of a shared block,
// and every write to a shared block copies it first, so an entry read out
// stays what it was whatever happens to the list. The split writes a zero
// byte over the line end behind each entry, so an entry's constData() is
// zero-terminated like any other Text's.
//
// The interface is QList<Text>'s. Reading (at(), operator[] on a const list,
// const iteration, indexOf, contains) and the changes the draws make
// (append, insert, removeAt, removeIf, clear, copying) keep the compact
// form; copies share the buffer and the table until one of them changes.
// Access that hands out a Text& (operator[], first() or last() on a
// non-const list, non-const iteration, e.g. std::sort) first turns the list
// into a plain QList<Text> of shared entries, which it stays until cleared
// or assigned: keep long lists const where they are only read.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <initializer_list>
#include <iterator>

namespace xl {

using Text = QByteArray;

class TextList {
public:
    // A range of the buffer: `size` bytes from `offset`; a size of kExtra
    // stands for the text extras_[offset] (one that lives in no buffer the
    // list holds).
    struct Span {
        quint32 offset;
        quint32 size;
    };
    static constexpr quint32 kExtra = 0xFFFFFFFFu;

    using value_type = Text;
    using size_type = qsizetype;
    using difference_type = qsizetype;
    using reference = Text&;
    using const_reference = Text;
    using iterator = QList<Text>::iterator;

    // What it->member reads through: the entry held for the expression.
    struct ArrowProxy {
        Text text;
        const Text* operator->() const { return &text; }
    };
    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = Text;
        using difference_type = qsizetype;
        using pointer = ArrowProxy;
        using reference = Text;

        const_iterator() = default;
        const_iterator(const TextList* list, qsizetype i) : list_(list), i_(i) {}
        Text operator*() const { return list_->at(i_); }
        ArrowProxy operator->() const { return ArrowProxy{list_->at(i_)}; }
        Text operator[](qsizetype n) const { return list_->at(i_ + n); }
        const_iterator& operator++()
        {
            ++i_;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator old = *this;
            ++i_;
            return old;
        }
        const_iterator& operator--()
        {
            --i_;
            return *this;
        }
        const_iterator operator--(int)
        {
            const_iterator old = *this;
            --i_;
            return old;
        }
        const_iterator& operator+=(qsizetype n)
        {
            i_ += n;
            return *this;
        }
        const_iterator& operator-=(qsizetype n)
        {
            i_ -= n;
            return *this;
        }
        friend const_iterator operator+(const_iterator it, qsizetype n) { return it += n; }
        friend const_iterator operator+(qsizetype n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, qsizetype n) { return it -= n; }
        friend qsizetype operator-(const const_iterator& a, const const_iterator& b) { return a.i_ - b.i_; }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.i_ == b.i_; }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b) { return a.i_ <=> b.i_; }

    private:
        const TextList* list_ = nullptr;
        qsizetype i_ = 0;
    };

    TextList() = default;
    TextList(std::initializer_list<Text> items);
    // A plain list (e.g. QByteArray::split) becomes a TextList as it is.
    TextList(const QList<Text>& items);
    TextList(QList<Text>&& items);
    template <typename InputIt, typename = typename std::iterator_traits<InputIt>::iterator_category>
    TextList(InputIt first, InputIt last)
    {
        for (; first != last; ++first)
            append(Text(*first));
    }

    qsizetype size() const { return plain_ ? items_.size() : spans_.size(); }
    qsizetype count() const { return size(); }
    qsizetype length() const { return size(); }
    bool isEmpty() const { return size() == 0; }
    bool empty() const { return isEmpty(); }

    Text at(qsizetype i) const { return plain_ ? items_.at(i) : Entry(spans_.at(i)); }
    Text operator[](qsizetype i) const { return at(i); }
    Text& operator[](qsizetype i) { return Plain()[i]; }
    Text value(qsizetype i, const Text& fallback = Text()) const { return i >= 0 && i < size() ? at(i) : fallback; }
    // The bytes of entry i without making a Text of them; valid while the
    // list is unchanged.
    QByteArrayView view(qsizetype i) const { return plain_ ? QByteArrayView(items_.at(i)) : View(spans_.at(i)); }

    Text first() const { return at(0); }
    Text last() const { return at(size() - 1); }
    Text& first() { return Plain().first(); }
    Text& last() { return Plain().last(); }
    TextList first(qsizetype n) const { return mid(0, n); }
    TextList last(qsizetype n) const { return mid(size() - n, n); }
    Text constFirst() const { return first(); }
    Text constLast() const { return last(); }
    Text front() const { return first(); }
    Text back() const { return last(); }
    Text& front() { return first(); }
    Text& back() { return last(); }

    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size()); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    const_iterator constBegin() const { return begin(); }
    const_iterator constEnd() const { return end(); }
    iterator begin() { return Plain().begin(); }
    iterator end() { return Plain().end(); }
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;
    using reverse_iterator = QList<Text>::reverse_iterator;
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }
    const_reverse_iterator crbegin() const { return rbegin(); }
    const_reverse_iterator crend() const { return rend(); }
    reverse_iterator rbegin() { return Plain().rbegin(); }
    reverse_iterator rend() { return Plain().rend(); }

    qsizetype indexOf(QByteArrayView text, qsizetype from = 0) const;
    qsizetype lastIndexOf(QByteArrayView text, qsizetype from = -1) const;
    bool contains(QByteArrayView text) const { return indexOf(text) >= 0; }
    qsizetype count(QByteArrayView text) const;
    bool startsWith(QByteArrayView text) const { return !isEmpty() && view(0) == text; }
    bool endsWith(QByteArrayView text) const { return !isEmpty() && view(size() - 1) == text; }

    void append(const Text& text);
    void append(const TextList& other);
    void push_back(const Text& text) { append(text); }
    void prepend(const Text& text) { insert(0, text); }
    void push_front(const Text& text) { insert(0, text); }
    void insert(qsizetype i, const Text& text);
    template <typename... Args>
    void emplaceBack(Args&&... args)
    {
        append(Text(std::forward<Args>(args)...));
    }
    template <typename... Args>
    void emplace_back(Args&&... args)
    {
        append(Text(std::forward<Args>(args)...));
    }
    TextList& operator<<(const Text& text)
    {
        append(text);
        return *this;
    }
    TextList& operator<<(const TextList& other)
    {
        append(other);
        return *this;
    }
    TextList& operator+=(const Text& text) { return *this << text; }
    TextList& operator+=(const TextList& other) { return *this << other; }
    friend TextList operator+(TextList a, const TextList& b) { return a += b; }

    void removeAt(qsizetype i) { remove(i, 1); }
    void remove(qsizetype i, qsizetype n = 1);
    void removeFirst() { removeAt(0); }
    void removeLast() { removeAt(size() - 1); }
    void pop_back() { removeLast(); }
    void pop_front() { removeFirst(); }
    Text takeAt(qsizetype i)
    {
        Text t = at(i);
        removeAt(i);
        return t;
    }
    Text takeFirst() { return takeAt(0); }
    Text takeLast() { return takeAt(size() - 1); }
    bool removeOne(QByteArrayView text);
    qsizetype removeAll(QByteArrayView text);
    // Removes the entries for which pred(entry) is true; pred takes a
    // const Text& (or anything a Text converts to) and is asked about each
    // entry once, in order.
    template <typename Pred>
    qsizetype removeIf(Pred pred)
    {
        if (plain_)
            return items_.removeIf(pred);
        return RemoveSpansIf([&](const Span& s) { return pred(Entry(s)); });
    }
    // The same with the entry's bytes as a view: no Text is made.
    template <typename Pred>
    qsizetype removeIfBytes(Pred pred)
    {
        if (plain_)
            return items_.removeIf([&](const Text& t) { return pred(QByteArrayView(t)); });
        return RemoveSpansIf([&](const Span& s) { return pred(View(s)); });
    }
    void clear();
    void reserve(qsizetype n);
    void squeeze();
    qsizetype capacity() const { return plain_ ? items_.capacity() : spans_.capacity(); }
    void detach();
    bool isDetached() const { return plain_ ? items_.isDetached() : spans_.isDetached(); }
    void swap(TextList& other) noexcept;
    void swapItemsAt(qsizetype i, qsizetype j);
    void move(qsizetype from, qsizetype to);

    TextList mid(qsizetype pos, qsizetype length = -1) const;
    TextList sliced(qsizetype pos) const { return mid(pos); }
    TextList sliced(qsizetype pos, qsizetype n) const { return mid(pos, n); }
    Text join(QByteArrayView separator = {}) const;
    Text join(char separator) const { return join(QByteArrayView(&separator, 1)); }
    // The entries as a plain list of Texts (sharing the bytes).
    QList<Text> toList() const;
    operator QList<Text>() const { return toList(); }

    friend bool operator==(const TextList& a, const TextList& b);
    friend bool operator!=(const TextList& a, const TextList& b) { return !(a == b); }
    friend bool operator==(const TextList& a, const QList<Text>& b);
    friend bool operator==(const QList<Text>& a, const TextList& b) { return b == a; }
    friend bool operator!=(const TextList& a, const QList<Text>& b) { return !(a == b); }
    friend bool operator!=(const QList<Text>& a, const TextList& b) { return !(b == a); }

    // Building a list of ranges of one buffer, for the splits. FindLines
    // and the splits of text.cpp give the ranges; FromRanges makes the list,
    // writing a zero byte behind every entry (each range must be followed in
    // the bytes by its separator's first byte or by the end of the bytes),
    // after copying the bytes once if anyone else shares them.
    struct Ranges {
        Text bytes;
        QList<Span> spans;
    };
    static TextList FromRanges(Ranges&& ranges);

private:
    Text Entry(const Span& s) const
    {
        if (s.size == kExtra)
            return extras_.at(s.offset);
        if (s.size == 0)
            return Text("", 0);
        // Shares the buffer's block: one more reference, no copy.
        QByteArray::DataPointer p(buffer_.data_ptr());
        p.ptr = const_cast<char*>(base_) + s.offset;
        p.size = s.size;
        return Text(std::move(p));
    }
    QByteArrayView View(const Span& s) const
    {
        if (s.size == kExtra)
            return QByteArrayView(extras_.at(s.offset));
        return QByteArrayView(base_ + s.offset, s.size);
    }
    // The span of `text` when its bytes lie in the buffer (or the buffer can
    // be taken from it); else the text is kept as an extra.
    Span SpanOf(const Text& text);
    template <typename Pred>
    qsizetype RemoveSpansIf(Pred pred)
    {
        const qsizetype n = spans_.size();
        qsizetype first = 0;
        while (first < n && !pred(spans_.at(first)))
            ++first;
        if (first == n)
            return 0;
        deadExtras_ += spans_.at(first).size == kExtra;
        qsizetype removed = 1;
        if (spans_.isDetached()) {
            // In place: the table is the list's alone.
            Span* out = spans_.data() + first;
            for (qsizetype i = first + 1; i < n; ++i) {
                const Span s = spans_.at(i);
                if (pred(s)) {
                    deadExtras_ += s.size == kExtra;
                    ++removed;
                } else {
                    *out++ = s;
                }
            }
            spans_.resize(n - removed);
        } else {
            QList<Span> kept;
            kept.reserve(n - 1);
            kept.append(spans_.constBegin(), spans_.constBegin() + first);
            for (qsizetype i = first + 1; i < n; ++i) {
                const Span s = spans_.at(i);
                if (pred(s)) {
                    deadExtras_ += s.size == kExtra;
                    ++removed;
                } else {
                    kept.append(s);
                }
            }
            spans_ = std::move(kept);
        }
        Tidy();
        return removed;
    }
    // Lets go of extras no entry uses any more, and of everything when empty.
    void Tidy();
    QList<Text>& Plain();

    mutable QByteArray buffer_; // holds the block the spans point into (mutable: data_ptr() is non-const)
    const char* base_ = nullptr; // start of that block's bytes
    QList<Span> spans_;
    QList<Text> extras_;
    qsizetype deadExtras_ = 0;
    QList<Text> items_; // the plain form
    bool plain_ = false;
};

inline void swap(TextList& a, TextList& b) noexcept
{
    a.swap(b);
}

// Readable values in test failure messages (QCOMPARE).
char* toString(const TextList& list);

} // namespace xl
